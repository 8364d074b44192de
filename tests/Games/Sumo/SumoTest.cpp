// Sumo played through its real template by scripted fingers on the 720 x 1280 screen (64 pixels a
// world unit, the world's origin at the centre): red's finger is id 0 on red's button, blue's id 1
// on blue's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Sumo/ControllerSumo.h"
#include "Games/Sumo/Sumoka.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/Punch.h"

using namespace shelltest;
using Quorvane::Vessaros::Sumo::ControllerSumo;
using Quorvane::Vessaros::Sumo::Sumoka;
using Posizione = Sumoka::Posizione;

namespace {

// Only x and y count; z is ignored. Screen y grows upward like world y, so no axis is flipped: a
// button at world (0, -5) is tapped at pixel (360, 320), and the 1280 pixels of height span 20
// world units.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// Shared steps for the Sumo tests. A test starts the game with Avvia, waits for AttendiRound
// because taps do nothing during the countdown, then either plays through fingers (Tocca,
// VinciRound) or places the bodies directly with Metti and steps a frame so that the controller
// judges the new positions.
class SumoTest : public ShellTest {
 protected:
  // Returns nullptr if the game does not come up, has no active scene or has no ControllerSumo at
  // its root, so callers check the pointer before using it. The controller belongs to the active
  // scene: take a new pointer from each Avvia and drop the old one once the menu is back. On
  // return the opening countdown is still running.
  ControllerSumo* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("23_SUMO", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerSumo>() : nullptr;
  }
  // Both flags are needed: a decided round keeps `vinto` true through the pause and the next
  // countdown, so this also serves to wait from one round to the next. The 5 seconds have to cover
  // that pause and countdown together.
  bool AttendiRound(const ControllerSumo& k) { return h.RunUntil([&] { return k.canTap && !k.vinto; }, 5); }
  static Sumoka& Lottatore(ControllerSumo& k, Giocatore g) { return *(g == Giocatore::ROSSO ? k.sumokaRosso : k.sumokaBlu); }
  static engine::Vector3 Bottone(ControllerSumo& k, Giocatore g) { return Lottatore(k, g).pulsantePunch->transform().position(); }
  // Red taps with finger 0 and blue with finger 1, so the two players' touches stay distinct. The
  // button's position is read anew at each tap.
  void Tocca(ControllerSumo& k, Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, Pixel(Bottone(k, g))); }
  // Puts a wrestler's body at height y, at rest.
  static void Metti(Sumoka& s, float y) {
    // Clearing the velocity keeps an earlier push from carrying the wrestler away from its new
    // place. x goes back to 0 as well, so the wrestlers stay lined up on the ring's axis.
    s.myRigidbody->SetVelocity({0, 0});
    s.myRigidbody->SetPosition({0, y});
  }
  // Taps `g`'s button every other frame until the round is decided (false after `secondi`).
  bool VinciRound(ControllerSumo& k, Giocatore g, double secondi = 20) {
    // `vinto` is tested before the tap, so no tap is sent once the round is decided; it is read
    // again afterwards, so a round that ends during the tap stops the loop at once.
    return h.RunUntil([&] {
      if (!k.vinto) Tocca(k, g);
      return k.vinto;
    }, secondi);
  }
};

