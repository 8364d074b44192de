// Pinball played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the world's origin at the centre): red's fingers are ids 0 and 1 (its left
// and right quarter), blue's 2 and 3.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/Pinball/BraccioPinball.h"
#include "Games/Pinball/BumperPinball.h"
#include "Games/Pinball/ControllerPinball.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using Quorvane::Vessaros::Pinball::BraccioPinball;
using Quorvane::Vessaros::Pinball::BumperPinball;
using Quorvane::Vessaros::Pinball::ControllerPinball;

namespace {

engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

// The middle of each flipper's quarter of the screen, by index: red's left and right, then blue's
// at x < 0 and at x > 0.
const engine::Vector3 kArea[4] = {{-2.8f, -5, 0}, {2.8f, -5, 0}, {-2.8f, 5, 0}, {2.8f, 5, 0}};

class PinballTest : public ShellTest {
 protected:
  ControllerPinball* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("24_PINBALL", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerPinball>() : nullptr;
  }
  bool AttendiInizio(const ControllerPinball& k) { return h.RunUntil([&] { return k.canTap; }, 5); }
  static engine::Rigidbody2D& Palla(ControllerPinball& k) { return *k.pallina; }
  static void MettiPalla(ControllerPinball& k, engine::Vector2 p, engine::Vector2 v = {0, 0}) {
    Palla(k).SetPosition(p);
    Palla(k).SetVelocity(v);
  }
  static bool Alzato(const ControllerPinball& k, int i) { return k.bracciPinball[static_cast<size_t>(i)]->alzato; }
  static bool Suona(const ClipAudio& clip) {
    for (const auto& ch : AudioManager::Instance()->canali)
      if (ch && ch->clip == clip && ch->isPlaying()) return true;
    return false;
  }
  // `vincitore` holds the flipper on the ball's side while the ball is near its end; the other
  // player never touches the table. Runs until the game is decided (false after `secondi`).
  bool GiocaFinche(ControllerPinball& k, Giocatore vincitore, double secondi) {
    const bool rosso = vincitore == Giocatore::ROSSO;
    int giu = -1;  // the finger down, by area index
    return h.RunUntil([&] {
      if (k.vinto) return true;
      const engine::Vector2 p = Palla(k).position();
      const bool vicino = rosso ? p.y < -5.6f : p.y > 5.6f;
      const int area = rosso ? (p.x > 0 ? 1 : 0) : (p.x > 0 ? 3 : 2);
      if (giu >= 0 && (!vicino || area != giu)) {
        h.FingerUp(giu);
        giu = -1;
      } else if (giu < 0 && vicino) {
        h.FingerDown(area, Pixel(kArea[area]));
        giu = area;
      }
      return false;
    }, secondi);
  }
};

TEST_F(PinballTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ControllerPinball* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k)) << Registro();
    ASSERT_TRUE(GiocaFinche(*k, vincitore, 200)) << Registro();
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(PinballTest, FingersOfBothPlayersInOneFrameEachHoldOnlyTheirOwnFlipper) {
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  const float riposo0 = k->bracciPinball[0]->transform().eulerAngles().z;
  h.FingerDown(0, Pixel(kArea[0]));
  h.FingerDown(3, Pixel(kArea[3]));
  h.Step();
  EXPECT_TRUE(Alzato(*k, 0));
  EXPECT_FALSE(Alzato(*k, 1));
  EXPECT_FALSE(Alzato(*k, 2));
  EXPECT_TRUE(Alzato(*k, 3));
  h.RunFor(0.2);
  // Held up: red's left flipper turned up (counter-clockwise), the motor holding it at its limit.
  const float alzato0 = k->bracciPinball[0]->transform().eulerAngles().z;
  EXPECT_NEAR(engine::Math::DeltaAngle(riposo0, alzato0), 22, 1.5f);
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(Alzato(*k, 0));
  EXPECT_TRUE(Alzato(*k, 3)) << "blue's finger is still down";
  h.FingerDown(1, Pixel(kArea[1]));
  h.FingerDown(2, Pixel(kArea[2]));
  h.FingerUp(3);
  h.Step();
  EXPECT_TRUE(Alzato(*k, 1));
  EXPECT_TRUE(Alzato(*k, 2));
  EXPECT_FALSE(Alzato(*k, 3));
  h.FingerUp(1);
  h.FingerUp(2);
  h.RunFor(0.2);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Alzato(*k, i)) << i;
  EXPECT_NEAR(engine::Math::DeltaAngle(riposo0, k->bracciPinball[0]->transform().eulerAngles().z), 0, 1.5f);
  // A finger sliding from one quarter into the other hands the flip over: no flipper stays up.
  h.FingerDown(0, Pixel(kArea[0]));
  h.Step();
  h.FingerMove(0, Pixel(kArea[1]));
  h.Step();
  EXPECT_FALSE(Alzato(*k, 0));
  EXPECT_TRUE(Alzato(*k, 1));
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(Alzato(*k, 1));
}

