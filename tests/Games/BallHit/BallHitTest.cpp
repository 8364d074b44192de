// Ball Hit played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the world's origin at the centre): red's finger is id 0 (on red's half, the
// lower one), blue's id 1. Red's cannon stands at y -5.6, blue's at 5.6, the ball's spot in the
// middle; red's goal is at the bottom, blue's at the top.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "Games/BallHit/BallHitController.h"
#include "Games/BallHit/BallSoftCollider.h"
#include "Games/BallHit/BeachBallHandler.h"
#include "Games/BallHit/BotSense.h"
#include "Games/BallHit/BulletSettings.h"
#include "Games/BallHit/CannonMovementHandler.h"
#include "Games/BallHit/CannonSettings.h"
#include "Games/BallHit/ClearParticleEffectRemains.h"
#include "Games/BallHit/Difficulty.h"
#include "Games/BallHit/DifficultyScriptableObject.h"
#include "Games/BallHit/GoalBehaviour.h"
#include "Games/BallHit/InputValidation.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::BallHit;
using engine::Vector3;
using Stato = StateProbability::StateName;

namespace {

constexpr Giocatore R = Giocatore::ROSSO;
constexpr Giocatore B = Giocatore::BLU;

engine::Vector2 Pixel(Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class BallHitTest : public ShellTest {
 protected:
  BallHitController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("12_BALLHIT", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<BallHitController>() : nullptr;
    return k;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return k->canTap; }, 5); }
  CannonSettings& Cannone(Giocatore g) const { return *(g == R ? k->redCannonSettings : k->cpuPlayer); }
  // A tap of player g's finger on a point of its own half.
  void Tocca(Giocatore g, Vector3 dove) {
    const int id = g == R ? 0 : 1;
    h.FingerDown(id, Pixel(dove));
    h.Step();
    h.FingerUp(id);
    h.Step();
  }
  void Tocca(Giocatore g) { Tocca(g, g == R ? Vector3{2, -3, 0} : Vector3{-2, 3, 0}); }
  // The cannons held at the local angles given (their spinning off).
  void Punta(float rosso, float blu) {
    k->cannonMovementHandler->canRotate = false;
    k->redCannon->transform().SetLocalEulerAngles({0, 0, rosso});
    k->blueCannon->transform().SetLocalEulerAngles({0, 0, blu});
    k->cannonMovementHandler->redShadowDuck->transform().SetLocalEulerAngles({0, 0, rosso});
    k->cannonMovementHandler->blueShadowDuck->transform().SetLocalEulerAngles({0, 0, blu});
  }
  // The bullets of player g in flight.
  std::vector<BulletSettings*> Proiettili(Giocatore g) const {
    std::vector<BulletSettings*> out;
    for (BulletSettings* b : k->gameObject().GetComponentsInChildren<BulletSettings>(false))
      if (b->bulletColor == g && b->gameObject().activeInHierarchy()) out.push_back(b);
    return out;
  }
  // The local angle at which cannon g's barrel points at the ball.
  float AngoloVersoPalla(Giocatore g) const {
    const engine::GameObject& c = g == R ? *k->redCannon : *k->blueCannon;
    const Vector3 d = c.transform().parent()->InverseTransformDirection(k->beachBall->transform().position() -
                                                                       c.transform().position());
    float a = std::atan2(-d.x, d.y) * 180 / 3.14159265f;
    return a < 0 ? a + 360 : a;
  }
  // Player g's finger taps whenever its barrel is within 6 degrees of the ball.
  void MiraETira(Giocatore g) {
    const float scarto = std::fabs(std::remainder(Cannone(g).Angolo() - AngoloVersoPalla(g), 360.0f));
    if (scarto < 6 && Cannone(g).canShoot && Cannone(g).IsCorrectAngle()) Tocca(g);
    else h.Step();
  }
  void Palla(Vector3 p) {
    k->beachBallHandler->beachBallRigidbody->SetPosition({p.x, p.y});
    k->beachBallHandler->beachBallRigidbody->SetVelocity({0, 0});
  }
  // Components of the game still alive anywhere, and tweens left on destroyed objects.
  static int Resti() {
    int n = 0;
    for (engine::GameObject* root : engine::AllRootObjects(true))
      root->VisitTree(true, [&](const engine::GameObject& g) {
        n += g.GetComponent<BallHitController>() || g.GetComponent<CannonSettings>() ||
             g.GetComponent<BulletSettings>() || g.GetComponent<ClearParticleEffectRemains>();
        return true;
      });
    if (PeltoTween::IsCreato())
      for (const auto& tw : PeltoTween::Instance()->listaTween()) n += tw->gameObject.assigned() && !tw->gameObject;
    return n;
  }
  BallHitController* k = nullptr;
};