TEST_F(SumoTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ControllerSumo* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    // Taken during the first countdown, before any push, as the height to which each later reset
    // must bring red back.
    const float rossoInizio = k->sumokaRosso->transform().position().y;
    // The same player wins every round, so its score must equal the round number while the other's
    // stays at 0. The number of rounds comes from the template, not from the test.
    for (int round = 1; round <= k->vittorieNecessarie; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(AttendiRound(*k)) << Registro();
      ASSERT_TRUE(VinciRound(*k, vincitore)) << Registro();
      EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), round);
      EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
      EXPECT_FALSE(k->canTap);
      // The lines judge a wrestler's pivot, not the centre of its body. Blue loses by going out
      // over the north line, red over the south line.
      if (vincitore == Giocatore::ROSSO) EXPECT_GT(k->sumokaBlu->pivot->position().y, k->limiteNord->position().y);
      else EXPECT_LT(k->sumokaRosso->pivot->position().y, k->limiteSud->position().y);
      // After the deciding round there is no reset or countdown to look for: the match goes on to
      // the menu.
      if (round < k->vittorieNecessarie) {
        // 1 s later: the flash, the wrestlers back in place and the countdown.
        ASSERT_TRUE(h.RunUntil([&] { return c->cooldown->isPlaying; }, 1.2)) << Registro();
        EXPECT_TRUE(k->vinto) << "still decided until the countdown ends";
        EXPECT_TRUE(k->flash->activeSelf());
        EXPECT_FLOAT_EQ(k->sumokaRosso->transform().position().y, rossoInizio);
      }
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<Sumoka>(true).empty());
  }
  // Both matches ran in the same shell, so its counters add up across them: one win for each
  // colour.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(SumoTest, BothButtonsInOneFrameEachPushOnlyTheirOwnWrestler) {
  ControllerSumo* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k));
  Sumoka& rosso = Lottatore(*k, Giocatore::ROSSO);
  Sumoka& blu = Lottatore(*k, Giocatore::BLU);
  // Both fingers go down before the single Step, so the two presses reach the game in the same
  // frame. Handling only one touch per frame would leave one wrestler in Neutro.
  h.FingerDown(0, Pixel(Bottone(*k, Giocatore::ROSSO)));
  h.FingerDown(1, Pixel(Bottone(*k, Giocatore::BLU)));
  h.Step();
  EXPECT_EQ(rosso.posizione, Posizione::DestroAvanti);
  EXPECT_EQ(blu.posizione, Posizione::DestroAvanti);
  EXPECT_GT(rosso.myRigidbody->velocity().y, 0) << "red pushes up";
  EXPECT_LT(blu.myRigidbody->velocity().y, 0) << "blue pushes down";
  h.FingerUp(0);
  h.FingerUp(1);
  h.RunFor(1.5);
  // Red alone: only red's arms swing and only red's body is pushed.
  Metti(rosso, -1.05f);
  Metti(blu, 1.05f);
  Tocca(*k, Giocatore::ROSSO);
  // This is red's second push, so its pose moves on to the left arm. Blue still shows the pose of
  // its own first push, which proves that red's tap did not reach it.
  EXPECT_EQ(rosso.posizione, Posizione::SinistroAvanti);
  EXPECT_EQ(blu.posizione, Posizione::DestroAvanti);
  h.RunFor(0.5);
  EXPECT_GT(rosso.transform().position().y, -1.05f);
  // Blue received no tap here, so its climb from 1.05 can only come from red's body pressing
  // against it.
  EXPECT_GT(blu.transform().position().y, 1.05f) << "red's push drives blue back";
}

TEST_F(SumoTest, EachPushSwingsTheOtherArmForwardAndPuffsTheBelly) {
  ControllerSumo* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k));
  Sumoka& s = Lottatore(*k, Giocatore::ROSSO);
  EXPECT_EQ(s.posizione, Posizione::Neutro);
  // From Neutro the first push brings the right arm forward, and after that the arms alternate.
  // The third entry shows that the cycle returns to the right arm and not to Neutro.
  const Posizione attese[] = {Posizione::DestroAvanti, Posizione::SinistroAvanti, Posizione::DestroAvanti};
  for (Posizione attesa : attese) {
    // Called directly, without a finger, so the test covers the wrestler's own animation apart
    // from the button and the controller's checks.
    s.Avanza();
    EXPECT_EQ(s.posizione, attesa);
    h.Step();
    EXPECT_NEAR(s.pancia->localScale().x, 0.7f, 0.05f) << "the belly puffs out";
    // Waits out the whole swing plus 0.05 s, so that the arms and belly are measured at rest and
    // not on the way.
    h.RunFor(s.velocitaAnimazione + 0.05);
    // With the right arm forward, the right arm ends at its SU point and the left at its GIU
    // point; with the left forward, the two swap.
    const bool destro = attesa == Posizione::DestroAvanti;
    // The swing ends at the pose's points, in the wrestler's frame, wherever the body went.
    EXPECT_NEAR(s.braccioDX->position().y, (destro ? s.posizioneBraccioDX_SU : s.posizioneBraccioDX_GIU)->position().y, 1e-3f);
    EXPECT_NEAR(s.braccioSX->position().y, (destro ? s.posizioneBraccioSX_GIU : s.posizioneBraccioSX_SU)->position().y, 1e-3f);
    EXPECT_NEAR(s.pancia->localScale().x, 0.6f, 1e-3f);
  }
}

