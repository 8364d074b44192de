// Penguins and fish played through its real template on the 720 x 1280 screen (64 pixels a world
// unit, the origin at the hole). Each player steers with the stick of their own half; holding it
// walks the penguin, letting go while it moves launches a slide. Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Games/Pinguini/ControllerPinguini.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::Pinguini;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Pixel(Vector2 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class PinguiniTest : public ShellTest {
 protected:
  ControllerPinguini* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("49_PINGUINI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerPinguini>();
    return k;
  }
  bool AttendiPartita() { return h.RunUntil([&] { return k->canTap && !k->listaPesci.empty(); }, 10); }
  // No fish of the game's own: the test throws them.
  void FermaLanci() { k->sogliaLanciaPesce = 1e9f; }
  Pinguino& Rosso() const { return *k->giocatoreRosso; }
  Pinguino& Blu() const { return *k->giocatoreBlu; }
  // A fish thrown from the hole to `dove`; it is edible once it has flown for `volo` seconds.
  PescePinguni* Lancia(Vector2 dove, float volo = 1) {
    engine::GameObject* o = k->poolPesci->Istanzia(k->transform().position());
    PescePinguni* p = o ? o->GetComponent<PescePinguni>() : nullptr;
    if (p) p->Lancia({dove.x, dove.y, 0}, volo, k);
    return p;
  }
  int Edibili() const {
    int n = 0;
    for (const auto& p : k->listaPesci) n += p->isEdibile && p->gameObject().activeInHierarchy();
    return n;
  }

  ControllerPinguini* k = nullptr;
};

TEST_F(PinguiniTest, TwoSticksHeldAtOnceWalkTheirOwnPenguinAndALetGoSlides) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  FermaLanci();
  const Vector2 rosso0 = Pos(Rosso()), blu0 = Pos(Blu());
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(1.0);
  // Walking: the stick's direction times the physics step times velocitaCamminata (2 units a
  // second at full deflection).
  EXPECT_NEAR(Corpo(Rosso()).velocity().x, 2, 0.15f);
  EXPECT_NEAR(Corpo(Blu()).velocity().x, -2, 0.15f);
  EXPECT_GT(Pos(Rosso()).x - rosso0.x, 1.2f);
  EXPECT_LT(Pos(Blu()).x - blu0.x, -1.2f);
  EXPECT_NEAR(Pos(Rosso()).y, rosso0.y, 0.1f);
  EXPECT_NEAR(Pos(Blu()).y, blu0.y, 0.1f);
  EXPECT_TRUE(Rosso().IsModalitaCamminata() && Blu().IsModalitaCamminata());
  // Red lets go while walking: a slide along its way at the sliding cap; blue walks on.
  h.FingerUp(0);
  h.Step(2);
  EXPECT_TRUE(Rosso().IsModalitaScivolata());
  EXPECT_NEAR(Corpo(Rosso()).velocity().magnitude(), Rosso().velocitaMassimaScivolata, 0.3f);
  EXPECT_GT(Corpo(Rosso()).velocity().x, 0);
  EXPECT_TRUE(Rosso().scia->emitting);
  EXPECT_TRUE(Blu().IsModalitaCamminata());
  EXPECT_NEAR(Corpo(Blu()).velocity().x, -2, 0.15f);
  h.FingerUp(1);
  h.Step();
}

TEST_F(PinguiniTest, ALetGoStandingStillDoesNotSlide) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  FermaLanci();
  struct Caso {
    const char* nome;
    Vector2 spinta;  // in finger pixels
    bool scivola;
  };
  for (const Caso& caso : {Caso{"a tap without moving", {0, 0}, false}, Caso{"a stick inside the dead zone", {3, 0}, false},
                           Caso{"a real walk", {0, 80}, true}}) {
    SCOPED_TRACE(caso.nome);
    Rosso().TogliBersaglio();
    Metti(Rosso(), {0, -6});
    h.RunFor(0.2);
    h.FingerDown(0, kCentroRosso);
    h.Step();
    h.FingerMove(0, kCentroRosso + caso.spinta);
    h.RunFor(0.4);
    h.FingerUp(0);
    h.Step(2);
    EXPECT_EQ(Rosso().IsModalitaScivolata(), caso.scivola);
  }
}