TEST_F(BallHitTest, BetweenTwoPeopleTheOneWhoHitsTheBallWins) {
  for (Giocatore vincitore : {R, B}) {
    SCOPED_TRACE(vincitore == R ? "red" : "blue");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    k->punteggioPerVincere = 2;
    ASSERT_TRUE(h.RunUntil([&] {
      MiraETira(vincitore);
      return static_cast<bool>(k->vinto);
    }, 90)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), 2);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore == R ? B : R), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == R ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
  }
}

// Each finger fires its own cannon only, whichever half the other finger is on in the same frame.
TEST_F(BallHitTest, RedAndBlueFingersInOneFrameEachFireOnlyTheirOwnCannon) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Palla({4, 0, 0});
  Punta(0, 0);
  h.FingerDown(0, Pixel({-3, -8, 0}));
  h.FingerDown(1, Pixel({3, 8, 0}));
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  h.RunFor(0.1);
  ASSERT_EQ(Proiettili(R).size(), 1u);
  ASSERT_EQ(Proiettili(B).size(), 1u);
  EXPECT_LT(Proiettili(R)[0]->transform().position().y, 0) << "red's bullet leaves red's cannon";
  EXPECT_GT(Proiettili(R)[0]->GetComponent<engine::Rigidbody2D>()->velocity().y, 10) << "towards blue";
  EXPECT_GT(Proiettili(B)[0]->transform().position().y, 0);
  EXPECT_LT(Proiettili(B)[0]->GetComponent<engine::Rigidbody2D>()->velocity().y, -10) << "towards red";
  // Red's finger alone, near the middle line: red's cannon fires, blue's does not.
  h.RunFor(0.6);
  ASSERT_TRUE(Cannone(R).canShoot && Cannone(B).canShoot);
  Punta(0, 0);
  Tocca(R, {4, -1, 0});
  EXPECT_FALSE(Cannone(R).canShoot);
  EXPECT_TRUE(Cannone(B).canShoot);
}

// The firing window is the local angle <= 60 or >= 300 degrees: a tap outside it fires nothing and
// the indicator is hidden; inside it a tap fires and the indicator was shown.
TEST_F(BallHitTest, ATapFiresOnlyInsideTheFiringWindow) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  struct Riga {
    float angolo;
    bool spara;
  };
  for (const Riga& r : {Riga{0, true}, Riga{59, true}, Riga{61, false}, Riga{180, false}, Riga{299, false},
                        Riga{301, true}}) {
    SCOPED_TRACE(r.angolo);
    h.RunFor(0.6);  // any cool-down over
    Punta(r.angolo, 180);
    h.Step();
    EXPECT_EQ(k->redCannonSettings->baseIndicator->activeSelf(), r.spara) << "the indicator";
    const size_t prima = Proiettili(R).size();
    Tocca(R);
    EXPECT_EQ(Proiettili(R).size(), prima + (r.spara ? 1 : 0));
    EXPECT_EQ(Cannone(R).canShoot, !r.spara);
  }
  EXPECT_FALSE(k->blueCannon->GetComponent<CannonSettings>()->baseIndicator->activeSelf()) << "blue's points away";
}

