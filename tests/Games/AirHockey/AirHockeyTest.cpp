// Air hockey played through its real template by scripted fingers: red's fingers from the bottom
// half, blue's from the top, each dragging its own paddle; goals scored by real strikes of the
// paddles on the puck.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <utility>

#include "Games/AirHockey/ControllerHockey.h"
#include "Games/AirHockey/HockeyPaddle.h"
#include "Games/AirHockey/Puck.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::AirHockey::ControllerHockey;
using Quorvane::Vessaros::AirHockey::HockeyPaddle;
using Quorvane::Vessaros::AirHockey::Puck;
using engine::Vector2;

namespace {

class AirHockeyTest : public ShellTest {
 protected:
  ControllerHockey* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("18_AIRHOCKEY", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    t = g ? g->GetComponent<ControllerHockey>() : nullptr;
    return t;
  }
  // The screen pixel of a world point (64 pixels per unit, the origin at the centre).
  static Vector2 Pixel(Vector2 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }
  static Vector2 Pos(const engine::Component& p) { return {p.transform().position().x, p.transform().position().y}; }
  HockeyPaddle& Paddle(Giocatore g) const { return *(g == Giocatore::ROSSO ? t->paddleRosso : t->paddleBlu); }
  bool AttendiGioco() { return ShellTest::AttendiGioco(); }
  bool AttendiTap() { return h.RunUntil([&] { return t->canTap || t->vinto; }, 10) && !t->vinto; }

  // Moves finger `id` from `da` to `a` in steps of `passo` units per frame.
  void Muovi(int id, Vector2 da, Vector2 a, float passo) {
    const float d = Vector2::Distance(da, a);
    const int n = std::max(1, static_cast<int>(std::ceil(d / passo)));
    for (int i = 1; i <= n; ++i) {
      const float k = static_cast<float>(i) / static_cast<float>(n);
      h.FingerMove(id, Pixel({da.x + (a.x - da.x) * k, da.y + (a.y - da.y) * k}));
      h.Step();
    }
  }

  // The player's finger takes its paddle, goes round to the side of the puck away from the goal
  // of `bersaglio` and drives through the puck into that goal. Returns the finger's last point.
  Vector2 Colpisci(Giocatore chi, Giocatore bersaglio, int id) {
    const float s = chi == Giocatore::ROSSO ? 1.0f : -1.0f;  // towards the centre line
    const float verso = bersaglio == Giocatore::BLU ? 1.0f : -1.0f;  // towards the goal
    Vector2 dito = Pos(Paddle(chi));
    const Vector2 disco = Pos(*t->puck);
    h.FingerDown(id, Pixel(dito));
    h.Step();
    const Vector2 dietro{disco.x, disco.y - verso * 1.6f};
    if (verso != s) {  // an own goal: round the puck on the side
      Muovi(id, dito, {disco.x + 3, dito.y}, 0.3f);
      Muovi(id, {disco.x + 3, dito.y}, {disco.x + 3, dietro.y}, 0.3f);
      dito = {disco.x + 3, dietro.y};
    }
    Muovi(id, dito, dietro, 0.3f);
    const Vector2 fine{disco.x, disco.y + verso * 8};
    Muovi(id, dietro, fine, 0.5f);
    h.FingerUp(id);
    h.Step();
    return fine;
  }
  // The opponent's finger takes its paddle out of the way, to the side of its goal, and lifts.
  void Scansati(Giocatore chi, int id) {
    const Vector2 p = Pos(Paddle(chi));
    h.FingerDown(id, Pixel(p));
    h.Step();
    Muovi(id, p, {3.6f, p.y}, 0.4f);
    h.FingerUp(id);
    h.Step();
  }
  int Punti() const { return t->punteggioRosso + t->punteggioBlu; }
  // One serve: the player at the puck strikes at `bersaglio`'s goal; the other steps aside when
  // the strike goes at its own goal. True once the goal is in.
  bool Servizio(Giocatore bersaglio) {
    if (!AttendiTap()) return false;
    const Giocatore chi = Pos(*t->puck).y < 0 ? Giocatore::ROSSO : Giocatore::BLU;
    const Giocatore altro = MetodiStaticiCorbettoGames::Inverso(chi);
    const int prima = Punti();
    if (bersaglio == altro && !(t->CPU && altro == Giocatore::BLU)) Scansati(altro, 1 - static_cast<int>(chi));
    Colpisci(chi, bersaglio, static_cast<int>(chi));
    return h.RunUntil([&] { return Punti() > prima; }, 5);
  }