TEST_F(PinguiniTest, AFishIsCaughtOnlyAfterItsFlight) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  FermaLanci();
  PescePinguni* p = Lancia(Pos(Rosso()), 1);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->isLanciando);
  EXPECT_EQ(p->spriteCorpo->sortingOrder, 199) << "drawn above everything while it flies";
  h.RunFor(0.6);
  EXPECT_FALSE(p->isEdibile);
  EXPECT_EQ(k->punteggioRosso, 0) << "touching a fish in the air does nothing";
  // It lands on red at the end of its flight and is caught at once.
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == 1; }, 0.6));
  EXPECT_FALSE(p->isEdibile);
  EXPECT_EQ(p->spriteCorpo->sortingOrder, 16);
  h.RunFor(0.3);
  EXPECT_FALSE(p->gameObject().activeSelf()) << "it goes back to the pool";
  // A second throw of the same fish while it flies is ignored.
  PescePinguni* q = Lancia({3, 3}, 1);
  ASSERT_NE(q, nullptr);
  q->Lancia({-3, -3, 0}, 1, k);
  h.RunFor(1.1);
  EXPECT_NEAR(Pos(*q).x, 3, 1e-3);
  EXPECT_TRUE(q->isEdibile);
}

TEST_F(PinguiniTest, FallingIntoTheHoleAndComingBack) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  FermaLanci();
  // Red slides into the hole from below.
  Metti(Rosso(), {0, -3});
  h.FingerDown(0, kCentroRosso);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(0, 80));
  h.RunFor(0.2);
  h.FingerUp(0);
  ASSERT_TRUE(h.RunUntil([&] { return Rosso().isCadendo.get(); }, 2));
  const double caduta = engine::Time::time();
  EXPECT_FALSE(Rosso().canTap);
  EXPECT_TRUE(Corpo(Rosso()).isKinematic());
  struct Caso {
    double dopo;  // seconds since the fall began
    bool cade, rinasce, sterzabile, colliderAcceso;
    Vector2 dove;  // (99, 99): anywhere
  };
  const Vector2 ovunque{99, 99};
  const Caso casi[] = {
      {0.3, true, false, false, true, {-1.5f, 0}},
      {0.9, true, false, false, false, ovunque},
      {1.35, false, true, false, false, {0, -21}},
      {3.4, false, true, false, true, ovunque},
      {5.45, false, false, true, true, {0, -6}},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.dopo);
    h.RunFor(caso.dopo - (engine::Time::time() - caduta));
    EXPECT_EQ(Rosso().isCadendo, caso.cade);
    EXPECT_EQ(Rosso().isRinascendo, caso.rinasce);
    EXPECT_EQ(Rosso().canTap, caso.sterzabile);
    EXPECT_EQ(Rosso().myCollider->enabled(), caso.colliderAcceso);
    if (caso.dove.x != 99) {
      EXPECT_NEAR(Pos(Rosso()).x, caso.dove.x, 0.05f);
      EXPECT_NEAR(Pos(Rosso()).y, caso.dove.y, 0.05f);
    }
    // The stick does nothing until it stands at its start again.
    if (!caso.sterzabile) {
      Rosso().OnJoystickPress();
      Rosso().OnJoystickKeep({1, 0});
      EXPECT_FALSE(Corpo(Rosso()).velocity().x > 0.5f);
    }
  }
  EXPECT_EQ(Corpo(Rosso()).bodyType, engine::RigidbodyType2D::Dynamic);
  EXPECT_FLOAT_EQ(Rosso().transform().localScale().x, 1);
}

