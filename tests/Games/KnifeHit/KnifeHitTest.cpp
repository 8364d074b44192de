// The knife-throwing duel played through its real template by scripted fingers on the 720 x 1280
// screen: red's finger (id 0) taps the lower half, blue's (id 1) the upper half. The log sits at
// the world's origin; red's knives land at its bottom (-90 degrees), blue's at its top (+90).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "Games/KnifeHit/Knife.h"
#include "Games/KnifeHit/KnifeHitBot.h"
#include "Games/KnifeHit/KnifeHitCollider.h"
#include "Games/KnifeHit/KnifeHitController.h"
#include "Games/KnifeHit/Trunk.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::KnifeHit;

namespace {

constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

float Delta(float a, float b) {
  float d = std::fmod(a - b, 360.0f);
  if (d <= -180) d += 360;
  if (d > 180) d -= 360;
  return d;
}

class KnifeHitTest : public ShellTest {
 protected:
  KnifeHitController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("37_KNIFEHIT", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<KnifeHitController>() : nullptr;
  }
  bool InGioco(KnifeHitController& k) {
    return h.RunUntil([&] { return k.inizializzato && k.canTap && k.redCanThrow && k.blueCanThrow; }, 6);
  }
  static bool PuoLanciare(const KnifeHitController& k, Giocatore g) {
    return g == Giocatore::ROSSO ? k.redCanThrow && k.redThrows > 0 : k.blueCanThrow && k.blueThrows > 0;
  }
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  // The angle about the log's centre of every solid knife in it (stuck and pre-placed).
  static std::vector<float> Ostacoli() {
    std::vector<float> out;
    Trunk* t = Trunk::instance;
    if (!t || !t->knifeParent) return out;
    const engine::Vector3 o = t->transform().position();
    for (engine::Transform* figlio : t->knifeParent->children()) {
      if (!figlio->gameObject().activeInHierarchy()) continue;
      auto* box = figlio->gameObject().GetComponent<engine::BoxCollider2D>();
      if (!box || box->isTrigger || !box->enabled()) continue;
      const engine::Vector3 p = figlio->position() - o;
      out.push_back(std::atan2(p.y, p.x) * 57.2957795f);
    }
    return out;
  }
  // The smallest distance in degrees between an obstacle and g's landing place over the next
  // `secondi` seconds, at the log's present speed.
  static float Margine(const KnifeHitController& k, Giocatore g, float da, float a) {
    const float arrivo = g == Giocatore::ROSSO ? -90.0f : 90.0f;
    float minimo = 360;
    for (float o : Ostacoli())
      for (float t = da; t <= a; t += 0.01f)
        minimo = std::min(minimo, std::fabs(Delta(o + k.currentRotator.speed * t, arrivo)));
    return minimo;
  }
  // A good thrower throws when its landing place stays clear; a bad one when a knife will sit on it.
  bool Lancia(KnifeHitController& k, Giocatore g, bool bravo) {
    if (!PuoLanciare(k, g)) return false;
    const bool si = bravo ? Margine(k, g, 0, k.flyTime + 0.1f) > 18 : Margine(k, g, k.flyTime, k.flyTime + 0.04f) < 3;
    if (si) Tocca(g);
    return si;
  }
  // Plays until the game is won.
  bool Gioca(KnifeHitController& k, bool rossoBravo, bool bluBravo, bool bluUmano = true, double secondi = 300) {
    return h.RunUntil([&] {
      if (k.vinto) return true;
      if (!k.inizializzato || !k.canTap) return false;
      Lancia(k, Giocatore::ROSSO, rossoBravo);
      if (bluUmano) Lancia(k, Giocatore::BLU, bluBravo);
      return k.vinto;
    }, secondi);
  }
};

TEST_F(KnifeHitTest, BetweenTwoPeopleTheCarefulThrowerWins) {
  struct Caso {
    bool rossoBravo, bluBravo;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{true, false, Models::GameFinishedState::RED_WIN},
                           Caso{false, true, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.rossoBravo ? "red is careful" : "blue is careful");
    KnifeHitController* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_EQ(KnifeHitController::instance, k);
    ASSERT_TRUE(Gioca(*k, caso.rossoBravo, caso.bluBravo)) << Registro();
    EXPECT_EQ(caso.rossoBravo ? k->punteggioRosso : k->punteggioBlu, k->punteggioPerVincere);
    EXPECT_EQ(caso.rossoBravo ? k->punteggioBlu : k->punteggioRosso, 0) << "every careless knife bounced";
    EXPECT_GE(k->round, 2) << "ten points need three rounds of four knives";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_EQ(KnifeHitController::instance, nullptr);
    EXPECT_EQ(Trunk::instance, nullptr);
    EXPECT_TRUE(Knife::knifeList.empty());
    EXPECT_TRUE(engine::FindObjectsOfType<Knife>(true).empty()) << "no knife outlives the game";
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(KnifeHitTest, AKnifeThatGrazesAnotherIsAMissThoughItReachesTheRim) {
  KnifeHitController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Trunk* t = Trunk::instance;
  ASSERT_NE(t, nullptr);
  // The log at rest, with one pre-placed knife at a set angle from red's landing place.
  t->StopCoroutine(t->rotateRoutine);
  k->currentRotator.speed = 0;
  k->SetupDefaultKnives({0});
  struct Caso {
    float gradi;
    bool colpito;
  };
  int slot = 0;
  for (const Caso& caso : {Caso{0, false}, Caso{-8, false}, Caso{8, false}, Caso{25, true}}) {
    SCOPED_TRACE(caso.gradi);
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->redCanThrow); }, 2));
    const engine::Vector3 p = k->defaultKnives[0]->transform().position();
    const float ora = std::atan2(p.y, p.x) * 57.2957795f;
    t->transform().Rotate(engine::Vector3{0, 0, Delta(-90 + caso.gradi, ora)});
    engine::Ref<engine::GameObject> coltello = k->redKnifeInstance;
    const int punti = k->redScore;
    Tocca(Giocatore::ROSSO);
    Knife* knife = coltello->GetComponent<Knife>();
    // Judged after the flight: a bounced knife has been carried all the way to the rim.
    ASSERT_TRUE(h.RunUntil([&] { return k->redIndex > slot; }, 1));
    EXPECT_EQ(knife->alreadyCollided, !caso.colpito);
    EXPECT_EQ(k->redScore, punti + (caso.colpito ? 1 : 0));
    EXPECT_EQ(k->missReds[slot]->activeSelf(), !caso.colpito);
    EXPECT_EQ(k->acceptReds[slot]->activeSelf(), caso.colpito);
    EXPECT_FALSE(k->redDots[slot]->activeSelf());
    if (!caso.colpito) {
      EXPECT_LT((coltello->transform().position() - k->redKnifeDestinyPoint->position()).magnitude(), 0.3f)
          << "the bounce starts from the rim";
      EXPECT_FALSE(knife->boxCollider->enabled());
      h.RunFor(1);
      EXPECT_GT((coltello->transform().position() - k->redKnifeDestinyPoint->position()).magnitude(), 1)
          << "and flies off";
    } else {
      EXPECT_EQ(&coltello->transform().parent()->gameObject(), &t->knifeParent->gameObject());
      EXPECT_FALSE(knife->boxCollider->isTrigger) << "a stuck knife is solid";
    }
    ++slot;
  }
}