  ControllerHockey* t = nullptr;
};

TEST_F(AirHockeyTest, RedWinsBetweenTwoPeopleWithServesAlternating) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  EXPECT_FALSE(t->canTap) << "the countdown runs first";
  std::vector<float> servizi;  // the puck's y at each serve
  while (!t->vinto) {
    ASSERT_TRUE(AttendiTap() || t->vinto) << Registro();
    if (t->vinto) break;
    servizi.push_back(Pos(*t->puck).y);
    // Each player shoots at the other's goal on its own serve: red scores on its serves.
    const Giocatore chi = Pos(*t->puck).y < 0 ? Giocatore::ROSSO : Giocatore::BLU;
    ASSERT_TRUE(Servizio(MetodiStaticiCorbettoGames::Inverso(chi))) << "serve " << servizi.size() << "\n" << Registro();
  }
  EXPECT_EQ(t->punteggioRosso, 5);
  EXPECT_EQ(t->punteggioBlu, 4);
  ASSERT_GE(servizi.size(), 3u);
  EXPECT_FLOAT_EQ(servizi[0], -3) << "the first serve is the puck's authored place, red's";
  EXPECT_FLOAT_EQ(servizi[1], 3) << "the first reset serves from blue's position";
  EXPECT_FLOAT_EQ(servizi[2], -3);
  EXPECT_FALSE(t->canTap) << "the paddles stay frozen after the winning goal";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
}

TEST_F(AirHockeyTest, BlueWinsBetweenTwoPeopleAndServesAlternateWhoeverScored) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  std::vector<float> servizi;
  while (!t->vinto) {
    ASSERT_TRUE(AttendiTap() || t->vinto) << Registro();
    if (t->vinto) break;
    servizi.push_back(Pos(*t->puck).y);
    // Every goal is blue's: red puts its own serves into its own goal.
    ASSERT_TRUE(Servizio(Giocatore::ROSSO)) << "serve " << servizi.size() << "\n" << Registro();
  }
  EXPECT_EQ(t->punteggioBlu, 5);
  EXPECT_EQ(t->punteggioRosso, 0);
  ASSERT_EQ(servizi.size(), 5u);
  EXPECT_EQ(servizi, (std::vector<float>{-3, 3, -3, 3, -3})) << "serves alternate though blue scored every goal";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(AirHockeyTest, TwoFingersAtOnceEachPaddleFollowsItsOwnAndStaysInItsHalf) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTap());
  HockeyPaddle& rosso = Paddle(Giocatore::ROSSO);
  HockeyPaddle& blu = Paddle(Giocatore::BLU);
  h.FingerDown(0, Pixel(Pos(rosso)));
  h.FingerDown(1, Pixel(Pos(blu)));
  h.Step();
  ASSERT_TRUE(rosso.preso() && blu.preso());
  // Both fingers move in the same frames, away from the puck.
  for (int i = 1; i <= 20; ++i) {
    const float k = i / 20.0f;
    h.FingerMove(0, Pixel({-3 * k, -7 + 2 * k}));
    h.FingerMove(1, Pixel({3 * k, 7 - 2 * k}));
    h.Step();
  }
  h.RunFor(0.2);
  EXPECT_NEAR(Pos(rosso).x, -3, 0.05);
  EXPECT_NEAR(Pos(rosso).y, -5, 0.05);
  EXPECT_NEAR(Pos(blu).x, 3, 0.05);
  EXPECT_NEAR(Pos(blu).y, 5, 0.05);
  // Each finger crosses into the other half (and past the side walls): the paddles stop at the
  // limits of their own halves, 1.5 radii from the centre line and one radius from the walls.
  for (int i = 1; i <= 20; ++i) {
    const float k = i / 20.0f;
    h.FingerMove(0, Pixel({-3 - 3 * k, -5 + 9 * k}));
    h.FingerMove(1, Pixel({3 + 3 * k, 5 - 9 * k}));
    h.Step();
  }
  h.RunFor(0.3);
  EXPECT_NEAR(Pos(rosso).y, -1.2, 0.02);
  EXPECT_NEAR(Pos(rosso).x, -4.2, 0.02);
  EXPECT_NEAR(Pos(blu).y, 1.2, 0.02);
  EXPECT_NEAR(Pos(blu).x, 4.2, 0.02);

  // A second finger on the held red paddle neither takes it nor frees it.
  h.FingerDown(2, Pixel(Pos(rosso)));
  h.Step();
  h.FingerMove(2, Pixel({0, -6}));
  h.RunFor(0.2);
  EXPECT_NEAR(Pos(rosso).x, -4.2, 0.02) << "the second finger does not move it";
  h.FingerUp(2);
  h.Step();
  EXPECT_TRUE(rosso.preso());
  h.FingerMove(0, Pixel({-2, -6}));
  h.RunFor(0.3);
  EXPECT_NEAR(Pos(rosso).x, -2, 0.05) << "the first finger is still in control";
  EXPECT_NEAR(Pos(rosso).y, -6, 0.05);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_FALSE(rosso.preso());
  EXPECT_FALSE(blu.preso());
}