TEST_F(PinguiniTest, BetweenTwoPeopleWhoCatchesMoreFishWins) {
  struct Caso {
    Giocatore chi;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{Giocatore::ROSSO, Models::GameFinishedState::RED_WIN},
                           Caso{Giocatore::BLU, Models::GameFinishedState::BLUE_WIN}}) {
    const bool rosso = caso.chi == Giocatore::ROSSO;
    SCOPED_TRACE(rosso ? "red" : "blue");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    k->punteggioPerVincere = 3;
    ASSERT_TRUE(AttendiPartita());
    FermaLanci();
    Pinguino& p = rosso ? Rosso() : Blu();
    const int dito = rosso ? 0 : 1;
    const Vector2 centro = rosso ? kCentroRosso : kCentroBlu;
    // Each fish lands 2.5 units to the side of the penguin; it walks there, back, and there again.
    for (int i = 0; i < 3; ++i) {
      const float lato = i % 2 == 0 ? 2.5f : -2.5f;
      ASSERT_NE(Lancia(Pos(p) + Vector2(lato, 0)), nullptr);
      h.RunFor(1.05);
      h.FingerDown(dito, centro);
      h.Step();
      h.FingerMove(dito, centro + Vector2(lato > 0 ? 80.0f : -80.0f, 0));
      ASSERT_TRUE(h.RunUntil([&] { return k->GetPunteggioGiocatore(caso.chi) == i + 1; }, 3)) << i;
      h.FingerUp(dito);
      h.Step();
    }
    EXPECT_TRUE(k->vinto);
    EXPECT_FALSE(Rosso().canTap || Blu().canTap) << "both penguins stop at the end";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
  }
}

TEST_F(PinguiniTest, ThrowPaceAndLandingTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  EXPECT_GE(k->tempoDiGioco, 1.95f) << "the ramp ran through the countdown";
  const Vector2 lento = k->intervalloSogliaLanciaPesceMinimo, veloce = k->intervalloSogliaLanciaPesceMassimo;
  struct Caso {
    float tempo, t;  // seconds of play, share of the ramp
  };
  for (const Caso& caso : {Caso{0, 0}, Caso{k->tempoGiocoPerPesciMassimi / 2, 0.5f},
                           Caso{k->tempoGiocoPerPesciMassimi, 1}, Caso{k->tempoGiocoPerPesciMassimi * 3, 1}}) {
    SCOPED_TRACE(caso.tempo);
    k->tempoDiGioco = caso.tempo - static_cast<float>(h.frameSeconds());
    h.Step();
    const Vector2 atteso = lento + (veloce - lento) * caso.t;
    EXPECT_NEAR(k->intervalloSogliaLanciaPesce.x, atteso.x, 1e-3);
    EXPECT_NEAR(k->intervalloSogliaLanciaPesce.y, atteso.y, 1e-3);
  }
  // Every throw lands inside the box, away from the hole and 2 units from every edible fish; the
  // next wait is drawn from the current range.
  FermaLanci();
  k->tempoDiGioco = 0;
  Rosso().myCollider->SetEnabled(false);  // the penguins catch nothing meanwhile
  Blu().myCollider->SetEnabled(false);
  for (int i = 0; i < 6; ++i) {
    k->timerLanciaPesce = 0;
    k->sogliaLanciaPesce = 0;
    h.Step();
    EXPECT_GE(k->sogliaLanciaPesce, k->intervalloSogliaLanciaPesce.x);
    EXPECT_LE(k->sogliaLanciaPesce, k->intervalloSogliaLanciaPesce.y);
    FermaLanci();
    h.RunFor(1.05);
  }
  EXPECT_EQ(Edibili(), 6);
  for (const auto& p : k->listaPesci) {
    if (!p->isEdibile) continue;
    const Vector2 q = Pos(*p);
    EXPECT_GE(q.magnitude(), k->raggioBuco) << q.x << "," << q.y;
    EXPECT_LE(std::fabs(q.x), 4.2f + 1e-3f);
    EXPECT_LE(std::fabs(q.y), 7.6f + 1e-3f);
    for (const auto& o : k->listaPesci)
      if (o.get() != p.get() && o->isEdibile) EXPECT_GT(Vector2::Distance(q, Pos(*o)), 2 - 1e-3f);
  }
  // With every fish out the throw is skipped, and the wait drawn all the same.
  Lancia({-3, 4.5f});
  Lancia({3, -4.5f});
  h.RunFor(1.05);
  ASSERT_EQ(Edibili(), 8);
  k->timerLanciaPesce = 0;
  k->sogliaLanciaPesce = 0;
  h.Step();
  EXPECT_EQ(Edibili(), 8);
  EXPECT_LT(k->sogliaLanciaPesce, 1e8f);
}