TEST_F(PinballTest, ARaisedFlipperRaisedAgainMakesNoSoundAndNoShake) {
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  BraccioPinball& b = *k->bracciPinball[1];
  engine::Transform& cam = engine::Camera::main()->transform();
  const int prima = PeltoTween::Instance()->tweenAttivi;
  k->PremiBraccio(1);
  EXPECT_TRUE(b.alzato);
  EXPECT_TRUE(Suona(b.suono));
  EXPECT_FLOAT_EQ(b.vincolo->motor.motorSpeed, b.potenzaSalita);
  EXPECT_GT(PeltoTween::Instance()->tweenAttivi, prima) << "the camera shakes";
  h.RunFor(0.6);
  ASSERT_FALSE(Suona(b.suono));
  EXPECT_EQ(cam.localPosition(), (engine::Vector3{0, 0, -10}));
  const int fermi = PeltoTween::Instance()->tweenAttivi;
  k->PremiBraccio(1);
  EXPECT_FALSE(Suona(b.suono));
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, fermi);
  k->LasciaBraccio(1);
  EXPECT_FALSE(b.alzato);
  EXPECT_FLOAT_EQ(b.vincolo->motor.motorSpeed, b.potenzaDiscesa);
  b.vincolo->motor.motorSpeed = 0;
  k->LasciaBraccio(1);
  EXPECT_FLOAT_EQ(b.vincolo->motor.motorSpeed, 0) << "lowering a lowered flipper changes nothing";
  // Indices that name no flipper do nothing.
  k->PremiBraccio(4);
  k->PremiBraccio(-1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Alzato(*k, i));
}

// Above the centre line gravity pulls the ball towards blue's end; on it and below, towards red's.
TEST_F(PinballTest, GravityPullsTheBallTowardsTheEndOfItsHalf) {
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio(*k));
  struct Caso {
    float y, scala;
  };
  for (const Caso caso : {Caso{0, 2}, Caso{0.01f, -2}, Caso{-0.01f, 2}, Caso{4, -2}, Caso{-4, 2}}) {
    SCOPED_TRACE(caso.y);
    MettiPalla(*k, {3.5f, caso.y});
    h.Step();
    EXPECT_FLOAT_EQ(Palla(*k).gravityScale, caso.scala);
    h.Step(3);
    EXPECT_EQ(Palla(*k).velocity().y > 0, caso.scala < 0) << "the ball falls to the end of its half";
  }
}

// The shadow slides from 0.2 below the ball to 0.2 above it as the ball goes from y = -5 to 5.
TEST_F(PinballTest, TheShadowFollowsTheBallsHeight) {
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  for (const auto& [y, attesa] : {std::pair{-8.0f, -0.2f}, {-5.0f, -0.2f}, {0.0f, 0.0f}, {2.5f, 0.1f}, {8.0f, 0.2f}}) {
    MettiPalla(*k, {0, y});
    h.Step();
    EXPECT_NEAR(k->ombraPallina->localPosition().y, attesa, 1e-4f) << y;
  }
}