TEST_F(AirHockeyTest, AgainstTheComputerTouchesOnBlueDoNothingAndItChasesThePuck) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  EXPECT_FLOAT_EQ(t->difficoltaCalcolata, 1.0f) << "the strength starts at the top of the range";
  ASSERT_TRUE(AttendiTap());
  HockeyPaddle& blu = Paddle(Giocatore::BLU);
  // With the puck in red's half it waits in front of its goal (8.5, held one radius below the top).
  h.RunFor(0.5);
  EXPECT_NEAR(Pos(blu).y, 8.2, 0.05);
  const Vector2 prima = Pos(blu);
  h.FingerDown(1, Pixel(prima));
  h.Step();
  h.FingerMove(1, Pixel({3, 5}));
  h.RunFor(0.3);
  EXPECT_NEAR(Pos(blu).x, prima.x, 0.01) << "blue's finger does not move the computer's paddle";
  h.FingerUp(1);
  h.Step();
  // A red strike at blue's goal: the computer goes for the puck.
  Colpisci(Giocatore::ROSSO, Giocatore::BLU, 0);
  EXPECT_TRUE(h.RunUntil([&] { return t->collisioniMatch > 0 || Punti() > 0; }, 3));
}

// The computer's paddle pace follows its setting: with the puck held still in blue's half, each
// physics step brings the paddle the fraction strength x modificatoreLerpCPU of the way to its
// target just behind the puck, the strength starting at the top of the setting's range (the base
// ranges: 0.4, 0.75 and 1).
TEST_F(AirHockeyTest, TheComputersPaddlePaceFollowsItsDifficulty) {
  const std::pair<Difficolta, float> righe[] = {{Difficolta::Easy, 0.4f}, {Difficolta::Medium, 0.75f}, {Difficolta::Hard, 1.0f}};
  for (const auto& [d, forza] : righe) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiTap());
    HockeyPaddle& blu = Paddle(Giocatore::BLU);
    auto* disco = t->puck->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(disco, nullptr);
    const Vector2 fermo{2.5f, 3.0f};
    const Vector2 bersaglio{fermo.x, fermo.y + blu.raggioPaddle - 0.1f};
    const float atteso = forza * blu.modificatoreLerpCPU;
    int passi = 0;
    for (int frame = 0; frame < 60 && passi < 6; ++frame) {
      disco->SetVelocity({0, 0});
      disco->SetPosition(fermo);
      const Vector2 prima = Pos(blu);
      h.Step();
      const Vector2 dopo = Pos(blu);
      if (Vector2::Distance(prima, dopo) < 1e-5f) continue;  // no physics step this frame
      ++passi;
      EXPECT_NEAR(blu.velocitaLerp, atteso, 1e-5f);
      EXPECT_NEAR((dopo.x - prima.x) / (bersaglio.x - prima.x), atteso, 0.01f) << "step " << passi;
      EXPECT_NEAR((dopo.y - prima.y) / (bersaglio.y - prima.y), atteso, 0.01f) << "step " << passi;
    }
    EXPECT_EQ(passi, 6);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(AirHockeyTest, RallyHitsWeakenTheComputerUpToOneShortOfTheBottomAndAGoalRestoresIt) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiTap());
  const int n = t->collisioniMatchPerDifficoltaMinima;
  const Vector2 range = t->PrendiIntervalloDifficolta();
  for (int i = 1; i <= n + 3; ++i) {
    t->PuckCollisione();
    const int atteso = std::min(i, n - 1);
    EXPECT_EQ(t->collisioniMatch, atteso);
    EXPECT_NEAR(t->difficoltaCalcolata, range.y + (range.x - range.y) * atteso / static_cast<float>(n), 1e-6);
    EXPECT_NEAR(t->difficoltaCalcolataInversa, 1 - t->difficoltaCalcolata, 1e-6);
  }
  EXPECT_GT(t->difficoltaCalcolata, range.x) << "never quite the bottom";
  t->Punto(Giocatore::ROSSO);
  EXPECT_FALSE(t->canTap);
  EXPECT_EQ(t->punteggioRosso, 1);
  EXPECT_GT(t->difficoltaCalcolata, range.x) << "a goal does not recompute the strength from the score";
  h.RunFor(1.05);
  EXPECT_TRUE(t->canTap);
  EXPECT_EQ(t->collisioniMatch, 0);
  EXPECT_FLOAT_EQ(t->difficoltaCalcolata, range.y);
}

