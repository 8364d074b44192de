// Mirrored jumping birds played through the real template by scripted fingers on the 720 x 1280
// screen (64 pixels a world unit, the world's origin at the centre): red's finger is id 0 in the
// lower half, blue's id 1 in the upper half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/HappyBirds/HappyBirdsController.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::HappyBirds::Bird;
using Quorvane::Vessaros::HappyBirds::HappyBirdsController;
using Quorvane::Vessaros::HappyBirds::SpikeController;

namespace {

constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class HappyBirdsTest : public ShellTest {
 protected:
  HappyBirdsController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("28_HAPPYBIRDS", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<HappyBirdsController>() : nullptr;
  }
  // Runs to the end of a countdown.
  bool Pronto(HappyBirdsController& k) { return h.RunUntil([&] { return k.canTap; }, 5); }
  static engine::Vector2 Velocita(const Bird& b) { return b.rigidbody2d->velocity(); }
  // Keeps the birds of the players in `bravi` flying round the middle of their half (a tap when
  // the bird sinks past it towards its floor); the others never tap. Runs until the game is won.
  bool Gioca(HappyBirdsController& k, bool bravoRosso, bool bravoBlu, double secondi = 200) {
    return h.RunUntil([&] {
      if (k.vinto) return true;
      if (!k.canTap) return false;
      const Bird& r = *k.redBird;
      const Bird& b = *k.blueBird;
      if (bravoRosso && r.GetPosition().y < -4.6f && Velocita(r).y < 0) h.Tap(0, kDitoRosso);
      if (bravoBlu && b.GetPosition().y > 4.6f && Velocita(b).y > 0) h.Tap(1, kDitoBlu);
      return k.vinto;
    }, secondi);
  }
  // Both birds hang where they are and nothing can kill them: for tests of the flight and the aim.
  static void Immortali(HappyBirdsController& k) {
    for (Bird* b : {k.redBird.get(), k.blueBird.get()}) {
      b->rigidbody2d->constraints = engine::RigidbodyConstraints2D::FreezeAll;
      b->GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
    }
  }
  // How many of the sound channels play `clip` now.
  static int CanaliCon(const ClipAudio& clip) {
    int n = 0;
    for (const auto& canale : AudioManager::Instance()->canali)
      if (canale && canale->clip == clip && canale->isPlaying()) ++n;
    return n;
  }
};

TEST_F(HappyBirdsTest, BetweenTwoPeopleTheOneWhoKeepsFlyingWins) {
  struct Caso {
    bool rosso, blu;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{true, false, Models::GameFinishedState::RED_WIN},
                           Caso{false, true, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.rosso ? "red flies" : "blue flies");
    HappyBirdsController* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Gioca(*k, caso.rosso, caso.blu)) << Registro();
    EXPECT_EQ(caso.rosso ? k->punteggioRosso : k->punteggioBlu, k->punteggioPerVincere);
    EXPECT_EQ(caso.rosso ? k->punteggioBlu : k->punteggioRosso, 0) << "the flyer never died first";
    EXPECT_EQ(k->currSpeed, 0) << "the last point stops the flight";
    h.RunFor(0.5);
    EXPECT_FALSE(c->cooldown->isPlaying) << "no countdown after the winning point";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Bird>(true).empty()) << "no bird outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<SpikeController>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(HappyBirdsTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  engine::Random::InitState(11);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    HappyBirdsController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_TRUE(k->blueBird->bot);
    EXPECT_FALSE(k->redBird->bot);
    // Red taps at random; blue's touches do nothing against the computer.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      if (engine::Random::Range(0, 14) == 0) h.Tap(0, {engine::Random::Range(40.0f, 680.0f), engine::Random::Range(80.0f, 620.0f)});
      return k->vinto;
    }, 300)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(HappyBirdsTest, TwoRedFingersInOneFrameGiveOneJumpAndTwoSounds) {
  HappyBirdsController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(0.3);
  Bird& r = *k->redBird;
  Bird& b = *k->blueBird;
  const float bluPrima = Velocita(b).y;
  for (const auto& canale : AudioManager::Instance()->canali) canale->Stop();
  h.FingerDown(0, {200, 200});
  h.FingerDown(1, {500, 500});
  h.Step();
  EXPECT_TRUE(r.jumping) << "one request, applied at the next physics step";
  EXPECT_FALSE(b.jumping) << "both fingers were in the lower half";
  EXPECT_EQ(CanaliCon(k->jumpSound), 2) << "a sound for each finger";
  EXPECT_TRUE(r.jumpingBird->activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return !r.jumping; }, 0.2));
  EXPECT_NEAR(Velocita(r).y, k->jumpForce, 0.5f) << "one jump, the same height as any other";
  EXPECT_NE(Velocita(b).y, -k->jumpForce) << bluPrima;
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  // 0.1 s later the gliding picture is back.
  h.RunFor(0.12);
  EXPECT_TRUE(r.normalBird->activeSelf());
  EXPECT_FALSE(r.jumpingBird->activeSelf());
}