TEST_F(SumoTest, TapsInTheCountdownOrWhileTheRoundIsDecidedDoNothing) {
  ControllerSumo* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  Sumoka& rosso = Lottatore(*k, Giocatore::ROSSO);
  ASSERT_TRUE(c->cooldown->isPlaying);
  // Any accepted tap would show, however many there were: the pose leaves Neutro at the first push
  // and the alternation never goes back to it.
  for (int i = 0; i < 5; ++i) Tocca(*k, Giocatore::ROSSO);
  EXPECT_EQ(rosso.posizione, Posizione::Neutro);
  EXPECT_FLOAT_EQ(rosso.myRigidbody->velocity().y, 0);
  ASSERT_TRUE(AttendiRound(*k));
  // The round decided: from then on, through the next countdown, no tap pushes or swings.
  ASSERT_TRUE(VinciRound(*k, Giocatore::BLU));
  Sumoka& blu = Lottatore(*k, Giocatore::BLU);
  // The pose in which blue's winning push left it. The reset between rounds does not return the
  // arms to Neutro, so this same value must hold until the new round opens.
  const Posizione posa = blu.posizione;
  bool contoAllaRovescia = false;
  ASSERT_TRUE(h.RunUntil([&] {
    if (k->vinto) {
      Tocca(*k, Giocatore::BLU);
      // Compared after each tap, not once at the end: poses alternate, so two accepted taps would
      // bring the first pose back and go unnoticed.
      EXPECT_EQ(blu.posizione, posa);
    }
    // Records that the loop really passed through a countdown; without it the test could succeed
    // having tapped only during the pause before.
    contoAllaRovescia = contoAllaRovescia || c->cooldown->isPlaying;
    return !k->vinto;
  }, 5));
  EXPECT_TRUE(contoAllaRovescia);
  EXPECT_FLOAT_EQ(blu.myRigidbody->velocity().y, 0) << "reset at rest, and no push since";
  Tocca(*k, Giocatore::BLU);
  EXPECT_NE(blu.posizione, posa) << "the new round takes taps";
}

// Blue's line is tested first: with both wrestlers out in the same frame red takes the round.
TEST_F(SumoTest, TheLinesDecideTheRoundBluesFirst) {
  struct Caso {
    const char* nome;
    float yRosso, yBlu;
    int rosso, blu;
  };
  // Each row gives red's and blue's heights, then the expected scores. The lines stand at -3.6 and
  // 3.6 and blue's pivot is 0.5 beyond its body, so blue at 3.9 has its pivot at 4.4, out, while
  // at 2.9 it is at 3.4, still 0.2 inside. BothOut expects 1 to 0, so one frame gives a single
  // point.
  const Caso casi[] = {{"BlueOut", -1.05f, 3.9f, 1, 0}, {"RedOut", -3.9f, 1.05f, 0, 1}, {"BothOut", -3.9f, 3.9f, 1, 0},
                       {"NeitherOut", -2.9f, 2.9f, 0, 0}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ControllerSumo* k = Avvia(false);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(AttendiRound(*k));
    Metti(Lottatore(*k, Giocatore::ROSSO), caso.yRosso);
    Metti(Lottatore(*k, Giocatore::BLU), caso.yBlu);
    h.Step();
    EXPECT_EQ(k->punteggioRosso, caso.rosso);
    EXPECT_EQ(k->punteggioBlu, caso.blu);
    EXPECT_EQ(k->vinto, caso.rosso + caso.blu > 0);
    // The match is not over in any of these cases, so the scene is closed by hand. The next Avvia
    // must wait for the menu.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(SumoTest, OnlyTheRoundWinsEndTheMatch) {
  ControllerSumo* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // Set to 1 so that a match decided by this field would end after the first round. With two round
  // wins required, going on to a second round shows which field counts.
  k->punteggioPerVincere = 1;
  k->vittorieNecessarie = 2;
  ASSERT_TRUE(AttendiRound(*k));
  Metti(Lottatore(*k, Giocatore::BLU), 3.9f);
  h.Step();
  EXPECT_EQ(k->punteggioRosso, 1);
  ASSERT_TRUE(AttendiRound(*k)) << "the match goes on past punteggioPerVincere";
  // Two different flags: `k->vinto` says that the round is decided, `c->vinto` that the match is.
  // After the first of two wins only the former was set.
  EXPECT_FALSE(c->vinto);
  Metti(Lottatore(*k, Giocatore::BLU), 3.9f);
  h.Step();
  EXPECT_EQ(k->punteggioRosso, 2);
  EXPECT_TRUE(k->vinto) << "the second round win decides the match";
  EXPECT_TRUE(c->vinto);
  // Stops just short of the 1 s delay: the match is already marked as won, but its result must not
  // be reported yet.
  h.RunFor(0.9);
  EXPECT_FALSE(c->ultimoFinePartita.has_value()) << "the victory comes 1 s after the deciding round";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST_F(SumoTest, AContactShowsOneImpactWhereTheWrestlersMeet) {
  ControllerSumo* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k));
  PoolSystem* pool = VFXManager::Instance()->pool.get();
  ASSERT_NE(pool, nullptr);
  // Counts the pool's copies that are switched on. Empty entries are skipped by the null test, and
  // each active copy adds 1.
  auto accesi = [&] {
    int n = 0;
    for (const auto& copia : pool->oggettiPool) n += copia && copia->activeSelf();
    return n;
  };
  // The test compares against this baseline, so effects already showing before the contact do not
  // count as impacts.
  const int prima = accesi();
  // Red is set back from blue before it pushes, so that the effect comes from a fresh meeting.
  Metti(Lottatore(*k, Giocatore::ROSSO), -1.3f);
  Lottatore(*k, Giocatore::ROSSO).Avanza();
  ASSERT_TRUE(h.RunUntil([&] { return accesi() > prima; }, 1));
  // Two more frames with the bodies still close give a repeated impact the chance to appear before
  // the count.
  h.Step(2);
  EXPECT_EQ(accesi(), prima + 1) << "one impact for one meeting";
}