// After a shot the cannon holds still for its re-arm time, then spins again; a tap before its
// cool-down is over fires nothing, one after it fires.
TEST_F(BallHitTest, AShotHoldsTheCannonStillAndCoolsItDown) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  CannonSettings& c = Cannone(R);
  Palla({4, 0, 0});
  Punta(10, 180);
  k->cannonMovementHandler->canRotate = true;
  Tocca(R);
  ASSERT_EQ(Proiettili(R).size(), 1u);
  EXPECT_FALSE(k->redCannon->GetComponent<InputValidation>()->canRotate);
  const float fermo = c.Angolo();
  const float bluPrima = Cannone(B).Angolo();
  h.RunFor(c.timeToReArmCannon * 0.8);
  EXPECT_NEAR(c.Angolo(), fermo, 1e-3f) << "still while re-arming";
  EXPECT_GT(std::fabs(std::remainder(Cannone(B).Angolo() - bluPrima, 360.0f)), 20) << "the other spins on";
  h.RunFor(c.timeToReArmCannon * 0.4);
  EXPECT_TRUE(k->redCannon->GetComponent<InputValidation>()->canRotate);
  h.Step();
  EXPECT_GT(std::fabs(std::remainder(c.Angolo() - fermo, 360.0f)), 0.5f) << "spinning again";
  // Inside the cool-down: still in the window, nothing fires.
  ASSERT_LT(c.timeToReArmCannon + 0.1f, c.cooldownBetweenShots);
  Punta(0, 180);
  Tocca(R);
  EXPECT_EQ(Proiettili(R).size(), 1u);
  EXPECT_FALSE(c.canShoot);
  h.RunFor(c.cooldownBetweenShots);
  EXPECT_TRUE(c.canShoot);
  Punta(0, 180);
  Tocca(R);
  EXPECT_EQ(Proiettili(R).size(), 2u);
}