TEST_F(PinguiniTest, TheComputersWaitAndAimFollowItsStrength) {
  struct Caso {
    Difficolta d;
    float forza;
  };
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiPartita());
    FermaLanci();
    const float inversa = 1 - caso.forza;
    EXPECT_NEAR(k->difficoltaCalcolataInversa, inversa, 1e-5);
    Pinguino& cpu = Blu();
    // The wait before it picks a fish: (1 - d) x [0.5, 1.3] x 2 seconds.
    for (int i = 0; i < 20; ++i) {
      cpu.CalcolaSogliaAzioneCPU();
      EXPECT_GE(cpu.sogliaAzioneCPU, inversa * 1.0f - 1e-4f);
      EXPECT_LE(cpu.sogliaAzioneCPU, inversa * 2.6f + 1e-4f);
    }
    cpu.TogliBersaglio();
    const float attesa = cpu.sogliaAzioneCPU;
    PescePinguni* p = Lancia({-3, 5}, 0.05f);
    ASSERT_NE(p, nullptr);
    const double t0 = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(cpu.bersaglioCPU.get()); }, 4));
    EXPECT_NEAR(engine::Time::time() - t0, attesa, 2.5 / 60);
    // Then it slides straight at it, off by at most (1 - d) x 20 against 340.
    EXPECT_TRUE(cpu.IsModalitaScivolata());
    const Vector2 verso = (Pos(*p) - Pos(cpu)).normalized();
    const float errore = Vector2::Angle(verso, Corpo(cpu).velocity());
    EXPECT_LE(errore, std::asin(inversa * 20 / 340) * engine::Math::Rad2Deg + 0.5f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(PinguiniTest, TheComputerStepsAsideFromTheHoleAndChoosesAgainAfterAnyCatch) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  FermaLanci();
  Pinguino& cpu = Blu();
  // A fish straight across the hole: it sidesteps at right angles, counter-clockwise.
  Metti(cpu, {0, 6});
  PescePinguni* p = Lancia({0, -5}, 0.05f);
  h.RunFor(0.1);
  cpu.bersaglioCPU = engine::Ref<PescePinguni>(p);
  cpu.InseguiBersaglio();
  EXPECT_TRUE(cpu.isAggiustandoPosizione);
  EXPECT_NEAR(Corpo(cpu).velocity().x, 1, 1e-4);
  EXPECT_NEAR(Corpo(cpu).velocity().y, 0, 1e-4);
  EXPECT_FALSE(cpu.IsModalitaScivolata());
  // Straight across the hole the way never opens: once the floe's edge holds its sidestep, it
  // gives that fish up and leaves it while it is the nearest.
  ASSERT_TRUE(h.RunUntil([&] { return !cpu.bersaglioCPU.get(); }, 8));
  EXPECT_GT(Pos(cpu).x, 4) << "it stepped to the edge";
  EXPECT_EQ(cpu.pesceAbbandonato.get(), p);
  h.RunFor(cpu.sogliaAzioneCPU + 0.2);
  EXPECT_FALSE(cpu.bersaglioCPU.get()) << "the same fish is not taken again";
  // From the side, a fish whose way is clear of the hole: it slides at it.
  Metti(cpu, {3.5f, 6});
  cpu.TogliBersaglio();
  PescePinguni* vicino = Lancia({3.5f, 3}, 0.05f);
  h.RunFor(0.1);
  cpu.bersaglioCPU = engine::Ref<PescePinguni>(vicino);
  cpu.InseguiBersaglio();
  EXPECT_FALSE(cpu.isAggiustandoPosizione);
  EXPECT_TRUE(cpu.IsModalitaScivolata());
  EXPECT_LT(Corpo(cpu).velocity().y, -9);
  // Red catches the fish it was after: it drops its target and waits again.
  h.RunFor(0.05);
  cpu.TogliBersaglio();
  PescePinguni* q = Lancia(Pos(Rosso()), 0.05f);
  cpu.bersaglioCPU = engine::Ref<PescePinguni>(q);
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == 1; }, 1));
  EXPECT_FALSE(cpu.bersaglioCPU.get());
  EXPECT_LT(cpu.timerAzioneCPU, 2.0f / 60) << "its wait starts again";
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
}