TEST_F(KnifeHitTest, RedAndBlueThrowingInTheSameFrameEachHitTheirOwnSide) {
  KnifeHitController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Trunk::instance->StopCoroutine(Trunk::instance->rotateRoutine);
  k->currentRotator.speed = 0;
  k->SetupDefaultKnives({});
  engine::Ref<engine::GameObject> rosso = k->redKnifeInstance, blu = k->blueKnifeInstance;
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  EXPECT_EQ(k->redThrows, k->throwCount - 1);
  EXPECT_EQ(k->blueThrows, k->throwCount - 1);
  h.FingerUp(0);
  h.FingerUp(1);
  ASSERT_TRUE(h.RunUntil([&] { return k->redScore == 1 && k->blueScore == 1; }, 1));
  EXPECT_LT((rosso->transform().position() - k->redKnifeDestinyPoint->position()).magnitude(), 1e-3f);
  EXPECT_LT((blu->transform().position() - k->blueKnifeDestinyPoint->position()).magnitude(), 1e-3f);
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 1);
  // A tap while the next knife slides in is lost, not kept for later.
  ASSERT_FALSE(k->redCanThrow);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->redCanThrow); }, 1));
  h.RunFor(0.3);
  EXPECT_EQ(k->redThrows, k->throwCount - 1);
  EXPECT_TRUE(k->redCanThrow);
}