// The ball in a player's own goal is a point for the other; it shrinks away, comes back to its spot
// after the re-arm time and the cannons are rewound to straight ahead.
TEST_F(BallHitTest, AGoalScoresForTheOtherPlayerAndPutsEverythingBack) {
  struct Riga {
    const char* porta;
    Giocatore marcatore;
  };
  for (const Riga& r : {Riga{"PortaRossa", B}, Riga{"PortaBlu", R}}) {
    SCOPED_TRACE(r.porta);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    engine::Transform* porta = k->transform().Find(r.porta);
    ASSERT_NE(porta, nullptr);
    const Vector3 p = porta->position();
    Palla({p.x, p.y * 0.93f, 0});
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso + k->punteggioBlu > 0; }, 0.5));
    const double gol = engine::Time::time();
    EXPECT_EQ(k->GetPunteggioGiocatore(r.marcatore), 1);
    EXPECT_EQ(k->GetPunteggioGiocatore(r.marcatore == R ? B : R), 0);
    EXPECT_TRUE(k->beachBallHandler->isRestarting());
    EXPECT_FALSE(k->beachBallHandler->beachBallCollider->enabled()) << "no contacts while it shrinks";
    auto finoA = [&](double t) { h.RunUntil([&] { return engine::Time::time() >= gol + t; }, 5); };
    finoA(k->beachBallHandler->timeToScaleDown + 0.05);
    EXPECT_LT(k->beachBall->transform().localScale().x, 0.05f);
    finoA(k->timeToReArmCannon + 0.05);
    EXPECT_FALSE(k->beachBallHandler->isRestarting());
    EXPECT_LT(k->beachBall->transform().position().magnitude(), 0.05f) << "back on its spot";
    EXPECT_TRUE(k->beachBallHandler->beachBallCollider->enabled());
    // The rewind has just ended: both cannons straight ahead, give or take a frame of spin.
    finoA(k->timeToRestartMatch + k->timeToReArmCannon);
    for (Giocatore g : {R, B}) EXPECT_LT(std::fabs(std::remainder(Cannone(g).Angolo(), 360.0f)), 8) << (g == R ? "red" : "blue");
    finoA(k->timeToReArmCannon + k->beachBallHandler->timeToScaleBack + 0.05);
    EXPECT_NEAR(k->beachBall->transform().localScale().x, 0.9f, 1e-3f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// The soft pad is on for a game against the computer on Easy only. There, a red bullet ends on it
// and pushes the ball towards blue's goal; a blue bullet passes it and meets the ball itself.
TEST_F(BallHitTest, TheSoftPadHelpsRedOnlyOnEasyAgainstTheComputer) {
  struct Riga {
    bool cpu;
    Difficolta d;
    bool attivo;
  };
  for (const Riga& r : {Riga{true, Difficolta::Easy, true}, Riga{true, Difficolta::Medium, false},
                        Riga{true, Difficolta::Hard, false}, Riga{false, Difficolta::Easy, false}}) {
    SCOPED_TRACE(std::string(r.cpu ? "computer " : "two people ") + NomeDifficolta(r.d));
    ASSERT_NE(Avvia(r.cpu, r.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    BallSoftCollider* cuscino = k->beachBall->GetComponentInChildren<BallSoftCollider>();
    ASSERT_NE(cuscino, nullptr);
    EXPECT_EQ(cuscino->GetComponent<engine::Collider2D>()->enabled(), r.attivo);
    k->canRoll = false;  // the computer holds its fire
    k->canTap = !r.cpu;
    Punta(0, 0);
    Palla({0, -1.5f, 0});
    Tocca(R);
    ASSERT_EQ(Proiettili(R).size(), 1u);
    BulletSettings* rosso = Proiettili(R)[0];
    float minimo = 1e9f;
    ASSERT_TRUE(h.RunUntil([&] {
      if (Proiettili(R).empty()) return true;
      minimo = std::min(minimo, (rosso->transform().position() - k->beachBall->transform().position()).magnitude());
      return false;
    }, 2));
    const engine::Vector2 v = k->beachBallHandler->beachBallRigidbody->velocity();
    EXPECT_GT(v.y, 0.5f) << "pushed towards blue's goal";
    // On the pad the ball takes the pad's push, (-(up.x), 0.5) x shootForce for a ball weighing 4;
    // on the ball itself the bullet's much harder knock.
    if (r.attivo) {
      EXPECT_NEAR(v.x, 0, 0.05f);
      EXPECT_NEAR(v.y, 0.5f * cuscino->shootForce / 4, 0.1f) << "the pad's push";
      EXPECT_GT(minimo, 1.3f) << "the bullet ended on the pad, short of the ball";
    } else {
      EXPECT_GT(v.y, 3) << "the bullet's own knock";
    }
    if (r.cpu && r.attivo) {
      // Blue's bullet goes through the pad to the ball.
      Palla({0, 2.5f, 0});
      k->canTap = true;
      k->cpuPlayer->BotShootingCall();
      ASSERT_EQ(Proiettili(B).size(), 1u);
      BulletSettings* blu = Proiettili(B)[0];
      minimo = 1e9f;
      ASSERT_TRUE(h.RunUntil([&] {
        if (Proiettili(B).empty()) return true;
        minimo = std::min(minimo, (blu->transform().position() - k->beachBall->transform().position()).magnitude());
        return false;
      }, 2));
      EXPECT_LT(minimo, 1.45f) << "it reached the ball itself";
      EXPECT_LT(k->beachBallHandler->beachBallRigidbody->velocity().y, -0.5f) << "and pushed it towards red";
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// The shot tables: the first row whose bound reaches the value, else the last; a setting without
// a table of its own takes the first.
TEST(BallHitTabelle, GetStateAndGetDifficultyOnASetTable) {
  Difficulty d;
  d.states = {{Stato::Missing, 0.3f}, {Stato::ShootOffAngle, 0.7f}, {Stato::ShootStraight, 0.9f}};
  struct Riga {
    float v;
    Stato atteso;
  };
  for (const Riga& r : {Riga{0, Stato::Missing}, Riga{0.3f, Stato::Missing}, Riga{0.31f, Stato::ShootOffAngle},
                        Riga{0.7f, Stato::ShootOffAngle}, Riga{0.85f, Stato::ShootStraight},
                        Riga{0.95f, Stato::ShootStraight}, Riga{3, Stato::ShootStraight}}) {
    SCOPED_TRACE(r.v);
    EXPECT_EQ(d.GetState(r.v), r.atteso);
  }
  DifficultyScriptableObject t;
  Difficulty facile{Difficolta::Easy, {{Stato::Missing, 1}}};
  Difficulty difficile{Difficolta::Hard, {{Stato::ShootStraight, 1}}};
  t.difficultyList = {facile, difficile};
  EXPECT_EQ(t.GetDifficulty(Difficolta::Hard).states[0].state, Stato::ShootStraight);
  EXPECT_EQ(t.GetDifficulty(Difficolta::Medium).states[0].state, Stato::Missing) << "no Medium table: the first";
  EXPECT_EQ(t.Errore(), "");
  t.difficultyList[1].states.clear();
  EXPECT_EQ(t.Errore(), "difficultyList[1] (Hard) has no states");
}

// The ball's picture turns by the bullet's contact normal: the two rules, which can both apply.
TEST(BallHitGiro, TheContactNormalTurnsThePicture) {
  struct Riga {
    engine::Vector2 n;
    int giro;
  };
  for (const Riga& r : {Riga{{0.5f, -0.8f}, 1}, Riga{{-0.5f, 0.8f}, 1}, Riga{{0.5f, 0.8f}, -1}, Riga{{-0.5f, -0.8f}, -1},
                        Riga{{0, 0.02f}, -1}, Riga{{0.005f, 0.5f}, 0}, Riga{{0.5f, 0.005f}, 1},
                        Riga{{0.5f, 0.01f}, 0}, Riga{{-0.5f, 0.04f}, 0}}) {
    SCOPED_TRACE(std::to_string(r.n.x) + ", " + std::to_string(r.n.y));
    EXPECT_EQ(BeachBallHandler::Giro(r.n), r.giro);
  }
}

// What the computer does follows its setting. Through the game's own table and strength, the shot
// kinds it draws when its barrel meets its marker: a stronger computer takes the straight shot
// more and misses less.
TEST_F(BallHitTest, TheComputersShotKindsFollowItsDifficulty) {
  struct Quote {
    float dritto, mancato;
  };
  std::vector<Quote> quote;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(11);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    BotSense& s = *k->botSense;
    ASSERT_EQ(static_cast<const Difficulty&>(s.currentDifficulty).difficultyCode, d);
    const std::optional<Stato>& tiro = s.rolledState;
    int dritto = 0, mancato = 0;
    const int n = 3000;
    for (int i = 0; i < n; ++i) {
      s.EnemyState();
      ASSERT_TRUE(tiro.has_value());
      dritto += *tiro == Stato::ShootStraight;
      mancato += *tiro == Stato::Missing;
    }
    quote.push_back({dritto / float(n), mancato / float(n)});
    // Any flag that holds the current kind keeps it.
    s.rolledState = Stato::ShootOffAngle;
    s.isMissing = true;
    for (int i = 0; i < 50; ++i) s.EnemyState();
    EXPECT_EQ(*tiro, Stato::ShootOffAngle);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_LT(quote[0].dritto + 0.1f, quote[1].dritto);
  EXPECT_LT(quote[1].dritto + 0.1f, quote[2].dritto);
  EXPECT_GT(quote[0].mancato, quote[1].mancato + 0.1f);
  EXPECT_GT(quote[1].mancato, quote[2].mancato + 0.05f);
  EXPECT_GT(quote[0].mancato, 0.3f) << "Easy misses often";
  EXPECT_GT(quote[2].dritto, 0.6f) << "Hard mostly shoots straight";
}

// The computer's decision: the delay from the decision to the shot by its kind, and a missed kind
// that keeps firing as often as the one-second lock allows. Only against the computer.
TEST_F(BallHitTest, TheComputersDecisionFiresAfterItsDelay) {
  struct Riga {
    bool offAngle, missing;
    std::vector<float> ritardi;  // the possible delays to the shot
  };
  const Riga righe[] = {{false, false, {0.05f}}, {true, false, {0.1f, 0.19f}}, {true, true, {0.34f, 0.9f}}};
  engine::Random::InitState(4);
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->botSense->SetEnabled(false);  // the test takes the decisions
  Palla({4, 0, 0});
  for (const Riga& r : righe) {
    SCOPED_TRACE(std::to_string(r.offAngle) + " " + std::to_string(r.missing));
    for (int prova = 0; prova < 6; ++prova) {
      h.RunFor(1.1);
      Punta(0, 0);
      ASSERT_TRUE(k->canRoll);
      ASSERT_TRUE(k->cpuPlayer->canShoot);
      const double t0 = engine::Time::time();
      k->cpuConfig(r.offAngle, r.missing);
      EXPECT_FALSE(k->canRoll);
      ASSERT_TRUE(h.RunUntil([&] { return !k->cpuPlayer->canShoot; }, 2));
      const double dt = engine::Time::time() - t0;
      const bool noto = std::any_of(r.ritardi.begin(), r.ritardi.end(), [&](float x) { return std::fabs(dt - x) < 0.03; });
      EXPECT_TRUE(noto) << dt;
    }
  }
  // A decision while locked does nothing: one shot for two decisions.
  h.RunFor(1.1);
  Punta(0, 0);
  k->cpuConfig(false, false);
  ASSERT_TRUE(h.RunUntil([&] { return !k->cpuPlayer->canShoot; }, 0.5));
  ASSERT_TRUE(h.RunUntil([&] { return k->cpuPlayer->canShoot; }, 1));
  k->cpuConfig(false, false);
  h.RunFor(0.3);
  EXPECT_TRUE(k->cpuPlayer->canShoot) << "locked: no second shot";
  // A missed kind drawn: the computer keeps firing as the lock allows, wherever it points.
  k->botSense->SetEnabled(true);
  k->botSense->rolledState = Stato::Missing;
  k->botSense->isMissing = true;
  k->cannonMovementHandler->canRotate = true;
  Palla({0, 0, 0});
  int colpi = 0;
  bool pronto = k->cpuPlayer->canShoot;
  h.RunUntil([&] {
    colpi += pronto && !k->cpuPlayer->canShoot;
    pronto = k->cpuPlayer->canShoot;
    return false;
  }, 6);
  EXPECT_GE(colpi, 3);
  EXPECT_LE(colpi, 8);
}

TEST_F(BallHitTest, NoComputerShotsBetweenTwoPeople) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->botSense->rolledState = Stato::Missing;
  k->botSense->isMissing = true;
  h.RunFor(4);
  EXPECT_TRUE(Proiettili(B).empty());
  EXPECT_TRUE(Proiettili(R).empty());
}

TEST_F(BallHitTest, ASecondControllerIsRefused) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  engine::GameObject* altro = engine::Instantiate(k->gameObject());
  ASSERT_NE(altro, nullptr);
  EXPECT_TRUE(h.HasLog(engine::LogType::Exception, "Only one instance allowed!")) << Registro();
  EXPECT_EQ(BallHitController::Instance(), k);
  engine::DestroyImmediate(altro);
  EXPECT_EQ(BallHitController::Instance(), k);
}

// The win slows the game to 0.8 and stops the computer; the close brings time back to 1.
TEST_F(BallHitTest, TheWinSlowsTimeUntilTheClose) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  k->punteggioRosso = k->punteggioPerVincere - 1;
  Palla({0, 8.8f, 0});
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->vinto); }, 1));
  h.Step(2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.8f);
  EXPECT_FALSE(k->cpuPlayer->canShoot);
  EXPECT_FALSE(k->redCannonSettings->baseIndicator->activeSelf());
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// Red taps at random points of its half three times a second; the computer plays its game. Every
// difficulty ends, the log stays clean and the closed game leaves nothing behind.
TEST_F(BallHitTest, EveryDifficultyAgainstTheComputerPlaysToAnEndAndClosesClean) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(3 + static_cast<unsigned>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    std::mt19937 caso(static_cast<unsigned>(d) + 5);
    std::uniform_real_distribution<float> x(-5, 5), y(-9, -1);
    ASSERT_TRUE(h.RunUntil([&] {
      Tocca(R, {x(caso), y(caso), 0});
      h.RunFor(0.3);
      return static_cast<bool>(k->vinto);
    }, 300)) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 10) && AttendiMenu()) << Registro();
    h.Step(2);
    EXPECT_EQ(Resti(), 0) << "the closed game leaves nothing behind";
    EXPECT_EQ(BallHitController::Instance(), nullptr);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<BallHitController>;

