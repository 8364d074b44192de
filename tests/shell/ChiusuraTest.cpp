// Opening a minigame by its catalogue id and closing it again.
#include <gtest/gtest.h>

#include <malloc.h>

#include <string>
#include <vector>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/ui/Text.h"
#include "shared/Trackings/Tracking.h"
#include "tests/shell/GiochiRilasciati.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;

namespace {

struct Evento {
  std::string id, tipo, difficolta;
  int livello;
  float secondi;
};

class ChiusuraTest : public ShellTest {
 protected:
  ChiusuraTest() {
    using Quorvane::Vessaros::Trackings::Tracking;
    Tracking::OnLevelBegin.AddListener([this](const std::string& id, const std::string& t, const std::string& d, int l,
                                              float s) { inizi.push_back({id, t, d, l, s}); });
    Tracking::OnLevelQuit.AddListener([this](const std::string& id, const std::string& t, const std::string& d, int l,
                                             float s) { uscite.push_back({id, t, d, l, s}); });
  }
  ~ChiusuraTest() override { Quorvane::Vessaros::Trackings::Tracking::Reset(); }

  int Minigiochi() const { return static_cast<int>(engine::FindObjectsOfType<ControllerLivello>(true).size()); }

  std::vector<Evento> inizi, uscite;
};

TEST_F(ChiusuraTest, StartsReportTheModeAndTheTimeSpentInTheMenu) {
  h.RunFor(3);
  Avvia("04_TRIS", true, Difficolta::Hard);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  ASSERT_EQ(inizi.size(), 1u);
  EXPECT_EQ(inizi[0].id, "04_TRIS");
  EXPECT_EQ(inizi[0].tipo, "SinglePlayer");
  EXPECT_EQ(inizi[0].difficolta, "Hard");
  EXPECT_NEAR(inizi[0].secondi, 3.0, 0.1);
  ASSERT_NE(Livello(), nullptr);
  EXPECT_TRUE(Livello()->CPU);

  // Leaving during the countdown still reports the quit with the seconds played so far.
  h.RunFor(1.0);
  c->ChiudiScena();
  ASSERT_EQ(uscite.size(), 1u);
  EXPECT_NEAR(uscite[0].secondi, 1.23, 0.1);
  ASSERT_TRUE(AttendiMenu()) << Registro();

  Avvia("04_TRIS", false);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  ASSERT_EQ(inizi.size(), 2u);
  EXPECT_EQ(inizi[1].tipo, "MultiPlayer");
  EXPECT_EQ(inizi[1].difficolta, "");
}

TEST_F(ChiusuraTest, MissingTemplateLogsAndReturnsToTheMenu) {
  Avvia("98_NESSUNO", false);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(ContaLog("Game cannot be loaded: 98_NESSUNO"), 1);
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_FALSE(c->isLoadingScena);
  EXPECT_TRUE(c->menu->activeSelf());
  EXPECT_FALSE(c->UI->activeSelf());
}

TEST_F(ChiusuraTest, ASecondStartDuringTheWaitCreatesNoSecondGame) {
  Avvia("04_TRIS", false);
  h.RunFor(0.1);
  c->GiocoPlayerVSCPU(Difficolta::Hard);
  c->GiocoPlayerVSPlayer();
  ASSERT_TRUE(AttendiGioco()) << Registro();
  h.RunFor(1);
  EXPECT_EQ(Minigiochi(), 1);
  EXPECT_FALSE(Livello()->CPU);
}

TEST_F(ChiusuraTest, CloseRestoresGravityTimeScaleTweensAndTheInGameUI) {
  Avvia("04_TRIS", false);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  h.RunFor(2.5);
  engine::Physics2D::SetGravity({0, -1});
  engine::Physics::SetGravity({2, 0, 0});
  engine::Time::SetTimeScale(0.5f);
  engine::GameObject* mosso = engine::GameObject::Create("Mosso");
  PeltoTween::Muovi(mosso, {5, 0, 0}, 30);
  c->MettiUIEsciInAlto();
  c->MettiUIPunteggioInBasso();
  c->scrittaPuntiBLU->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
  c->Turno(Giocatore::ROSSO);

  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(engine::Physics2D::gravity(), engine::Vector2(0, -9.81f));
  EXPECT_EQ(engine::Physics::gravity(), engine::Vector3(0, -9.81f, 0));
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(PeltoTween::IsTweening(mosso));
  EXPECT_EQ(c->UI_gruppoUscita->transform().parent(), c->posizioneEsciInCentro.get());
  EXPECT_EQ(c->UI_gruppoPunteggio->transform().parent(), c->posizionePunteggioInCentro.get());
  EXPECT_FLOAT_EQ(c->scrittaPuntiBLU->transform().localScale().x, 0.5f);
  EXPECT_FALSE(c->turnoGiocatoreRosso->activeSelf());
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_EQ(Minigiochi(), 0);

  // The next game starts from "0" with its own countdown.
  Avvia("04_TRIS", false);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  EXPECT_EQ(c->scrittaPuntiROSSO->text, "0");
  EXPECT_TRUE(h.RunUntil([&] { return Livello() && Livello()->inizializzato; }, 2.5));

  c->ChiudiScena();
  h.Step();
  c->StartCoroutine(c->CloseSceneCo(true));
  EXPECT_EQ(ContaLog("Already closing scene!"), 1);
}

// A game that has ended closes by itself; the player's close pressed while that runs is no second
// close and no quit of a game already finished.
TEST_F(ChiusuraTest, CloseDuringTheCloseAfterAGameEndsIsIgnored) {
  Avvia("04_TRIS", true, Difficolta::Medium);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  ASSERT_TRUE(h.RunUntil([&] { return Livello() && Livello()->inizializzato; }, 2.5));
  Livello()->Vittoria(Giocatore::ROSSO, 0);
  ASSERT_TRUE(h.RunUntil([&] { return c->chiusuraInCorso(); }, 5)) << Registro();
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(ContaLog("Already closing scene!"), 0);
  EXPECT_TRUE(uscite.empty());
  EXPECT_EQ(ContaLog("Closing scene finished"), 1);
}

TEST_F(ChiusuraTest, LeavingDuringTheCountdownStopsItForTheNextGame) {
  Avvia("04_TRIS", false);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  h.RunFor(0.6);
  ASSERT_TRUE(c->cooldown->isPlaying);
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(c->cooldown->isPlaying);

  Avvia("04_TRIS", false);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  EXPECT_TRUE(h.RunUntil([&] { return Livello() && Livello()->canTap; }, 2.5))
      << "the new game's countdown ran and started it";
}

TEST_F(ChiusuraTest, RestartingNeverHoldsTwoGames) {
  Avvia("04_TRIS", false);
  ASSERT_TRUE(AttendiGioco()) << Registro();
  engine::GameObject* primo = c->scenaAttiva.get();
  c->ResettaScenaAttiva();
  int massimo = 0;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        massimo = std::max(massimo, Minigiochi());
        return c->scenaAttiva && c->scenaAttiva.get() != primo;
      },
      5));
  EXPECT_EQ(massimo, 1);
  h.RunFor(1);
  EXPECT_EQ(Minigiochi(), 1);

  // A decided game is not left, so it is not restarted either.
  Livello()->Vittoria(Giocatore::ROSSO, 5);
  engine::GameObject* deciso = c->scenaAttiva.get();
  c->ResettaScenaAttiva();
  h.RunFor(1);
  EXPECT_EQ(c->scenaAttiva.get(), deciso);
  EXPECT_EQ(Minigiochi(), 1);
}

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
size_t MemoriaInUso() { return __sanitizer_get_current_allocated_bytes(); }
#else
size_t MemoriaInUso() { return mallinfo2().uordblks; }
#endif