TEST_F(KnifeHitTest, AgainstTheComputerTheWholeScreenThrowsRed) {
  KnifeHitController* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  const int blu = k->blueThrows;
  Tocca(Giocatore::BLU);  // a tap in the upper half
  EXPECT_EQ(k->redThrows, k->throwCount - 1);
  EXPECT_EQ(k->blueThrows, blu);
}

TEST_F(KnifeHitTest, ARoundEndsOneSecondAfterItsLastThrowAndTheLogIsSwapped) {
  KnifeHitController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  Trunk* t = Trunk::instance;
  // Both throw all their knives, blue's last one after red's.
  double ultimo = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    if (Lancia(*k, Giocatore::ROSSO, true)) ultimo = engine::Time::time();
    if (k->redThrows == 0 && Lancia(*k, Giocatore::BLU, true)) ultimo = engine::Time::time();
    return k->redThrows == 0 && k->blueThrows == 0;
  }, 60));
  // Taps after the last knife of the round do nothing.
  Tocca(Giocatore::ROSSO);
  EXPECT_EQ(k->redThrows, 0);
  EXPECT_TRUE(k->inizializzato);
  ASSERT_TRUE(h.RunUntil([&] { return !k->inizializzato; }, 2));
  EXPECT_NEAR(engine::Time::time() - ultimo, 1, 0.1) << "counted from the throw, not the landing";
  EXPECT_EQ(k->round, 1);
  EXPECT_EQ(k->redThrows, k->throwCount);
  // The incoming log carries the new pattern; after the swap the log in play has it.
  std::vector<bool> attesi;
  for (const auto& p : k->placeholderKnives) attesi.push_back(p->activeSelf());
  EXPECT_FALSE(t->nextWood->activeSelf()) << "the incoming log shows only once the old one slows to rest";
  ASSERT_TRUE(h.RunUntil([&] { return t->nextWood->activeSelf(); }, 3)) << "the incoming log slides in";
  ASSERT_TRUE(h.RunUntil([&] { return k->inizializzato && k->canTap; }, 6));
  for (size_t i = 0; i < attesi.size(); ++i) EXPECT_EQ(k->defaultKnives[i]->activeSelf(), attesi[i]) << i;
  EXPECT_FALSE(t->nextWood->activeSelf());
  EXPECT_LT((t->wood->transform().position() - t->transform().position()).magnitude(), 1e-4f);
  EXPECT_TRUE(t->knifeParent->children().size() == k->defaultKnives.size()) << "the stuck knives went with the old log";
  for (size_t i = 0; i < static_cast<size_t>(k->throwCount); ++i) {
    EXPECT_TRUE(k->redDots[i]->activeSelf());
    EXPECT_FALSE(k->acceptReds[i]->activeSelf());
    EXPECT_FALSE(k->missBlues[i]->activeSelf());
  }
  EXPECT_EQ(k->redIndex, 0);
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, k->redScore + k->blueScore) << "points carry over";
  ASSERT_TRUE(h.RunUntil([&] { return k->redCanThrow && k->blueCanThrow; }, 2));
}