TEST_F(HappyBirdsTest, EachHalfJumpsItsOwnBirdAndTheMiddleRowIsBlue) {
  HappyBirdsController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(0.3);
  Bird& r = *k->redBird;
  Bird& b = *k->blueBird;
  // Red's and blue's fingers down in the same frame: each bird jumps, red up and blue down.
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  EXPECT_TRUE(r.jumping);
  EXPECT_TRUE(b.jumping);
  ASSERT_TRUE(h.RunUntil([&] { return !r.jumping && !b.jumping; }, 0.2));
  EXPECT_GT(Velocita(r).y, 0);
  EXPECT_LT(Velocita(b).y, 0);
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  // A finger exactly at half the screen's height belongs to blue; one pixel lower to red.
  struct Caso {
    float y;
    bool rosso, blu;
  };
  for (const Caso& caso : {Caso{640, false, true}, Caso{639, true, false}}) {
    SCOPED_TRACE(caso.y);
    h.FingerDown(0, {360, caso.y});
    h.Step();
    EXPECT_EQ(static_cast<bool>(r.jumping), caso.rosso);
    EXPECT_EQ(static_cast<bool>(b.jumping), caso.blu);
    h.FingerUp(0);
    h.Step();
    h.RunFor(0.1);
  }
}

TEST_F(HappyBirdsTest, TheBirdsHangStillThroughEveryCountdownAndOpenWithAJump) {
  HappyBirdsController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  Bird& r = *k->redBird;
  Bird& b = *k->blueBird;
  for (int giro = 0; giro < 2; ++giro) {
    SCOPED_TRACE(giro);
    ASSERT_TRUE(h.RunUntil([&] { return c->cooldown->isPlaying; }, 5));
    const engine::Vector3 rosso = r.GetPosition(), blu = b.GetPosition();
    EXPECT_FLOAT_EQ(rosso.x, 0);
    EXPECT_FLOAT_EQ(blu.y, -rosso.y) << "blue is red's mirror image";
    // Taps during the countdown do nothing either.
    h.Tap(0, kDitoRosso);
    h.Tap(1, kDitoBlu);
    ASSERT_TRUE(h.RunUntil([&] {
      if (!c->cooldown->isPlaying) return true;
      EXPECT_EQ(r.GetPosition(), rosso);
      EXPECT_EQ(b.GetPosition(), blu);
      return false;
    }, 3));
    ASSERT_TRUE(h.RunUntil([&] { return !r.jumping && !b.jumping; }, 0.2));
    EXPECT_NEAR(Velocita(r).y, k->jumpForce, 0.5f) << "every round opens with a jump";
    EXPECT_NEAR(Velocita(b).y, -k->jumpForce, 0.5f);
    // Nobody taps: a bird dies, a point, and the next round behind a countdown.
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso + k->punteggioBlu == giro + 1; }, 8)) << Registro();
  }
}