TEST_F(SumoTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // Fixes the random draws, red's taps below included, so that the three matches do not change
  // from run to run.
  engine::Random::InitState(4);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerSumo* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiRound(*k)) << Registro();
    // Blue's button shows the computer's taps and takes no real finger.
    Sumoka& blu = Lottatore(*k, Giocatore::BLU);
    EXPECT_TRUE(blu.pulsantePunch->gameObject().activeInHierarchy());
    // Keeps the computer's own tap out of this check: it would change blue's pose just as an
    // accepted finger would. The timer goes back to 0 afterwards so that the computer plays the
    // match.
    k->timerCPU = -100;
    const Posizione posa = blu.posizione;
    Tocca(*k, Giocatore::BLU);
    EXPECT_EQ(blu.posizione, posa);
    k->timerCPU = 0;
    ASSERT_TRUE(h.RunUntil([&] {
      // Red taps on randomly chosen frames and only while taps count. Either side may win, which
      // is why the checks below ask for a winner but not for which one.
      if (k->canTap && engine::Random::Range(0, 10) == 0) Tocca(*k, Giocatore::ROSSO);
      return c->vinto;
    }, 150)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// The computer's gaps between taps, through its real path (AvanzaCPU swings blue's arms and pulses
// its button), with blue held in the middle of the ring: within 1 minus the setting's range, and
// shorter the further blue stands from red's line.
TEST_F(SumoTest, TheComputersGapsFollowItsSettingAndHowFarItIsPushedBack) {
  // The shortest and longest gap, in seconds, expected for a setting. Medium's strength runs from
  // 0.5 to 0.75, so its gaps run from 1 - 0.75 = 0.25 to 1 - 0.5 = 0.5.
  struct Riga {
    Difficolta d;
    float minimo, massimo;
  };
  const Riga righe[] = {{Difficolta::Easy, 0.6f, 0.9f}, {Difficolta::Medium, 0.25f, 0.5f}, {Difficolta::Hard, 0.0f, 0.25f}};
  // Collects the times between blue's taps, seen as changes of its pose, into `gap`. The first tap
  // only starts the clock, so the loop runs until quanti + 1 taps: 30 asked for means 31 taps and
  // 30 gaps. Returns false if they do not come within 30 s.
  auto Misura = [&](ControllerSumo& k, float yBlu, int quanti, std::vector<double>& gap) {
    Sumoka& blu = Lottatore(k, Giocatore::BLU);
    Posizione posa = blu.posizione;
    double ultimo = -1;
    int visti = 0;
    return h.RunUntil([&] {
      // Repeated every frame because each tap pushes blue forward, and the gap depends on its
      // height.
      Metti(blu, yBlu);
      // Red is held at least 2.1 below blue, so the bodies do not press on each other, and no
      // higher than -2.6. For the three heights used here that gives -2.6 each time, short of the
      // south line, so no round ends during the measurement.
      Metti(Lottatore(k, Giocatore::ROSSO), std::min(yBlu - 2.1f, -2.6f));
      if (blu.posizione != posa) {
        posa = blu.posizione;
        const double t = engine::Time::time();
        if (ultimo >= 0) gap.push_back(t - ultimo);
        ultimo = t;
        ++visti;
      }
      return visti > quanti;
    }, 30);
  };
  std::vector<double> medie;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    // Each setting starts from the same seed, so the averages compared below differ by the setting
    // and not by the seed.
    engine::Random::InitState(7);
    ControllerSumo* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiRound(*k));
    k->sogliaCambioRitmo = 0.5f;  // the rhythm modifier redrawn often: its whole span shows
    std::vector<double> gap;
    ASSERT_TRUE(Misura(*k, 1.05f, 30, gap)) << Registro();
    // The gaps cannot be empty here: Misura succeeded, so it added 30 of them.
    const auto [minimo, massimo] = std::minmax_element(gap.begin(), gap.end());
    EXPECT_GE(*minimo, r.minimo - 1e-3);
    // A tap is seen only on a frame, so a gap may come out up to one frame, 1/60 s, longer than
    // the computed value.
    EXPECT_LE(*massimo, r.massimo + 1.0 / 60 + 1e-3);
    double somma = 0;
    for (double g : gap) somma += g;
    medie.push_back(somma / static_cast<double>(gap.size()));
    // This matters for Hard, whose range starts at 0: there the frame itself is the lower limit.
    EXPECT_GE(*minimo, 1.0 / 60 - 1e-3) << "never more than one tap a frame";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(medie[0], medie[1]);
  EXPECT_GT(medie[1], medie[2]);
  // Pushed back to its line, blue taps at the top of its range; near red's line at the bottom.
  ControllerSumo* k = Avvia(true, Difficolta::Medium);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k));
  // With a threshold far beyond the run's length the rhythm modifier is not redrawn, and at 0 it
  // adds nothing, so the gap depends on blue's height alone.
  k->sogliaCambioRitmo = 1000;
  k->modificatoreDifficolta = 0;
  std::vector<double> indietro, avanti;
  // Blue's pivot stands 0.5 behind its body; the lines are 7.2 apart, the south one at -3.6.
  auto Forza = [](float yBlu) { return 0.5f + 0.25f * (yBlu + 0.5f + 3.6f) / 7.2f; };
  // At 3.0 the pivot is 7.1 of the 7.2 units above the south line: strength 0.5 + 0.25 * 7.1 / 7.2
  // = 0.747, a gap of about 0.253 s. At -0.5 it is 3.6 units up: strength 0.625, a gap of 0.375 s.
  ASSERT_TRUE(Misura(*k, 3.0f, 6, indietro));
  EXPECT_NEAR(k->difficolta, Forza(3.0f), 1e-3f);
  ASSERT_TRUE(Misura(*k, -0.5f, 6, avanti));
  EXPECT_NEAR(k->difficolta, Forza(-0.5f), 1e-3f);
  for (double g : indietro) EXPECT_NEAR(g, 1 - Forza(3.0f), 1.0 / 60 + 1e-3);
  for (double g : avanti) EXPECT_NEAR(g, 1 - Forza(-0.5f), 1.0 / 60 + 1e-3);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerSumo>;