TEST_F(KnifeHitTest, TheWinningKnifeEndsTheGameWithoutASwap) {
  KnifeHitController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  k->punteggioPerVincere = k->throwCount;
  // Blue throws all its knives into others, then red sticks all of its own, the last one winning.
  ASSERT_TRUE(h.RunUntil([&] {
    if (k->blueThrows > 0) Lancia(*k, Giocatore::BLU, false);
    else Lancia(*k, Giocatore::ROSSO, true);
    return static_cast<bool>(k->vinto);
  }, 60)) << Registro();
  EXPECT_EQ(k->redThrows, 0);
  EXPECT_EQ(k->redScore, k->throwCount);
  EXPECT_EQ(k->blueScore, 0);
  h.RunFor(1.5);
  EXPECT_EQ(k->round, 0) << "no swap after the winning knife";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
}

TEST(KnifeHitRotator, RampsHoldsAndCyclesAndSlowsToRest) {
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  engine::GameObject* g = engine::GameObject::Create("Ceppo");
  auto& t = g->AddComponent<KnifeHitCollider>();  // any component runs the routine
  Rotator r;
  r.transitionDuration = 0.5f;
  r.rotator = {{120, 1}, {-60, 0.5f}};
  t.StartCoroutine(r.RotateRoutine(&g->transform()));
  h.RunFor(0.25);
  EXPECT_NEAR(r.speed, 60, 5) << "half way up the first ramp";
  h.RunFor(0.5);
  EXPECT_EQ(r.speed, 120) << "held";
  h.RunFor(1.45);
  EXPECT_NEAR(r.speed, -60, 5) << "the second step, reached through its ramp";
  h.RunFor(0.6);
  EXPECT_GT(r.speed, 0) << "back to the first step";
  // A positive speed turns the log counter-clockwise.
  const float prima = g->transform().eulerAngles().z;
  h.Step();
  EXPECT_NEAR(Delta(g->transform().eulerAngles().z, prima), r.speed / 60, 0.5f);

  // One step: ramps once, then holds for ever.
  engine::GameObject* g2 = engine::GameObject::Create("Ceppo2");
  auto& t2 = g2->AddComponent<KnifeHitCollider>();
  Rotator uno;
  uno.transitionDuration = 0.4f;
  uno.rotator = {{200, 0.3f}};
  t2.StartCoroutine(uno.RotateRoutine(&g2->transform()));
  for (int i = 0; i < 10; ++i) {
    h.RunFor(0.5);
    EXPECT_EQ(uno.speed, 200);
  }
  // Slowing down: from the current speed to rest over the ramp's length, then it ends.
  t2.StopAllCoroutines();
  bool fine = false;
  struct Attesa {
    static engine::Routine Corri(Rotator* r, engine::Transform* o, bool* fine) {
      co_await r->EndRotationRoutine(o);
      *fine = true;
    }
  };
  t2.StartCoroutine(Attesa::Corri(&uno, &g2->transform(), &fine));
  h.RunFor(0.2);
  EXPECT_NEAR(uno.speed, 100, 10);
  h.RunFor(0.25);
  EXPECT_TRUE(fine);
  EXPECT_LT(uno.speed, 10);
}

TEST(KnifeHitBotDelay, GrowsFromOneHundredToTwoHundredDegreesASecond) {
  KnifeHitBot b;
  b.delayAtSpeed100 = 0.3f;
  b.delayAtSpeed260 = 0.1f;
  struct Caso {
    float velocita, ritardo;
  };
  for (const Caso& caso : {Caso{0, 0.3f}, Caso{100, 0.3f}, Caso{150, 0.2f}, Caso{-150, 0.2f}, Caso{200, 0.1f},
                           Caso{260, 0.1f}, Caso{-400, 0.1f}}) {
    SCOPED_TRACE(caso.velocita);
    EXPECT_NEAR(b.Delay(caso.velocita), caso.ritardo, 1e-6f);
  }
}