TEST_F(HappyBirdsTest, ARoundGivesOnePointTheDeadBirdBouncesAndTheSurvivorHangs) {
  HappyBirdsController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(0.2);
  Bird& r = *k->redBird;
  Bird& b = *k->blueBird;
  k->FinishRound(true);
  k->FinishRound(false);  // a second death in the round is ignored
  EXPECT_TRUE(b.isDead);
  EXPECT_FALSE(r.isDead);
  EXPECT_TRUE(b.deadBird->activeSelf());
  EXPECT_FALSE(b.normalBird->activeSelf());
  EXPECT_FALSE(k->canTap);
  const engine::Vector3 sopravvissuto = r.GetPosition();
  // The dead bird keeps flying sideways and falls to its own floor (up, for blue), bouncing there
  // with 0.75 of its vertical speed.
  const float xPrima = b.GetPosition().x;
  bool rimbalzato = false;
  float prima = 0;
  ASSERT_TRUE(h.RunUntil([&] {
    const float v = Velocita(b).y;
    if (prima > 1 && v < 0) {
      EXPECT_NEAR(-v / prima, k->bounceRatio, 0.12f);
      rimbalzato = true;
    }
    prima = v;
    return rimbalzato;
  }, k->delayBeforeNextRound - 0.1)) << "no bounce";
  EXPECT_GT(b.GetPosition().y, k->collideCeiling->position().y - 0.5f);
  EXPECT_NE(b.GetPosition().x, xPrima) << "the flight goes on";
  EXPECT_EQ(r.GetPosition(), sopravvissuto) << "the survivor hangs where it was";
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == 1; }, 1));
  EXPECT_EQ(k->punteggioBlu, 0);
  ASSERT_TRUE(h.RunUntil([&] { return c->cooldown->isPlaying; }, 1));
  EXPECT_EQ(k->currSpeed, 0);
  EXPECT_FALSE(b.isDead);
  EXPECT_TRUE(b.normalBird->activeSelf());
  for (bool fuori : k->spikeController->appearing) EXPECT_FALSE(fuori) << "every spike back in";
}