TEST_F(AirHockeyTest, WallsKnockButOnlyHardPaddleHitsCountAndAPuckAtTheCentreLineScoresForBlue) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTap());
  auto& rb = *t->puck->GetComponent<engine::Rigidbody2D>();
  // A fast puck at the side wall: no rally hit.
  rb.SetPosition({3.5f, -3});
  rb.SetVelocity({20, 0});
  h.RunFor(0.3);
  EXPECT_EQ(t->collisioniMatch, 0) << "walls never count";
  // A soft push by a paddle: no rally hit either.
  rb.SetPosition({0, -5.9f});
  rb.SetVelocity({0, -0.5f});
  h.RunFor(0.5);
  EXPECT_EQ(t->collisioniMatch, 0) << "a soft paddle hit does not count";
  // A hard one does.
  rb.SetPosition({0, -4});
  rb.SetVelocity({0, -15});
  h.RunFor(0.3);
  EXPECT_EQ(t->collisioniMatch, 1);

  // The goal side is read from the puck's y: exactly 0 is blue's point.
  rb.SetVelocity({0, 0});
  rb.SetPosition({0, 0});
  t->puck->transform().SetPosition({0, 0, 0});
  h.RunFor(1.1);
  ASSERT_TRUE(t->canTap);
  const int blu = t->punteggioBlu;
  engine::Collider2D* porta = c->scenaAttiva->transform().Find("PortaBlu")->gameObject().GetComponent<engine::Collider2D>();
  ASSERT_NE(porta, nullptr);
  t->puck->OnTriggerEnter2D(*porta);
  EXPECT_EQ(t->punteggioBlu, blu + 1);
  EXPECT_FALSE(t->puck->trailRenderer->emitting);
  h.RunFor(1.2);
  EXPECT_TRUE(t->puck->trailRenderer->emitting) << "the trail comes back 0.1 s after the reset";
}