class BallHitTemplateGuasto : public BallHitTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(BallHitTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  BallHitController* g = AvviaGuasto<BallHitController>("12_BALLHIT", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("BallHitController: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BallHitTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoTargetScore", [](BallHitController& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be at least 1, found 0"},
        CasoGuasto{"NoShotTables", [](BallHitController& k) { k.botSense->difficultyScriptableObject->difficultyList.clear(); },
                   "difficultyList is empty"},
        CasoGuasto{"ATableWithoutRows",
                   [](BallHitController& k) { k.botSense->difficultyScriptableObject->difficultyList[2].states.clear(); },
                   "difficultyList[2] (Hard) has no states"},
        CasoGuasto{"NoBlueCannon", [](BallHitController& k) { k.cpuPlayer = {}; }, "cpuPlayer is missing"},
        CasoGuasto{"TwoRedCannons", [](BallHitController& k) { k.cpuPlayer->player = Giocatore::ROSSO; },
                   "cpuPlayer belongs to the other player"},
        CasoGuasto{"NoBulletTemplate", [](BallHitController& k) { k.redCannonSettings->bulletPrefab = {}; },
                   "redCannonSettings.bulletPrefab needs a bullet (BulletSettings)"},
        CasoGuasto{"AWindowUpsideDown", [](BallHitController& k) { k.redCannonSettings->shootThreshold = {300, 60}; },
                   "redCannonSettings.shootThreshold needs 0 <= x < y <= 360"},
        CasoGuasto{"NoRay", [](BallHitController& k) { k.botSense->validatorObject = {}; },
                   "botSense needs its three ray markers"},
        CasoGuasto{"NoBall", [](BallHitController& k) { k.beachBall = {}; }, "beachBall is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(BallHitTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr);
  ASSERT_TRUE(AttendiInizio());
  h.RunFor(1.2);  // the countdown's last picture gone
  // Both cannons fire at the ball.
  Punta(AngoloVersoPalla(R) + 15, AngoloVersoPalla(B) - 20);
  Tocca(R);
  Tocca(B);
  h.RunFor(0.15);
  const char* dove = std::getenv("BALLHIT_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/ballhit.png";
  engine::RenderSystem::RequestFrame();
  h.Step();
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  const auto sabbia = [](engine::Color32 c) { return c.r > 220 && c.g > 190 && c.b > 130 && c.b < 190; };
  const auto muro = [](engine::Color32 c) { return c.r > 240 && c.g > 240 && c.b > 240; };
  // Each cannon's barrel in its colour, a little way along it.
  for (Giocatore g : {R, B}) {
    const engine::Transform& t = (g == R ? k->redCannon : k->blueCannon)->transform();
    EXPECT_GT(QuotaIntorno(px, t.TransformPoint({0, 0.6f, 0}), 0.1f, g == R ? Rosso : Blu, cam), 0.8f)
        << (g == R ? "red's" : "blue's") << " barrel";
  }
  EXPECT_GT(QuotaIntorno(px, {-3, 3, 0}, 0.6f, sabbia, cam), 0.9f) << "the sand";
  EXPECT_GT(QuotaIntorno(px, {-4.85f, -3, 0}, 0.06f, muro, cam), 0.8f) << "the board wall on the left";
  engine::RenderSystem::Shutdown();
}

}  // namespace
