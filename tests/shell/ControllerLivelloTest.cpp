// The minigame base: computer strength, score operations and the single end report.
#include <gtest/gtest.h>

#include <vector>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/ui/Text.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;

namespace {

// Drives a bare minigame component together with the shell controller and checks computer
// strength, score changes and how a result travels from game to shell. Crea writes the mode and a
// made-up game into the shell first, because the component copies the mode while it is being
// added. The tests then act on the returned component and read both sides: its own fields and the
// shell's texts, win counts and last end state. Delayed reports and the countdown need simulated
// time, so those tests advance the harness between checks.
class ControllerLivelloTest : public ShellTest {
 protected:
  // A bare minigame created the way the shell creates one (its creation step runs now).
  ControllerLivello& Crea(bool cpu = true, Difficolta d = Difficolta::Medium) {
    c->CPU = cpu;
    c->impostazioneDifficolta = d;
    c->giocoSelezionato = Gioco{};
    c->giocoSelezionato->id = "99_PROVA";
    engine::GameObject* g = engine::GameObject::Create("Prova");
    return g->AddComponent<ControllerLivello>();
  }
};

// Elastic strength starts in the middle of the range and moves with red's lead divided by the
// span, that ratio held within -1 to 1. Medium runs from 0.5 to 0.75, so at 2-0 with span 5 the
// result is 0.625 + 2/5 * 0.125 = 0.675, while 12-0 stops at 0.75 and 3-9 at 0.5.
TEST_F(ControllerLivelloTest, StrengthFollowsTheScoreWithinTheDifficultysRange) {
  struct Caso {
    Difficolta d;
    int rosso, blu, span;
    float attesa;
  };
  const std::vector<Caso> casi = {
      {Difficolta::Hard, 0, 0, 5, 0.875f},   {Difficolta::Easy, 0, 0, 5, 0.25f},
      {Difficolta::Medium, 0, 0, 5, 0.625f}, {Difficolta::Medium, 2, 0, 5, 0.675f},
      {Difficolta::Medium, 5, 0, 5, 0.75f},  {Difficolta::Medium, 12, 0, 5, 0.75f},
      {Difficolta::Medium, 0, 5, 5, 0.5f},   {Difficolta::Medium, 3, 9, 5, 0.5f},
      {Difficolta::Hard, 1, 0, 2, 0.9375f},
      // A span of zero or less counts as one point: no division by zero.
      {Difficolta::Medium, 1, 0, 0, 0.75f},  {Difficolta::Medium, 0, 0, 0, 0.625f},
      {Difficolta::Medium, 0, 3, -4, 0.5f},
      // A setting outside the three has the range (0, 0).
      {static_cast<Difficolta>(7), 4, 0, 5, 0.0f},
  };
  ControllerLivello& l = Crea();
  for (const Caso& k : casi) {
    l.impostazioneDifficolta = k.d;
    l.punteggioRosso = k.rosso;
    l.punteggioBlu = k.blu;
    l.differenzaDiPunteggioPerEstremiDifficolta = k.span;
    l.CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
    SCOPED_TRACE(testing::Message() << NomeDifficolta(k.d) << " " << k.rosso << "-" << k.blu << " span " << k.span);
    EXPECT_NEAR(l.difficoltaCalcolata, k.attesa, 1e-5f);
    EXPECT_NEAR(l.difficoltaCalcolataInversa, 1 - k.attesa, 1e-5f);
  }
}

TEST_F(ControllerLivelloTest, CreationCopiesTheModeAndStartsInTheMiddleOfTheRange) {
  ControllerLivello& hard = Crea(true, Difficolta::Hard);
  EXPECT_TRUE(hard.CPU);
  EXPECT_EQ(hard.impostazioneDifficolta, Difficolta::Hard);
  EXPECT_FLOAT_EQ(hard.difficoltaCalcolata, 0.875f);
  EXPECT_FLOAT_EQ(hard.difficoltaCalcolataInversa, 0.125f);
  EXPECT_FALSE(hard.canTap);
  EXPECT_TRUE(c->cooldown->isPlaying);
  // The countdown lasts 2 s, so this is just past its end, when taps open.
  h.RunFor(2.1);
  EXPECT_TRUE(hard.canTap);
  EXPECT_TRUE(hard.inizializzato);
}

TEST_F(ControllerLivelloTest, RandomAndFixedStrength) {
  ControllerLivello& l = Crea(true, Difficolta::Medium);
  for (int i = 0; i < 50; ++i) {
    l.CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
    EXPECT_GE(l.difficoltaCalcolata, 0.5f);
    EXPECT_LE(l.difficoltaCalcolata, 0.75f);
  }
  l.ImpostaDifficolta(0.3f);
  l.punteggioRosso = 4;
  // Nessuno must leave the strength alone when the score changes. Taking one point from 4 does not
  // empty the score, so the fixed 0.3 and its inverse 0.7 have to survive.
  l.DiminuisciPunteggioGiocatore(Giocatore::ROSSO, 1, false, nullptr, 0, TipoCalcoloDifficolta::Nessuno);
  EXPECT_FLOAT_EQ(l.difficoltaCalcolata, 0.3f);
  EXPECT_FLOAT_EQ(l.difficoltaCalcolataInversa, 0.7f);
}

TEST_F(ControllerLivelloTest, ReachingTheTargetDecidesOnceAndShowsTheScore) {
  ControllerLivello& l = Crea(false);
  l.punteggioPerVincere = 3;
  std::vector<std::string> ordine;
  // Records whether the win was already set when the callback ran, which pins the order: automatic
  // victory first, then callback.
  auto callback = [&](Giocatore g) { ordine.push_back(l.vinto ? "callback dopo Vittoria" : "callback prima"); (void)g; };
  EXPECT_FALSE(l.AumentaPunteggioGiocatore(Giocatore::ROSSO));
  EXPECT_FALSE(l.AumentaPunteggioGiocatore(Giocatore::ROSSO));
  EXPECT_TRUE(l.AumentaPunteggioGiocatore(Giocatore::ROSSO, 1, true, callback));
  EXPECT_EQ(ordine, std::vector<std::string>{"callback dopo Vittoria"});
  EXPECT_TRUE(l.vinto);
  EXPECT_TRUE(c->vinto);
  EXPECT_FALSE(l.canTap);
  EXPECT_EQ(c->scrittaPuntiROSSO->text, "3");
  // A point after the decision still answers true but is dropped: the score stays 3 rather than
  // becoming 4.
  EXPECT_TRUE(l.AumentaPunteggioGiocatore(Giocatore::ROSSO));
  EXPECT_EQ(l.punteggioRosso, 3);
  EXPECT_EQ(c->scrittaPuntiROSSO->text, "3");

  // With the automatic victory off, reaching the target still returns true and runs the callback,
  // yet the game stays undecided.
  ControllerLivello& senzaAuto = Crea(false);
  senzaAuto.punteggioPerVincere = 1;
  int chiamate = 0;
  EXPECT_TRUE(senzaAuto.AumentaPunteggioGiocatore(Giocatore::BLU, 1, false, [&](Giocatore) { ++chiamate; }));
  EXPECT_EQ(chiamate, 1);
  EXPECT_FALSE(senzaAuto.vinto);
}

TEST_F(ControllerLivelloTest, EmptyingAScoreDecidesForThePlayerOrTheOtherOne) {
  struct Caso {
    bool automatica, inverti;
    bool decisa;
    Giocatore vincitore;
  };
  // The callback gets the player whose score ran out, BLU, or the other one when inverti is set.
  // It runs even with automatica off; that flag settles whether the game marks itself as won.
  for (const Caso& k : {Caso{true, false, true, Giocatore::BLU}, Caso{true, true, true, Giocatore::ROSSO},
                        Caso{false, false, false, Giocatore::BLU}}) {
    ControllerLivello& l = Crea(false);
    l.punteggioBlu = 1;
    std::optional<Giocatore> ricevuto;
    // Taking 3 from a score of 1 stops at 0, not -2.
    EXPECT_TRUE(l.DiminuisciPunteggioGiocatore(Giocatore::BLU, 3, k.automatica, [&](Giocatore g) { ricevuto = g; }, 0,
                                               TipoCalcoloDifficolta::Elastico, k.inverti));
    EXPECT_EQ(l.punteggioBlu, 0);
    EXPECT_EQ(c->scrittaPuntiBLU->text, "0");
    EXPECT_EQ(l.vinto, k.decisa);
    EXPECT_EQ(ricevuto, k.vincitore);
    engine::Destroy(&l.gameObject());
    h.Step();
  }
}

TEST_F(ControllerLivelloTest, OneVictoryReachesTheShellAndASecondIsLogged) {
  ControllerLivello& l = Crea(false);
  l.Vittoria(Giocatore::ROSSO, 0.5f);
  // This one has no delay: were it accepted, the shell's end sequence would already be running at
  // the 0.45 s check.
  l.Vittoria(Giocatore::BLU, 0);  // ignored by the game itself
  h.RunFor(0.45);
  EXPECT_FALSE(c->animatingGameFinished) << "the report waits its 0.5 s";
  h.RunFor(0.1);
  EXPECT_TRUE(c->animatingGameFinished);
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  // A report that still reaches the shell while the sequence runs changes nothing.
  c->Vittoria(Giocatore::BLU);
  c->Vittoria(std::nullopt);
  EXPECT_EQ(ContaLog("Duplicate Vittoria(BLU) from game 99_PROVA"), 1);
  EXPECT_EQ(ContaLog("Duplicate Vittoria() from game 99_PROVA"), 1);
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 0);
}

