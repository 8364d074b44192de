// The sword-throwing duel played through its real template by scripted fingers on the 720 x 1280
// screen. The camera is 30 units tall (128 / 3 pixels a unit, the origin at the centre); the
// swords rest with their grips at y -13 (red) and 13 (blue), red's targets stand at (+-3.2, -14.5)
// and blue's at (+-3.2, 14.5). Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "Games/Spade/CPU_Spada.h"
#include "Games/Spade/ColliderMeshSpada.h"
#include "Games/Spade/ControllerSpade.h"
#include "Games/Spade/Spada.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/ToccoVirtuale.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Spade;

namespace {

constexpr float kPx = 1280.0f / 30.0f;
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + kPx * w.x, 640 + kPx * w.y}; }
engine::Vector3 Bersaglio(Giocatore di, float x) { return {x, di == Giocatore::ROSSO ? -14.5f : 14.5f, 0}; }

class SpadeTest : public ShellTest {
 protected:
  ControllerSpade* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("31_SPADE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerSpade>() : nullptr;
  }
  static Spada* Di(ControllerSpade& k, Giocatore g) { return (g == Giocatore::ROSSO ? k.spadaRossa : k.spadaBlu).get(); }
  static bool Pronta(ControllerSpade& k, Giocatore g) {
    Spada* s = Di(k, g);
    return s && s->interactable && !s->presa;
  }
  bool InGioco(ControllerSpade& k) {
    return h.RunUntil([&] { return k.canTap && Pronta(k, Giocatore::ROSSO) && Pronta(k, Giocatore::BLU); }, 6);
  }
  static int Dito(Giocatore g) { return g == Giocatore::ROSSO ? 0 : 1; }
  // The grip of g's sword, where a finger takes it.
  static engine::Vector3 Presa(ControllerSpade& k, Giocatore g) {
    return Di(k, g)->transform().position() + engine::Vector3{0, g == Giocatore::ROSSO ? 2.0f : -2.0f, 0};
  }
  // Takes g's sword and holds it until it is drawn; the finger stays down at the returned point.
  engine::Vector3 Prendi(ControllerSpade& k, Giocatore g) {
    const engine::Vector3 p = Presa(k, g);
    h.FingerDown(Dito(g), Pixel(p));
    h.Step();
    h.RunUntil([&] { return Di(k, g)->canAnimate.get(); }, 0.5);
    return p;
  }
  // A flick from `p` towards `verso`, `passo` units a frame for `frame` frames, then up.
  void Scatta(int dito, engine::Vector3 p, engine::Vector3 verso, float passo = 0.45f, int frame = 5) {
    const engine::Vector3 d = verso.normalized();
    for (int i = 0; i < frame; ++i) {
      p = p + d * passo;
      h.FingerMove(dito, Pixel(p));
      h.Step();
    }
    h.FingerUp(dito);
    h.Step();
  }
  // Takes g's sword, lets it settle, and throws it at the point `a`: a short quick flick along the
  // line from the sword's grip to the point.
  // With `da` the grip is first brought there.
  void Lancia(ControllerSpade& k, Giocatore g, engine::Vector3 a, std::optional<engine::Vector3> da = std::nullopt) {
    engine::Vector3 p = Prendi(k, g);
    if (da) {
      p = *da;
      h.FingerMove(Dito(g), Pixel(p));
    }
    h.Step(20);
    const engine::Vector3 origine = Di(k, g)->transform().position();
    Scatta(Dito(g), p, a - origine, 0.5f, 3);
  }
  // Takes g's sword and lets go of it without moving.
  void Ritira(ControllerSpade& k, Giocatore g) {
    Prendi(k, g);
    h.Step(2);
    h.FingerUp(Dito(g));
    h.Step();
  }
  // Plays until the game is won: the thrower throws at the other's targets, the other withdraws.
  bool Gioca(ControllerSpade& k, Giocatore tiratore, double secondi = 150) {
    int lancio = 0;
    return h.RunUntil([&] {
      if (k.vinto) return true;
      if (!k.canTap) return false;
      const Giocatore altro = MetodiStaticiCorbettoGames::Inverso(tiratore);
      if (Pronta(k, tiratore)) Lancia(k, tiratore, Bersaglio(altro, ++lancio % 2 ? 3.2f : -3.2f));
      else if (Pronta(k, altro) && lancio % 3 == 0) Ritira(k, altro);
      return static_cast<bool>(k.vinto);
    }, secondi);
  }
};