TEST_F(KnifeHitTest, TheComputerWaitsForItsSensorAndGivesUpAfterThreeSeconds) {
  KnifeHitController* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  KnifeHitBot* b = k->bot.get();
  ASSERT_NE(b, nullptr);
  Trunk* t = Trunk::instance;
  t->StopCoroutine(t->rotateRoutine);
  k->SetupDefaultKnives({});
  k->difficoltaCalcolata = 1;
  k->currentRotator.speed = 150;
  // The right sensor stays busy: nothing is thrown for 3 s, then at once.
  b->right->isColliding = true;
  b->right->triggerCount = 1;
  b->StartRound();
  const int blu = k->blueThrows;
  h.RunFor(3.3);  // half a second before it starts watching, then three
  EXPECT_EQ(k->blueThrows, blu);
  ASSERT_TRUE(h.RunUntil([&] { return k->blueThrows < blu; }, 0.5));
  EXPECT_FALSE(b->canThrow) << "given up: thrown without arming";
  // Turning the other way the left sensor is watched: free, so it arms and throws after its delay.
  k->currentRotator.speed = -150;
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b->canThrow); }, 1));
  h.Step();
  EXPECT_NEAR(b->totalTime, 0.5f * (b->delayAtSpeed100 + b->delayAtSpeed260), 1e-5f);
  // An armed throw waits while input is off.
  const int ora = k->blueThrows;
  k->canTap = false;
  h.RunFor(1);
  EXPECT_EQ(k->blueThrows, ora);
  EXPECT_TRUE(b->canThrow);
  k->canTap = true;
  ASSERT_TRUE(h.RunUntil([&] { return k->blueThrows < ora; }, 0.5));
}

// How often the computer throws in the free window follows its setting: with the log held at 150
// degrees a second and both sensors free, the real thrower at each difficulty arms at once with
// the chance of its strength (the middle of the setting's range at 0 - 0: 0.25, 0.625, 0.875) and
// otherwise 0.5 to 1.2 s late. Input stays off, so nothing is thrown; each armed throw is taken
// back as a throw would, and the thrower starts its next wait.
TEST_F(KnifeHitTest, HowOftenTheComputerThrowsInTheFreeWindowFollowsItsDifficulty) {
  const std::pair<Difficolta, double> righe[] = {{Difficolta::Easy, 0.25}, {Difficolta::Medium, 0.625}, {Difficolta::Hard, 0.875}};
  constexpr int kLanci = 60;
  for (const auto& [d, atteso] : righe) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(47);
    KnifeHitController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k));
    KnifeHitBot* b = k->bot.get();
    ASSERT_NE(b, nullptr);
    Trunk::instance->StopCoroutine(Trunk::instance->rotateRoutine);
    k->SetupDefaultKnives({});
    k->currentRotator.speed = 150;
    k->canTap = false;
    for (KnifeHitCollider* sensore : {b->left.get(), b->right.get()}) {
      sensore->isColliding = false;
      sensore->triggerCount = 0;
    }
    b->StartRound();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b->canThrow); }, 2));
    int subito = 0, tardi = 0;
    for (int i = 0; i < kLanci; ++i) {
      b->canThrow = false;
      const double inizio = engine::Time::time();
      ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b->canThrow); }, 2));
      const double attesa = engine::Time::time() - inizio;
      if (attesa < 0.1) ++subito;
      else if (attesa > 0.45 && attesa < 1.25) ++tardi;
    }
    EXPECT_EQ(subito + tardi, kLanci) << "at once or 0.5 to 1.2 s late";
    EXPECT_NEAR(static_cast<double>(subito) / kLanci, atteso, 0.13);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(KnifeHitTest, EveryDifficultyPlaysToAnEnd) {
  engine::Random::InitState(11);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    KnifeHitController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    const Rotator& atteso = d == Difficolta::Easy ? k->easyRotation : d == Difficolta::Medium ? k->mediumRotation : k->hardRotation;
    EXPECT_EQ(k->currentRotator.rotator.size(), atteso.rotator.size());
    // Red taps at random moments.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      if (engine::Random::Range(0, 25) == 0) Tocca(Giocatore::ROSSO);
      return static_cast<bool>(k->vinto);
    }, 400)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<KnifeHitController>;