// A finger that drives its paddle at full speed into the puck resting against a side wall, or in a
// corner, holds it there or glances it off: the puck never leaves the table.
TEST_F(AirHockeyTest, APaddleDrivenIntoThePuckAgainstAWallNeverPushesItOffTheTable) {
  struct Caso {
    Vector2 disco;   // at rest against the wall (or the corner's slant)
    Vector2 prima;   // where the finger takes the paddle first, slowly
    Vector2 verso;   // then where it drives it, at a unit a frame (60 a second)
  } casi[] = {{{-4.54f, -4}, {-1, -4}, {-9, -4}},
              {{4.54f, -6}, {1, -6}, {9, -6}},
              {{4.54f, -2.5f}, {0, -5}, {9, -0.5f}},
              {{-3.95f, -8.1f}, {-1, -5}, {-7, -11}}};
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  // Off the table: past a side wall, or past an end wall beside the goal mouth.
  auto fuori = [](Vector2 p) { return std::fabs(p.x) > 5 || (std::fabs(p.y) > 9 && std::fabs(p.x) > 1.75f); };
  for (const Caso& k : casi) {
    SCOPED_TRACE(testing::Message() << "puck at " << k.disco.x << ", " << k.disco.y);
    ASSERT_TRUE(AttendiTap());
    auto& rb = *t->puck->GetComponent<engine::Rigidbody2D>();
    const Vector2 da = Pos(Paddle(Giocatore::ROSSO));
    h.FingerDown(0, Pixel(da));
    h.Step();
    Muovi(0, da, k.prima, 0.1f);
    h.Step(20);
    rb.SetPosition(k.disco);
    rb.SetVelocity({0, 0});
    Muovi(0, k.prima, k.verso, 1);
    bool uscito = false;
    for (int i = 0; i < 60; ++i) {
      h.Step();
      uscito = uscito || fuori(Pos(*t->puck));
    }
    h.FingerUp(0);
    h.Step();
    EXPECT_FALSE(uscito) << "the puck went past the table's edge";
  }
}

TEST_F(AirHockeyTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    // Red holds its paddle and drags it to a random point of its half every 0.12 s.
    std::mt19937 caso(static_cast<unsigned>(d) + 3);
    std::uniform_real_distribution<float> x(-5, 5), y(-9, -0.5f);
    h.FingerDown(0, Pixel(Pos(Paddle(Giocatore::ROSSO))));
    h.Step();
    for (int passo = 0; passo < 2500 && !t->vinto; ++passo) {
      h.FingerMove(0, Pixel({x(caso), y(caso)}));
      h.RunFor(0.12);
    }
    h.FingerUp(0);
    ASSERT_TRUE(t->vinto) << "red " << t->punteggioRosso << " blue " << t->punteggioBlu << " puck " << Pos(*t->puck).x << "," << Pos(*t->puck).y << " blue paddle " << Pos(Paddle(Giocatore::BLU)).x << "," << Pos(Paddle(Giocatore::BLU)).y << " canTap " << t->canTap;
    ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerHockey>;

class AirHockeyTemplateGuasto : public AirHockeyTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(AirHockeyTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerHockey* k = AvviaGuasto<ControllerHockey>("18_AIRHOCKEY", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerHockey: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, AirHockeyTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoLimits", [](ControllerHockey& k) { k.limitiCampo.clear(); }, "limitiCampo needs 5 markers, found 0"},
        CasoGuasto{"RallyOfZero", [](ControllerHockey& k) { k.collisioniMatchPerDifficoltaMinima = 0; },
                   "collisioniMatchPerDifficoltaMinima must be above 0, found 0"},
        CasoGuasto{"NoPuck", [](ControllerHockey& k) { k.puck = {}; }, "puck is missing"},
        CasoGuasto{"WinningScoreZero", [](ControllerHockey& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0"},
        CasoGuasto{"LimitsOutOfOrder", [](ControllerHockey& k) { std::swap(k.limitiCampo[0], k.limitiCampo[2]); },
                   "limitiCampo must run left < right and bottom < centre < top"},
        CasoGuasto{"CentreLineOffTheMiddle",
                   [](ControllerHockey& k) {
                     engine::Transform& centro = *k.limitiCampo[4];
                     centro.SetLocalPosition(centro.localPosition() + engine::Vector3{0, 1.5f, 0});
                   },
                   "limitiCampo[4] (the centre line) must lie at y = 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

}  // namespace