TEST_F(SpadeTest, BetweenTwoPeopleTheOneWhoThrowsAtTheTargetsWins) {
  struct Caso {
    Giocatore tiratore;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{Giocatore::ROSSO, Models::GameFinishedState::RED_WIN},
                           Caso{Giocatore::BLU, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.tiratore == Giocatore::ROSSO ? "red throws" : "blue throws");
    ControllerSpade* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k)) << Registro();
    ASSERT_TRUE(Gioca(*k, caso.tiratore)) << Registro();
    EXPECT_EQ(caso.tiratore == Giocatore::ROSSO ? k->punteggioRosso : k->punteggioBlu, k->punteggioPerVincere);
    EXPECT_EQ(caso.tiratore == Giocatore::ROSSO ? k->punteggioBlu : k->punteggioRosso, 0) << "a withdrawal scores nothing";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Spada>(true).empty()) << "nothing outlives the game";
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(SpadeTest, AStillReleaseWithdrawsTheSwordAndAFlickThrowsIt) {
  ControllerSpade* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  struct Caso {
    float passo;  // units a frame the finger moves before it lifts
    bool lancio;
  };
  for (const Caso& caso : {Caso{0, false}, Caso{0.02f, false}, Caso{0.2f, true}, Caso{0.45f, true}}) {
    SCOPED_TRACE(caso.passo);
    ASSERT_TRUE(h.RunUntil([&] { return Pronta(*k, Giocatore::ROSSO); }, 2));
    Spada& s = *k->spadaRossa;
    const engine::Ref<Spada> questa = k->spadaRossa;
    const engine::Vector3 p = Prendi(*k, Giocatore::ROSSO);
    EXPECT_TRUE(s.presa);
    EXPECT_TRUE(s.colliderLama->enabled()) << "the blade's trigger is on from the grab";
    const engine::Vector3 prima = s.mesh->transform().position();
    Scatta(0, p, {0.3f, 1, 0}, caso.passo, 4);
    EXPECT_FALSE(s.presa);
    EXPECT_NE(k->spadaRossa.get(), questa.get()) << "a new sword comes either way";
    h.RunFor(0.5);
    if (caso.lancio) {
      EXPECT_GT(s.mesh->transform().position().y - prima.y, 10) << "thrown along the flick";
      EXPECT_EQ(k->spadaLanciataRossa.get(), questa.get());
    } else {
      EXPECT_FALSE(s.colliderLama->enabled());
      EXPECT_LT(s.spriteRendererLamaIntera->color.a, 1) << "fading away";
      h.RunFor(0.48);
      EXPECT_LT(s.mesh->transform().position().y, prima.y - 8) << "withdrawn towards red's edge";
    }
    h.RunFor(0.7);
    EXPECT_FALSE(questa->gameObject().activeSelf()) << "gone after its flight or its fade";
  }
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0);
}