TEST_F(PinballTest, TheGoalLinesScoreWhilePlayIsOnAndTheWinningPointLeavesTheBall) {
  struct Caso {
    const char* nome;
    float y;
    int rosso, blu;
  };
  const Caso casi[] = {{"PastBluesLine", 8.7f, 1, 0}, {"PastRedsLine", -8.7f, 0, 1}, {"JustInsideBlues", 8.5f, 0, 0},
                       {"JustInsideReds", -8.5f, 0, 0}};
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ControllerPinball* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    MettiPalla(*k, {1, caso.y});
    Palla(*k).SetIsKinematic(true);  // held on its spot for the check
    h.Step();
    EXPECT_EQ(k->punteggioRosso, caso.rosso);
    EXPECT_EQ(k->punteggioBlu, caso.blu);
    if (caso.rosso + caso.blu > 0) {
      // Not the winning point: the ball is back at the centre with a diagonal push and the loss sound.
      EXPECT_NEAR(Palla(*k).position().x, 0, 1e-4f);
      EXPECT_NEAR(Palla(*k).position().y, 0, 1e-4f);
      EXPECT_FLOAT_EQ(std::abs(Palla(*k).velocity().x), 1);
      EXPECT_FLOAT_EQ(std::abs(Palla(*k).velocity().y), 1);
      EXPECT_TRUE(Suona(k->suonoPerso));
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // During the countdown the lines count nothing.
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_FALSE(k->canTap);
  MettiPalla(*k, {1, 9});
  h.Step();
  EXPECT_EQ(k->punteggioRosso, 0);
  EXPECT_TRUE(Palla(*k).isKinematic()) << "the ball waits for the countdown";
  ASSERT_TRUE(AttendiInizio(*k));
  EXPECT_FALSE(Palla(*k).isKinematic());
  // The winning point: the victory comes first and the ball is left where it is.
  k->punteggioBlu = k->punteggioPerVincere - 1;
  MettiPalla(*k, {1, -8.8f});
  Palla(*k).SetIsKinematic(true);
  h.Step();
  EXPECT_EQ(k->punteggioBlu, k->punteggioPerVincere);
  EXPECT_TRUE(k->vinto);
  EXPECT_NEAR(Palla(*k).position().y, -8.8f, 1e-3f);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(PinballTest, TheBumperShowsThrowsTheBallAwayAndComesBack) {
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  BumperPinball& b = *k->bumper->GetComponent<BumperPinball>();
  // The ball is held still out of the way while the bumper's clock runs.
  auto Ferma = [&] {
    Palla(*k).SetIsKinematic(true);
    MettiPalla(*k, {3, 3});
  };
  Ferma();
  EXPECT_FALSE(k->bumper->activeSelf());
  ASSERT_TRUE(h.RunUntil([&] {
    Ferma();
    return k->bumper->activeSelf();
  }, k->sogliaTimerBumper + 0.1)) << Registro();
  EXPECT_GT(engine::Time::time(), k->sogliaTimerBumper - 0.05);
  h.RunFor(0.5);
  // The ball rolling into it from the right is thrown back the way it came.
  const engine::Vector3 centro = k->bumper->transform().position();
  Palla(*k).SetIsKinematic(false);
  MettiPalla(*k, {centro.x + 1.2f, centro.y}, {-6, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Suona(b.suonoBumper); }, 1));
  EXPECT_GT(Palla(*k).velocity().x, 4) << "thrown away from the centre";
  // It goes after its life time and is shown again after the wait.
  ASSERT_TRUE(h.RunUntil([&] {
    Ferma();
    return !k->bumper->activeSelf();
  }, b.sogliaTimerVita + 0.5));
  ASSERT_TRUE(h.RunUntil([&] {
    Ferma();
    return k->bumper->activeSelf();
  }, k->sogliaTimerBumper + 0.5));
}

// The computer, through its real path at every physics step: with the ball held above its line it
// raises the flipper on the ball's side after a number of steps that shrinks with its strength; in
// the 0.25 band below the line it keeps its flippers up; further down it lowers both.
TEST_F(PinballTest, TheComputerFlipsSoonerTheStrongerItIs) {
  std::vector<double> medie;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(11);
    ControllerPinball* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k));
    EXPECT_FALSE(k->controlliGiocatoreCPU->activeSelf()) << "blue's touch areas are hidden";
    const float linea = k->limiteCPU->position().y;
    const engine::Vector2 intervallo = k->PrendiIntervalloDifficolta();
    EXPECT_GE(k->difficoltaCalcolata, intervallo.x);
    EXPECT_LE(k->difficoltaCalcolata, intervallo.y);
    Palla(*k).SetIsKinematic(true);
    int passi = 0, prove = 0;
    for (int prova = 0; prova < 20; ++prova) {
      const bool destra = prova % 2 == 0;
      MettiPalla(*k, {destra ? 1.5f : -1.5f, linea + 0.5f});
      int n = 0;
      while (!Alzato(*k, destra ? 3 : 2) && n < 5000) {
        h.Step();  // one physics step a frame at most, with 60 frames against 50 steps a second
        ++n;
      }
      ASSERT_TRUE(Alzato(*k, destra ? 3 : 2));
      EXPECT_FALSE(Alzato(*k, destra ? 2 : 3)) << "only the flipper on the ball's side";
      passi += n;
      ++prove;
      MettiPalla(*k, {0, linea - 0.2f});
      h.Step(5);
      EXPECT_TRUE(Alzato(*k, destra ? 3 : 2)) << "in the band below the line nothing changes";
      MettiPalla(*k, {0, linea - 0.3f});
      h.Step(2);
      EXPECT_FALSE(Alzato(*k, 2));
      EXPECT_FALSE(Alzato(*k, 3));
    }
    medie.push_back(static_cast<double>(passi) / prove);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_GT(medie[0], medie[1]);
  EXPECT_GT(medie[1], medie[2]);
  EXPECT_LT(medie[2], 2.5) << "Hard flips at once or nearly";
  EXPECT_GT(medie[0], 30.0) << "Easy is slow to react";
}