TEST_F(PinguiniTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  std::mt19937 caso(9);
  std::uniform_real_distribution<float> angolo(0, 6.2832f);
  std::uniform_int_distribution<int> ogni(0, 3);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    // Red walks a random way for 0.3 to 1.2 s, then lets go and slides.
    bool giu = false;
    int frame = 0, prossimo = 0;
    const bool finito = h.RunUntil([&] {
      if (frame++ == prossimo) {
        if (giu) {
          h.FingerUp(0);
        } else {
          const float a = angolo(caso);
          h.FingerDown(0, kCentroRosso);
          h.FingerMove(0, kCentroRosso + Vector2(std::cos(a), std::sin(a)) * 80.0f);
        }
        giu = !giu;
        prossimo = frame + 18 * (1 + ogni(caso));
      }
      return k->vinto;
    }, 300);
    if (giu) h.FingerUp(0);
    ASSERT_TRUE(finito) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(engine::FindObjectsOfType<Pinguino>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<PescePinguni>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerPinguini>;

class PinguiniTemplateGuasto : public PinguiniTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PinguiniTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerPinguini>("49_PINGUINI", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerPinguini: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PinguiniTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"RampOfNoTime", [](auto& k) { k.tempoGiocoPerPesciMassimi = 0; },
                   "tempoGiocoPerPesciMassimi must be above 0, found 0"},
        CasoGuasto{"SlowRangeUpsideDown", [](auto& k) { k.intervalloSogliaLanciaPesceMinimo = {3, 2}; },
                   "intervalloSogliaLanciaPesceMinimo needs 0 <= min <= max"},
        CasoGuasto{"NoFishPool", [](auto& k) { k.poolPesci = {}; }, "poolPesci is missing"},
        CasoGuasto{"NoBluePenguin", [](auto& k) { k.giocatoreBlu = {}; }, "giocatoreBlu is missing"},
        CasoGuasto{"WinningScoreZero", [](auto& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(PinguiniTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  FermaLanci();
  // Two fish on the ice, one in the air; red slides, blue walks with its stick.
  Lancia({-3, 3});
  Lancia({2.5f, -4});
  h.RunFor(1.05);
  Lancia({3, 4.5f});
  Metti(Rosso(), {-2, -5});
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu + Vector2(120, 60));
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(50, 60));
  h.FingerMove(1, kCentroBlu + Vector2(120 - 60, 60 - 40));
  h.RunFor(0.5);
  h.FingerUp(0);
  h.RunFor(0.3);
  const char* dove = std::getenv("PINGUINI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pinguini.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  auto at = [&](Vector2 w) { const Vector2 q = Pixel(w); return px.At(static_cast<int>(q.x), static_cast<int>(q.y)); };
  const engine::Color32 ghiaccio = at({-3.5f, -1});
  EXPECT_GT(ghiaccio.r, 200);
  EXPECT_GT(ghiaccio.b, 230) << "pale ice";
  const engine::Color32 buco = at({0.5f, 0.5f});
  EXPECT_LT(buco.r, 60);
  EXPECT_GT(buco.b, 120) << "deep water in the hole";
  const engine::Color32 mare = at({0, -9.6f});
  EXPECT_LT(mare.r, 120);
  EXPECT_GT(mare.b, 200) << "the sea beyond the floe";
  engine::RenderSystem::Shutdown();
  h.FingerUp(1);
  h.Step();
}

}  // namespace