TEST_F(SpadeTest, ASwordStaysInItsHalfAndEachFingerTakesOnlyItsOwnSword) {
  ControllerSpade* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Spada& rossa = *k->spadaRossa;
  Spada& blu = *k->spadaBlu;
  // Both take their swords in the same frame.
  h.FingerDown(0, Pixel(Presa(*k, Giocatore::ROSSO)));
  h.FingerDown(1, Pixel(Presa(*k, Giocatore::BLU)));
  h.Step();
  EXPECT_TRUE(rossa.presa);
  EXPECT_TRUE(blu.presa);
  EXPECT_EQ(rossa.toccoCheHaPreso, 0);
  EXPECT_EQ(blu.toccoCheHaPreso, 1);
  // Red's finger runs on into blue's half, blue's to the far left of its own: each sword follows its
  // own finger only, and red's stops at the middle line.
  for (int i = 0; i < 60; ++i) {
    h.FingerMove(0, Pixel({2.0f, std::min(-11.0f + 0.5f * i, 8.0f), 0}));
    h.FingerMove(1, Pixel({std::max(-0.1f * i, -5.0f), 11, 0}));
    h.Step();
    ASSERT_LE(rossa.transform().position().y, 1e-4f) << "never across the line";
  }
  EXPECT_NEAR(rossa.transform().position().y, 0, 0.05f);
  EXPECT_NEAR(rossa.transform().position().x, 2, 0.1f);
  EXPECT_NEAR(blu.transform().position().x, -5, 0.2f);
  EXPECT_GT(blu.transform().position().y, 0);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  // A finger of blue's half does not take red's sword, even where its grab area reaches.
  ASSERT_TRUE(h.RunUntil([&] { return Pronta(*k, Giocatore::ROSSO); }, 2));
  Spada& nuova = *k->spadaRossa;
  nuova.transform().SetPosition({0, -0.5f, 0});
  h.FingerDown(1, Pixel({0, 3, 0}));
  h.Step();
  EXPECT_FALSE(nuova.presa);
  h.FingerUp(1);
  h.Step();
}

TEST_F(SpadeTest, TwoHeldBladesThatMeetBothBreakAndABrokenSwordScoresNothing) {
  ControllerSpade* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Spada& rossa = *k->spadaRossa;
  Spada& blu = *k->spadaBlu;
  Prendi(*k, Giocatore::ROSSO);
  Prendi(*k, Giocatore::BLU);
  // Both dragged to the middle line, face to face.
  for (int i = 0; i < 50 && !(rossa.isRotta && blu.isRotta); ++i) {
    h.FingerMove(0, Pixel({0.5f, -1, 0}));
    h.FingerMove(1, Pixel({0.5f, 1, 0}));
    h.Step();
  }
  EXPECT_TRUE(rossa.isRotta);
  EXPECT_TRUE(blu.isRotta);
  EXPECT_FALSE(rossa.colliderLama->enabled());
  EXPECT_EQ(rossa.spriteRendererLamaIntera->color.a, 0);
  EXPECT_TRUE(rossa.containerLamaSpezzata->activeSelf()) << "the pieces show";
  EXPECT_EQ(rossa.containerLamaSpezzata->transform().parent(), &k->containerSpade->transform()) << "and stay";
  // Red throws its broken sword at a blue target: no point.
  h.FingerUp(1);
  Scatta(0, {0.5f, -1, 0}, Bersaglio(Giocatore::BLU, 3.2f) - engine::Vector3{0.5f, -1, 0});
  h.RunFor(0.9);
  EXPECT_EQ(k->punteggioRosso, 0);
  EXPECT_EQ(k->punteggioBlu, 0);
}

TEST_F(SpadeTest, AnyTargetScoresForTheSwordsOwner) {
  ControllerSpade* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  struct Caso {
    Giocatore tiratore;
    engine::Vector3 bersaglio;
    std::optional<engine::Vector3> da;
  };
  int rosso = 0, blu = 0;
  // Red's last throw goes back from the middle at one of red's own targets.
  for (const Caso& caso : {Caso{Giocatore::ROSSO, Bersaglio(Giocatore::BLU, -3.2f), std::nullopt},
                           Caso{Giocatore::BLU, Bersaglio(Giocatore::ROSSO, 3.2f), std::nullopt},
                           Caso{Giocatore::ROSSO, Bersaglio(Giocatore::ROSSO, 3.2f), engine::Vector3{0, -2, 0}}}) {
    SCOPED_TRACE(caso.bersaglio.y);
    ASSERT_TRUE(h.RunUntil([&] { return Pronta(*k, caso.tiratore); }, 2));
    Lancia(*k, caso.tiratore, caso.bersaglio, caso.da);
    (caso.tiratore == Giocatore::ROSSO ? rosso : blu) += 1;
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == rosso && k->punteggioBlu == blu; }, 1)) << Registro();
    h.RunFor(0.8);
    EXPECT_EQ(k->punteggioRosso, rosso);
    EXPECT_EQ(k->punteggioBlu, blu);
  }
}