size_t Oggetti() {
  size_t n = 0;
  for (engine::GameObject* root : engine::AllRootObjects(true))
    root->VisitTree(true, [&](const engine::GameObject& g) {
      n += 1 + g.components().size();
      return true;
    });
  return n;
}

// Without the tracking recorders of the tests above: only the game road itself runs.
using SoakTest = ShellTest;

TEST_F(SoakTest, TwoHundredOpenCloseCyclesReturnToTheBaseline) {
  auto ciclo = [&] {
    Avvia("04_TRIS", true, Difficolta::Medium);
    ASSERT_TRUE(AttendiGioco()) << Registro();
    h.RunFor(0.1);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    h.Step(2);
    h.ClearLogs();  // the harness keeps every line; the game's own memory is what is measured
  };
  // The first cycles fill the caches (templates, sprites, sounds, pools of the managers).
  for (int i = 0; i < 3; ++i) ciclo();
  const size_t oggetti = Oggetti();
  const int tween = PeltoTween::Instance()->tweenAttivi;
  const size_t memoria = MemoriaInUso();
  for (int i = 0; i < 200; ++i) {
    ciclo();
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(Oggetti(), oggetti);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tween);
  EXPECT_FALSE(c->cooldown->isPlaying);
  const size_t dopo = MemoriaInUso();
  // 200 games leave at most allocator slack behind: a routine frame, an object or a tween kept by
  // each game would be tens of kilobytes.
  EXPECT_LT(dopo, memoria + 16 * 1024) << "grew by " << (dopo - memoria) << " bytes";
}

// Every released game opened against the computer (a single-player game at Medium), played by
// nobody for 10 s, then left with its close: the log holds no warning or error, and the engine
// is back where it was (objects, components and tweens). A first round, the same game from the
// same seed, fills the caches, the managers' pools and the shell's screens the game uses, so the
// second one measures what the game itself leaves.
class ChiusuraDiOgniGioco : public ShellTest, public ::testing::WithParamInterface<GiocoRilasciato> {
 protected:
  void Gioca(double secondi) {
    engine::Random::InitState(21);
    Avvia(GetParam().id, true, Difficolta::Medium);
    ASSERT_TRUE(AttendiGioco()) << Registro();
    h.RunFor(secondi);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu(15)) << Registro();
    h.RunFor(2);  // the menu's own animations settle
  }
};

TEST_P(ChiusuraDiOgniGioco, TenSecondsAgainstTheComputerThenCloseLeaveNothingAndNoWarning) {
  Gioca(10);
  if (HasFatalFailure()) return;
  const size_t oggetti = Oggetti();
  const int tween = PeltoTween::Instance()->tweenAttivi;
  Gioca(10);
  if (HasFatalFailure()) return;
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_TRUE(engine::FindObjectsOfType<ControllerLivello>(true).empty()) << "the game's controller is gone";
  EXPECT_EQ(Oggetti(), oggetti) << "objects or components left behind";
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tween) << "tweens left behind";
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

INSTANTIATE_TEST_SUITE_P(Catalogo, ChiusuraDiOgniGioco, ::testing::ValuesIn(GiochiRilasciati()), NomeCaso);

}  // namespace