class SumoTemplateGuasto : public SumoTest, public ::testing::WithParamInterface<CasoGuasto> {};

// Each case breaks one thing in the template through its `guasta` function. The refusal must carry
// the controller's name and the exact field at fault, so that whoever edits the template can find
// it.
TEST_P(SumoTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerSumo* k = AvviaGuasto<ControllerSumo>("23_SUMO", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerSumo: ") + caso.messaggio, *k);
}

// The last argument turns each case's name into the test's suffix. GoogleTest needs these names to
// be unique and made of letters and digits, so new cases must keep to that. LinesTogether covers
// the boundary: equal heights are refused just like swapped ones.
INSTANTIATE_TEST_SUITE_P(
    Casi, SumoTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoBlueWrestler", [](ControllerSumo& k) { k.sumokaBlu = {}; }, "sumokaBlu is missing"},
        CasoGuasto{"TwoRedWrestlers", [](ControllerSumo& k) { k.sumokaBlu->giocatore = Giocatore::ROSSO; },
                   "sumokaBlu.giocatore must be BLU"},
        CasoGuasto{"NoPivot", [](ControllerSumo& k) { k.sumokaRosso->pivot = {}; }, "sumokaRosso.pivot is missing"},
        CasoGuasto{"NoArmPoint", [](ControllerSumo& k) { k.sumokaBlu->posizioneBraccioDX_SU = {}; },
                   "sumokaBlu.posizioneBraccioDX_SU is missing"},
        CasoGuasto{"NoBody", [](ControllerSumo& k) { k.sumokaRosso->myRigidbody = {}; }, "sumokaRosso.myRigidbody is missing"},
        CasoGuasto{"LinesUpsideDown", [](ControllerSumo& k) { k.limiteNord->SetPosition({0, -4, 0}); },
                   "limiteNord must lie above limiteSud"},
        CasoGuasto{"LinesTogether", [](ControllerSumo& k) { k.limiteNord->SetPosition(k.limiteSud->position()); },
                   "limiteNord must lie above limiteSud"},
        CasoGuasto{"NoSouthLine", [](ControllerSumo& k) { k.limiteSud = {}; }, "limiteSud is missing"},
        CasoGuasto{"NoFlash", [](ControllerSumo& k) { k.flash = {}; }, "flash is missing"},
        CasoGuasto{"NoRoundsToWin", [](ControllerSumo& k) { k.vittorieNecessarie = 0; },
                   "vittorieNecessarie must be above 0, found 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(SumoTest, MidGamePicture) {
  engine::RenderOptions ro;
  // The picture has the same size as the harness's screen, and rendering starts before the game
  // does.
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerSumo* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k));
  // Red pushing blue back towards the north line.
  for (int i = 0; i < 10; ++i) Tocca(*k, Giocatore::ROSSO);
  Tocca(*k, Giocatore::BLU);
  h.RunFor(0.3);
  // The picture must show a round in progress; a decided one would soon put the wrestlers back in
  // place and spoil the checks on their positions.
  ASSERT_FALSE(k->vinto);
  // The SUMO_SCREENSHOT variable chooses where the picture is saved; without it, it goes to the
  // harness's data folder.
  const char* dove = std::getenv("SUMO_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/sumo.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  // The colour checks below take world points, and this camera maps them onto the picture's
  // pixels, so they follow the wrestlers wherever the pushes left them.
  const engine::Camera* cam = TelecameraGioco();
  const engine::Vector3 rosso = k->sumokaRosso->transform().position();
  const engine::Vector3 blu = k->sumokaBlu->transform().position();
  EXPECT_GT(blu.y, 1.3f) << "blue was pushed back";
  // Each belt in its colour behind its wrestler, the back in skin between.
  EXPECT_GT(QuotaIntorno(px, rosso + engine::Vector3{0, -0.62f, 0}, 0.06f, Rosso, cam), 0.7f) << "red's belt knot";
  // The offset is the mirror of red's: the wrestlers face each other, so blue's back, and its
  // knot, lie above its centre and red's below.
  EXPECT_GT(QuotaIntorno(px, blu + engine::Vector3{0, 0.62f, 0}, 0.06f, Blu, cam), 0.7f) << "blue's belt knot";
  // Bounds on the channels rather than an exact colour: red and green high with blue lower is
  // enough to tell skin from either belt.
  const engine::Color32 schiena = ColoreA(px, rosso + engine::Vector3{0.5f, 0.1f, 0}, cam);
  EXPECT_GT(schiena.r, 220);
  EXPECT_GT(schiena.g, 170);
  EXPECT_LT(schiena.b, 190);
  // The two buttons in their players' colours; the straw of the ring beside the wrestlers.
  EXPECT_GT(QuotaIntorno(px, Bottone(*k, Giocatore::ROSSO) + engine::Vector3{0.6f, 0, 0}, 0.15f, Rosso, cam), 0.8f);
  EXPECT_GT(QuotaIntorno(px, Bottone(*k, Giocatore::BLU) + engine::Vector3{0.6f, 0, 0}, 0.15f, Blu, cam), 0.8f);
  const engine::Color32 paglia = ColoreA(px, {3.89f, 0.26f, 0}, cam);
  EXPECT_GT(paglia.r, 200);
  EXPECT_GT(paglia.g, 190);
  EXPECT_GT(paglia.b, 130);
  engine::RenderSystem::Shutdown();
}

}  // namespace