TEST_F(SpadeTest, TheComputerHoldsForItsTimeThenFlicksAtOneOfItsTwoAims) {
  ControllerSpade* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  CPU_Spada& cpu = *k->scriptCPU;
  k->punteggioPerVincere = 100;  // eight throws, and the game goes on
  engine::Random::InitState(17);
  int aA = 0, aB = 0;
  for (int i = 0; i < 8; ++i) {
    ASSERT_TRUE(h.RunUntil([&] { return cpu.spadaInMano && k->spadaBlu->presa; }, 3)) << "it takes its sword";
    const engine::Ref<Spada> presa = k->spadaBlu;
    const float soglia = cpu.sogliaPrimaDiLanciare;
    EXPECT_GE(soglia, k->intervalloSogliaPrimaDiLanciareCPUHard.x);
    EXPECT_LE(soglia, k->intervalloSogliaPrimaDiLanciareCPUHard.y);
    // The holding time only grows until the throw: no stale retry restarts it.
    const double t0 = engine::Time::time();
    float prima = -1;
    ASSERT_TRUE(h.RunUntil([&] {
      EXPECT_GE(cpu.timerSpadaPresa, prima);
      prima = cpu.timerSpadaPresa;
      return !presa->presa;
    }, 3));
    EXPECT_NEAR(engine::Time::time() - t0, soglia + 0.2, 3.0 / 60) << "its holding time, then a 0.2 s flick";
    // Thrown towards one of red's two targets.
    h.RunFor(0.3);
    const engine::Vector3 volo = presa->mesh->transform().position();
    const float versoA = std::fabs(std::atan2(volo.x - 0, volo.y - 10) - std::atan2(-3.2f, -24.5f));
    const float versoB = std::fabs(std::atan2(volo.x - 0, volo.y - 10) - std::atan2(3.2f, -24.5f));
    EXPECT_LT(std::min(versoA, versoB), 0.2f) << "towards an aiming point, not at red's sword";
    (versoA < versoB ? aA : aB) += 1;
  }
  EXPECT_GT(aA, 0);
  EXPECT_GT(aB, 0);
}