TEST_F(PinballTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  engine::Random::InitState(5);
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerPinball* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio(*k)) << Registro();
    // A finger on blue's quarter does nothing against the computer.
    h.FingerDown(3, Pixel(kArea[3]));
    h.Step();
    EXPECT_FALSE(Alzato(*k, 3));
    h.FingerUp(3);
    // Red leaves its flippers alone, so that the points come quickly.
    ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 200))
        << k->punteggioRosso << "-" << k->punteggioBlu << ", the ball at " << Palla(*k).position().x << ", "
        << Palla(*k).position().y << "\n" << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_TRUE(engine::FindObjectsOfType<BraccioPinball>(true).empty());
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerPinball>;

class PinballTemplateGuasto : public PinballTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PinballTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerPinball* k = AvviaGuasto<ControllerPinball>("24_PINBALL", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerPinball: ") + caso.messaggio, *k);
}

// The touch area whose press names flipper `i`, and that call.
engine::PersistentCall& Chiamata(ControllerPinball& k, const char* area, int evento) {
  Touchable* t = k.transform().Find(area)->GetComponent<Touchable>();
  return (evento == 0 ? t->eventiTocco.onPress : t->eventiTocco.onRelease).persistentCalls.at(0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, PinballTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"ThreeFlippers", [](ControllerPinball& k) { k.bracciPinball.pop_back(); },
                   "bracciPinball must hold 4 flippers, found 3"},
        CasoGuasto{"NoFlipper", [](ControllerPinball& k) { k.bracciPinball[1] = {}; }, "bracciPinball[1] is missing"},
        CasoGuasto{"OneFlipperTwice", [](ControllerPinball& k) { k.bracciPinball[3] = k.bracciPinball[2]; },
                   "bracciPinball[3] is the same flipper as bracciPinball[2]"},
        CasoGuasto{"BluesSwapped", [](ControllerPinball& k) { std::swap(k.bracciPinball[2], k.bracciPinball[3]); },
                   "bracciPinball[2] must be blue's flipper at x <= 0"},
        CasoGuasto{"NoHinge", [](ControllerPinball& k) { k.bracciPinball[0]->vincolo = {}; },
                   "bracciPinball[0].vincolo is missing"},
        CasoGuasto{"PressOfNoFlipper", [](ControllerPinball& k) { Chiamata(k, "Rossa/Aree/Destra", 0).argument = 4; },
                   "Destra: PremiBraccio(4) names no flipper of bracciPinball (0 to 3)"},
        CasoGuasto{"ReleaseOfNoFlipper", [](ControllerPinball& k) { Chiamata(k, "Blu/Aree/Sinistra", 1).argument = -1; },
                   "Sinistra: LasciaBraccio(-1) names no flipper of bracciPinball (0 to 3)"},
        CasoGuasto{"FlipperNeverReleased",
                   [](ControllerPinball& k) {
                     for (const char* a : {"Rossa/Aree/Sinistra"}) {
                       Touchable* t = k.transform().Find(a)->GetComponent<Touchable>();
                       t->eventiTocco.onRelease.persistentCalls.clear();
                       t->eventiTocco.onExit.persistentCalls.clear();
                       t->eventiTocco.onCancel.persistentCalls.clear();
                     }
                   },
                   "bracciPinball[0] has no LasciaBraccio bound to a touch area"},
        CasoGuasto{"NoBall", [](ControllerPinball& k) { k.pallina = {}; }, "pallina is missing"},
        CasoGuasto{"GoalLineBelowTheCentre", [](ControllerPinball& k) { k.limitePorta->SetPosition({0, -8.6f, 0}); },
                   "limitePorta must lie above the centre line"},
        CasoGuasto{"NoComputerLine", [](ControllerPinball& k) { k.limiteCPU = {}; }, "limiteCPU is missing"},
        CasoGuasto{"NoBumper", [](ControllerPinball& k) { k.bumper = {}; }, "bumper is missing"},
        CasoGuasto{"NoPointsToWin", [](ControllerPinball& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0, found 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(PinballTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerPinball* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiInizio(*k));
  // Once the countdown's last sign has gone, red holds its right flipper up and the ball rolls
  // down red's half on the left.
  Palla(*k).SetIsKinematic(true);
  h.RunUntil([&] {
    MettiPalla(*k, {-2.0f, -3.0f});
    return false;
  }, 1.2);
  Palla(*k).SetIsKinematic(false);
  h.FingerDown(1, Pixel(kArea[1]));
  MettiPalla(*k, {-2.0f, -3.0f}, {1, -2});
  h.RunFor(0.2);
  ASSERT_EQ(k->punteggioRosso + k->punteggioBlu, 0);
  const char* dove = std::getenv("PINBALL_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/pinball.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // Each flipper in its player's colour, a third of the way along it.
  for (int i = 0; i < 4; ++i) {
    const engine::Transform& b = k->bracciPinball[static_cast<size_t>(i)]->transform();
    const engine::Vector3 punto = b.position() + b.right() * 0.75f;
    if (i < 2) EXPECT_GT(QuotaIntorno(px, punto, 0.08f, Rosso, cam), 0.7f) << i;
    else EXPECT_GT(QuotaIntorno(px, punto, 0.08f, Blu, cam), 0.7f) << i;
  }
  // The silver ball where it rolls, the deep blue playfield away from everything.
  const engine::Color32 palla = ColoreA(px, Palla(*k).transform().position(), cam);
  EXPECT_GT(palla.r, 150);
  EXPECT_NEAR(palla.r, palla.b, 40);
  const engine::Color32 campo = ColoreA(px, {1.5f, -2.0f, 0}, cam);
  EXPECT_LT(campo.r, 80);
  EXPECT_GT(campo.b, campo.r + 15);
  engine::RenderSystem::Shutdown();
}

}  // namespace