TEST_F(HappyBirdsTest, EachBounceRerollsTheSpikesOnceWithinTheModesInterval) {
  struct Caso {
    bool cpu;
    Difficolta d;
    engine::Vector2Int atteso;
  };
  for (const Caso& caso : {Caso{false, Difficolta::Easy, {2, 4}}, Caso{true, Difficolta::Easy, {1, 3}},
                           Caso{true, Difficolta::Medium, {2, 4}}, Caso{true, Difficolta::Hard, {3, 5}}}) {
    SCOPED_TRACE(std::string(caso.cpu ? "against " : "two people ") + NomeDifficolta(caso.d));
    HappyBirdsController* k = Avvia(caso.cpu, caso.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    EXPECT_EQ(k->GetSpikes(), caso.atteso);
    SpikeController& s = *k->spikeController;
    Immortali(*k);
    for (int rimbalzo = 0; rimbalzo < 6; ++rimbalzo) {
      // The flight just past a limit: the next frame bounces, the red bird re-rolls, both sound once.
      const float limite = (rimbalzo % 2 == 0 ? k->rightCollideWall : k->leftCollideWall)->position().x;
      k->currX = limite * 1.01f;
      k->currSpeed = limite > 0 ? k->xSpeed : -k->xSpeed;
      for (const auto& canale : AudioManager::Instance()->canali) canale->Stop();
      h.Step();
      EXPECT_EQ(CanaliCon(k->hitWallSound), 1) << "one bounce sound for the two birds";
      EXPECT_LT(k->currSpeed * limite, 0) << "the flight turned";
      h.RunFor(k->delayBeforeNextSpike + 1.0 / s.speedMultiplier + 0.1);
      int fuori = 0;
      for (bool f : s.appearing) fuori += f;
      EXPECT_GE(fuori, caso.atteso.x);
      EXPECT_LE(fuori, caso.atteso.y);
      // The out spikes stand at their out x on both walls, the others at their hidden x.
      for (size_t i = 0; i < s.appearing.size(); ++i) {
        EXPECT_FLOAT_EQ(s.leftSpikes[i]->position().x, s.appearing[i] ? s.leftXf.get() : s.leftX0.get());
        EXPECT_FLOAT_EQ(s.rightSpikes[i]->position().x, s.appearing[i] ? s.rightXf.get() : s.rightX0.get());
      }
    }
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(HappyBirdsTest, TheComputerAimsAtTheGapAheadNearItsHeightThenTheLargest) {
  HappyBirdsController* k = Avvia(true, Difficolta::Medium);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  const SpikeController& s = *k->spikeController;
  const float y0 = s.leftSpikes[0]->position().y;  // slots climb one unit apart from y0
  auto y = [&](int i) { return s.rightSpikes[static_cast<size_t>(i)]->position().y; };
  struct Caso {
    const char* nome;
    std::vector<bool> schema;  // slots 0..6, true = out
    float birdX, birdY;
    float mira;  // the y aimed at
    float muroX;
  };
  const float sx = s.GetLeft(), dx = s.GetRight();
  const std::vector<Caso> casi = {
      {"all in: the whole wall", {false, false, false, false, false, false, false}, -1, y0, (y(0) + y(6)) / 2, dx},
      {"heading left: the left wall", {false, false, false, false, false, false, false}, 1, y0, (y(0) + y(6)) / 2, sx},
      {"the large gap is near", {true, false, false, false, true, false, true}, -1, y(2), (y(1) + y(3)) / 2, dx},
      {"a small gap near beats a large one far",
       {false, true, true, true, false, false, false}, -1, y(0), y(0), dx},
      {"nothing near: the largest", {false, true, false, false, false, true, true}, -1, y(6) + 3, (y(2) + y(4)) / 2, dx},
      {"equal sizes keep wall order", {false, false, true, true, true, false, false}, -1, y(6) + 3, (y(0) + y(1)) / 2, dx},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    std::optional<engine::Vector3> mira = s.GetTargetPosition({caso.birdX, caso.birdY, 0}, caso.schema);
    ASSERT_TRUE(mira.has_value());
    EXPECT_NEAR(mira->y, caso.mira, 1e-4f);
    EXPECT_NEAR(mira->x, caso.muroX, 1e-4f);
  }
  EXPECT_FALSE(s.GetTargetPosition({-1, y0, 0}, std::vector<bool>(7, true)).has_value());

  // A wall with no gap at all: the computer keeps its last aim (the bounce's re-roll sets it).
  Bird& b = *k->blueBird;
  k->hardSpikeInterval = {7, 7};
  k->impostazioneDifficolta = Difficolta::Hard;
  const engine::Vector3 ultima{dx, y(3), 0};
  b.SetTarget(ultima);
  k->spikeController->TurnOn();
  h.Step();
  EXPECT_EQ(static_cast<const engine::Vector3&>(b.target), ultima);
  // With a gap the aim moves at once, before any spike slides.
  k->hardSpikeInterval = {6, 6};
  b.transform().SetPosition({-2, y(3), 0});
  k->spikeController->TurnOn();
  EXPECT_NE(static_cast<const engine::Vector3&>(b.target), ultima);
  EXPECT_NEAR(static_cast<const engine::Vector3&>(b.target).x, dx, 1e-4f);
}

TEST_F(HappyBirdsTest, TheComputerJumpsOffItsAimLineWithItsDifficultysChancePerFrame) {
  struct Caso {
    Difficolta d;
    float probabilita;  // width of the authored strength range
  };
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.15f}, Caso{Difficolta::Medium, 0.3f}, Caso{Difficolta::Hard, 0.8f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    HappyBirdsController* k = Avvia(true, caso.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    const engine::Vector2 r = k->PrendiIntervalloDifficolta();
    EXPECT_NEAR(r.y - r.x, caso.probabilita, 1e-5f);
    Immortali(*k);
    Bird& b = *k->blueBird;
    b.rigidbody2d->constraints = engine::RigidbodyConstraints2D::FreezePositionX | engine::RigidbodyConstraints2D::FreezeRotation;
    // The flight is held at the centre; the aim is low, so the bird is well above the line.
    k->currSpeed = 0;
    k->currX = 0;
    b.SetTarget({k->spikeController->GetRight(), 2, 0});
    // Frame by frame at 60 Hz: a bird falling towards its ceiling above the line.
    int salti = 0;
    const int frame = 1200;
    for (int i = 0; i < frame; ++i) {
      b.transform().SetPosition({0, 6, 0});
      b.rigidbody2d->SetVelocity({0, 1});
      b.lastJumpTime = -10;
      b.jumping = false;  // each frame decides afresh, whatever the last one did
      h.Step();
      if (b.lastJumpTime > 0) ++salti;
    }
    EXPECT_NEAR(static_cast<float>(salti) / frame, caso.probabilita, 0.05f);
    // Below the line, or rising away from its ceiling, or within jumpDelay of a jump: never.
    int sbagliati = 0;
    for (int i = 0; i < 120; ++i) {
      b.lastJumpTime = -10;
      b.transform().SetPosition({0, 1.5f, 0});
      b.rigidbody2d->SetVelocity({0, 1});
      sbagliati += b.ShouldJump();
      b.transform().SetPosition({0, 6, 0});
      b.rigidbody2d->SetVelocity({0, -1});
      sbagliati += b.ShouldJump();
      b.rigidbody2d->SetVelocity({0, 1});
      b.lastJumpTime = static_cast<float>(engine::Time::time());
      sbagliati += b.ShouldJump();
    }
    EXPECT_EQ(sbagliati, 0);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

using CasoGuasto = shelltest::CasoGuasto<HappyBirdsController>;

class HappyBirdsTemplateGuasto : public HappyBirdsTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(HappyBirdsTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<HappyBirdsController>("28_HAPPYBIRDS", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("HappyBirdsController: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, HappyBirdsTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoBlueBird", [](HappyBirdsController& k) { k.blueBird = {}; }, "blueBird is missing"},
        CasoGuasto{"RedBirdWithoutBody", [](HappyBirdsController& k) { k.redBird->rigidbody2d = {}; },
                   "redBird.rigidbody2d is missing"},
        CasoGuasto{"TwoRedBirds", [](HappyBirdsController& k) { k.blueBird->color = Giocatore::ROSSO; },
                   "blueBird.color must be BLU"},
        CasoGuasto{"NoFlightLimit", [](HappyBirdsController& k) { k.rightCollideWall = {}; }, "rightCollideWall is missing"},
        CasoGuasto{"UnequalSpikeLists", [](HappyBirdsController& k) { k.spikeController->rightSpikes.pop_back(); },
                   "spikeController.rightSpikes has 6 slots, leftSpikes 7"},
        CasoGuasto{"NoSpikes",
                   [](HappyBirdsController& k) {
                     k.spikeController->leftSpikes.clear();
                     k.spikeController->rightSpikes.clear();
                   },
                   "spikeController.leftSpikes is empty"},
        CasoGuasto{"StillSpikes", [](HappyBirdsController& k) { k.spikeController->speedMultiplier = 0; },
                   "spikeController.speedMultiplier must be above 0"},
        CasoGuasto{"EveryHardSlotOut", [](HappyBirdsController& k) { k.hardSpikeInterval = {3, 7}; },
                   "hardSpikeInterval needs a maximum below the 7 spike slots, found 7"},
        CasoGuasto{"IntervalUpsideDown", [](HappyBirdsController& k) { k.PVPSpikeInterval = {4, 2}; },
                   "PVPSpikeInterval needs 0 <= min <= max"},
        CasoGuasto{"NoTarget", [](HappyBirdsController& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(HappyBirdsTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  HappyBirdsController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // Both flap half way across; then a bounce brings out spikes.
  ASSERT_TRUE(h.RunUntil([&] {
    if (k->redBird->GetPosition().y < -4.6f && Velocita(*k->redBird).y < 0) h.Tap(0, kDitoRosso);
    if (k->blueBird->GetPosition().y > 4.6f && Velocita(*k->blueBird).y > 0) h.Tap(1, kDitoBlu);
    return k->currSpeed < 0 && k->currX < 2.5f;
  }, 4));
  h.Tap(0, kDitoRosso);
  const engine::Vector3 rosso = k->redBird->GetPosition(), blu = k->blueBird->GetPosition();
  const char* dove = std::getenv("HAPPYBIRDS_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/happybirds.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  // Most of the patch round each bird's centre is its player's colour (body and wing).
  auto quota = [&](engine::Vector3 centro, bool rosso) {
    int suoi = 0, tutti = 0;
    for (int i = -4; i <= 4; ++i)
      for (int j = -4; j <= 4; ++j) {
        const engine::Vector2 p = Pixel(centro + engine::Vector3{0.075f * i, 0.075f * j, 0});
        const engine::Color32 c = px.At(static_cast<int>(p.x), static_cast<int>(p.y));
        const int mio = rosso ? c.r : c.b, altro = rosso ? c.b : c.r;
        suoi += mio > 150 && altro < 120 && c.g < 150;
        ++tutti;
      }
    return static_cast<float>(suoi) / static_cast<float>(tutti);
  };
  EXPECT_GT(quota(rosso, true), 0.5f);
  EXPECT_GT(quota(blu, false), 0.5f);
  EXPECT_LT(quota(rosso, false), 0.05f);
  const engine::Color32 muro = px.At(8, 640);
  EXPECT_LT(muro.r + muro.g + muro.b, 200);
  engine::RenderSystem::Shutdown();
}

}  // namespace