TEST_F(SpadeTest, TheComputersHoldingTimeFollowsTheDifficultyAndItAnswersSomeRedThrows) {
  struct Caso {
    Difficolta d;
  };
  float precedente = 1e9f;
  engine::Random::InitState(23);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerSpade* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(InGioco(*k));
    const engine::Vector2 atteso = d == Difficolta::Easy    ? k->intervalloSogliaPrimaDiLanciareCPUEasy
                                   : d == Difficolta::Medium ? k->intervalloSogliaPrimaDiLanciareCPUMedium
                                                             : k->intervalloSogliaPrimaDiLanciareCPUHard;
    float somma = 0;
    for (int i = 0; i < 20; ++i) {
      const float s = k->PrendiSogliaPrimaDiLanciare();
      EXPECT_GE(s, atteso.x);
      EXPECT_LE(s, atteso.y);
      somma += s;
    }
    EXPECT_LT(somma / 20, precedente) << "a higher difficulty throws sooner";
    precedente = somma / 20;
    if (d == Difficolta::Hard) {
      // Red's throws: the computer answers about four in ten at once.
      int risposte = 0;
      CPU_Spada& cpu = *k->scriptCPU;
      for (int i = 0; i < 60; ++i) {
        PeltoTween::Cancella(&cpu.gameObject());
        cpu.isLanciandoSpada = false;
        k->LanciaSpadaRossa();
        risposte += cpu.isLanciandoSpada ? 1 : 0;
      }
      EXPECT_NEAR(risposte / 60.0, 0.4, 0.15) << risposte;
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(SpadeTest, EveryDifficultyPlaysToAnEnd) {
  engine::Random::InitState(13);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerSpade* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k)) << Registro();
    EXPECT_TRUE(k->controlliGiocatoreCPU->activeSelf()) << "the computer's hand is there against the computer";
    // Red throws in random upward directions.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      if (k->canTap && Pronta(*k, Giocatore::ROSSO) && engine::Random::Range(0, 20) == 0) {
        const engine::Vector3 p = Prendi(*k, Giocatore::ROSSO);
        Scatta(0, p, {engine::Random::Range(-0.8f, 0.8f), 1, 0});
      }
      return static_cast<bool>(k->vinto);
    }, 200)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoSpade = CasoGuasto<ControllerSpade>;
class SpadeTemplateTest : public SpadeTest, public ::testing::WithParamInterface<CasoSpade> {};

TEST_P(SpadeTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoSpade& caso = GetParam();
  ControllerSpade* k = AvviaGuasto<ControllerSpade>("31_SPADE", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerSpade: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Campi, SpadeTemplateTest,
    ::testing::Values(
        CasoSpade{"holding_range_upside_down", [](ControllerSpade& k) { k.intervalloSogliaPrimaDiLanciareCPUMedium = {2, 1}; },
                  "intervalloSogliaPrimaDiLanciareCPUMedium needs 0 <= min <= max"},
        CasoSpade{"no_score_to_win", [](ControllerSpade& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"},
        CasoSpade{"no_blade", [](ControllerSpade& k) { k.prefabSpadaBlu->colliderLama = {}; }, "prefabSpadaBlu.colliderLama is missing"},
        CasoSpade{"no_finger", [](ControllerSpade& k) { k.scriptCPU->toccoVirtuale = {}; }, "scriptCPU.toccoVirtuale is missing"},
        CasoSpade{"swords_swapped", [](ControllerSpade& k) { std::swap(k.prefabSpadaRossa, k.prefabSpadaBlu); },
                  "prefabSpadaRossa is not red's"}),
    [](const ::testing::TestParamInfo<CasoSpade>& i) { return std::string(i.param.nome); });

TEST_F(SpadeTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerSpade* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  // Blue holds its sword tilted, red's thrown sword is on its way to a blue target.
  const engine::Vector3 p = Prendi(*k, Giocatore::BLU);
  h.FingerMove(1, Pixel(p + engine::Vector3{-2.5f, -1, 0}));
  h.Step(6);
  Lancia(*k, Giocatore::ROSSO, Bersaglio(Giocatore::BLU, 3.2f));
  h.RunFor(0.12);
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* dove = std::getenv("SPADE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/spade.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  auto at = [&](engine::Vector3 w) {
    const engine::Vector2 q = Pixel(w);
    return px.At(static_cast<int>(q.x), static_cast<int>(q.y));
  };
  // The targets in their players' colours, the tatami between them.
  const engine::Color32 rosso = at({-3.2f, -14.5f + 0.8f, 0}), blu = at({3.2f, 14.5f - 0.8f, 0}), tatami = at({6, 7, 0});
  EXPECT_GT(rosso.r, rosso.b + 80) << "red's target";
  EXPECT_GT(blu.b, blu.r + 80) << "blue's target";
  EXPECT_GT(tatami.r, tatami.b + 40) << "the tatami";
  h.FingerUp(1);
  h.Step();
  engine::RenderSystem::Shutdown();
}

}  // namespace