TEST_F(ControllerLivelloTest, CancellingAllTweensDropsAPendingReport) {
  ControllerLivello& l = Crea(false);
  l.Vittoria(std::nullopt, 1);
  // The pending report hangs on a tween, so cancelling them all loses the result; 1.5 s outlasts
  // its 1 s delay and the shell still has no end state.
  PeltoTween::CancellaTutti();
  h.RunFor(1.5);
  EXPECT_FALSE(c->animatingGameFinished);
  EXPECT_FALSE(c->ultimoFinePartita.has_value());
}

TEST_F(ControllerLivelloTest, SingleGameEndsThroughTheShellOnceWithItsState) {
  ControllerLivello& l = Crea(true);
  l.GameFinishedSingle(Models::GameFinishedState::SINGLE_LOSE, false, 0.2f);
  h.RunFor(0.15);
  EXPECT_FALSE(c->ultimoFinePartita.has_value());
  h.RunFor(0.1);
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_LOSE);
  // The game does not guard its own reports; the shell refuses a second one.
  c->GameFinishedSingle(Models::GameFinishedState::SINGLE_WIN, false, true);
  EXPECT_EQ(ContaLog("Duplicate GameFinishedSingle(SINGLE_WIN) from game 99_PROVA"), 1);
  EXPECT_FALSE(c->showMenuNextLevel);
}

TEST_F(ControllerLivelloTest, BlueControlsHideAgainstTheComputer) {
  engine::GameObject* controlli = engine::GameObject::Create("ControlliBlu");
  c->CPU = true;
  engine::GameObject* g = engine::GameObject::Create("Prova");
  // The object is switched off so that adding the component does not run its creation step yet.
  // That step hides the blue controls and needs the reference assigned below; SetActive(true) then
  // triggers it.
  g->SetActive(false);
  auto& l = g->AddComponent<ControllerLivello>();
  l.controlliGiocatoreCPU = controlli;
  g->SetActive(true);
  EXPECT_FALSE(controlli->activeSelf());
  l.SetControlliCPU(true);
  EXPECT_TRUE(controlli->activeSelf());
}

}  // namespace