class KnifeHitTemplateTest : public KnifeHitTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(KnifeHitTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  KnifeHitController* k = AvviaGuasto<KnifeHitController>("37_KNIFEHIT", caso.guasta);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(KnifeHitController::instance, nullptr);
  VerificaRifiuto(std::string("KnifeHitController: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Campi, KnifeHitTemplateTest,
    ::testing::Values(
        CasoGuasto{"NoHardProgram", [](KnifeHitController& k) { k.hardRotation.rotator.clear(); },
                   "hardRotation.rotator is empty"},
        CasoGuasto{"NoStepLasts",
                   [](KnifeHitController& k) {
                     k.easyRotation.transitionDuration = 0;
                     for (auto& s : k.easyRotation.rotator) s.duration = 0;
                   },
                   "easyRotation.rotator needs a step with a positive duration"},
        CasoGuasto{"ASlotBeyondTheLog", [](KnifeHitController& k) { k.knivesPVP.rounds[2] = "19"; },
                   "knivesPVP.rounds[2] \"19\" names slot '9', but the log has 8 slots"},
        CasoGuasto{"ASlotThatIsNoDigit", [](KnifeHitController& k) { k.knivesEasy.firstRound = "0a"; },
                   "knivesEasy.firstRound \"0a\" names slot 'a'"},
        CasoGuasto{"NoMediumRounds", [](KnifeHitController& k) { k.knivesMedium.rounds.clear(); },
                   "knivesMedium.rounds is empty"},
        CasoGuasto{"FiveKnives", [](KnifeHitController& k) { k.throwCount = 5; },
                   "throwCount 5 needs 1 to 4 (one marker each)"},
        CasoGuasto{"AMissingMissMarker", [](KnifeHitController& k) { k.missBlues.pop_back(); },
                   "missBlues has 3 markers, redDots 4"},
        CasoGuasto{"AMissingSlot", [](KnifeHitController& k) { k.placeholderKnives.pop_back(); },
                   "placeholderKnives has 7 slots, defaultKnives 8"},
        CasoGuasto{"NoFlight", [](KnifeHitController& k) { k.flyTime = 0; },
                   "flyTime must be above 0"},
        CasoGuasto{"NoRedKnife", [](KnifeHitController& k) { k.redKnife = {}; },
                   "redKnife is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(KnifeHitTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  KnifeHitController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  // Two knives each stuck, then red throws into a knife and blue's next one is in flight.
  int lanci = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    if (lanci < 4 && (Lancia(*k, Giocatore::ROSSO, true) || Lancia(*k, Giocatore::BLU, true))) ++lanci;
    return lanci >= 4 && k->redScore + k->blueScore >= 4 && k->redCanThrow && k->blueCanThrow;
  }, 30));
  ASSERT_TRUE(h.RunUntil([&] { return Lancia(*k, Giocatore::ROSSO, false); }, 10));
  h.RunFor(0.25);
  Tocca(Giocatore::BLU);
  h.RunFor(0.02);
  const char* dove = std::getenv("KNIFEHIT_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/knifehit.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // The log's wooden face at its centre, and every knife stuck in it with its thrower's handle.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  const auto legno = [](engine::Color32 c) { return c.r > c.b + 60 && c.g > c.b + 30; };
  Trunk* t = Trunk::instance;
  EXPECT_GT(QuotaIntorno(px, t->transform().position(), 1.2f, legno, cam), 0.7f) << "the log";
  int piantati = 0;
  for (engine::Transform* figlio : t->knifeParent->children()) {
    const Knife* coltello = figlio->gameObject().GetComponent<Knife>();
    engine::Transform* manico = figlio->Find("Manico");
    if (!coltello || !manico || !figlio->gameObject().activeInHierarchy()) continue;
    ++piantati;
    const bool rosso = coltello->color == Giocatore::ROSSO;
    EXPECT_GT(QuotaIntorno(px, manico->position(), 0.12f, rosso ? Rosso : Blu, cam), 0.5f) << figlio->gameObject().name;
  }
  EXPECT_GE(piantati, 4);
  engine::RenderSystem::Shutdown();
}

}  // namespace
