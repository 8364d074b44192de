// Spinning tops played through their real template on the 720 x 1280 screen, the arena seen from
// straight above (screen right is world +x, screen up world +z). Each player pushes with the
// on-screen stick of their own half: a finger down anywhere in the half shows the stick under it,
// and moving the finger 80 pixels deflects it fully. Red's finger is id 0, blue's id 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Beyblade/ControllerBeyBlade.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
namespace tops = Quorvane::Vessaros::Beyblade;
using tops::ControllerBeyBlade;
using Trottola = tops::Beyblade;
using engine::Vector2;
using engine::Vector3;
using sterzotest::Lascia;
using sterzotest::Premi;
using sterzotest::kCentroBlu;
using sterzotest::kCentroRosso;

namespace {

class BeybladeTest : public ShellTest {
 protected:
  ControllerBeyBlade* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("57_BEYBLADE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    g = c->scenaAttiva->GetComponent<ControllerBeyBlade>();
    return g;
  }
  bool AttendiInizio() { return h.RunUntil([&] { return g->canTap && Rosso().inizializzato && Blu().inizializzato; }, 5); }
  Trottola& Rosso() const { return *g->giocatoreSUD; }
  Trottola& Blu() const { return *g->giocatoreNORD; }
  static engine::Rigidbody& Corpo(const Trottola& b) { return *b.myRigidbody; }
  static void Metti(Trottola& b, Vector3 dove, Vector3 velocita = Vector3::zero()) {
    Corpo(b).SetPosition(dove);
    Corpo(b).SetVelocity(velocita);
    b.transform().SetPosition(dove);
  }
  // The share of `passi` physics steps on which the computer top pushes, through its own rule.
  float QuotaSpinte(int passi) {
    int spinte = 0;
    for (int i = 0; i < passi; ++i) spinte += Blu().Spinta() != Vector3::zero();
    return static_cast<float>(spinte) / static_cast<float>(passi);
  }

  ControllerBeyBlade* g = nullptr;
};

TEST_F(BeybladeTest, TwoSticksHeldAtOnceEachPushOnlyTheirOwnTop) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  // Red pushes right, blue (facing it from the north end) to its own right, the screen's left.
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(-80, 0));
  h.RunFor(0.4);
  EXPECT_GT(Corpo(Rosso()).velocity().x, 2);
  EXPECT_LT(Corpo(Blu()).velocity().x, -2);
  // Only the centre's pull acts along z: both drift toward the middle, not sideways along the stick.
  EXPECT_GT(Corpo(Rosso()).velocity().z, 0);
  EXPECT_LT(Corpo(Blu()).velocity().z, 0);
  // Blue lets go: its x speed no longer grows, while red's does.
  Lascia(h, 1);
  const float blu = Corpo(Blu()).velocity().x;
  h.RunFor(0.15);
  EXPECT_GE(Corpo(Blu()).velocity().x, blu - 0.2f) << "no more push to the left";
  EXPECT_GT(Corpo(Rosso()).velocity().x, 3);
  Lascia(h, 0);
}

TEST_F(BeybladeTest, AgainstTheComputerBluesStickIsHiddenAndBluePushesAtRed) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  EXPECT_TRUE(Blu().CPU);
  EXPECT_FALSE(Rosso().CPU);
  ASSERT_TRUE(AttendiInizio());
  EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
  // It waits a second after the countdown, then pushes toward red on most steps.
  EXPECT_EQ(Blu().difficolta, 0);
  ASSERT_TRUE(h.RunUntil([&] { return Blu().difficolta > 0; }, 1.2));
  Metti(Rosso(), {3, 0, 0});
  Metti(Blu(), {-1, 0, 0});
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(1, kCentroBlu + Vector2(0, 80));
  h.RunFor(0.2);
  EXPECT_GT(Corpo(Blu()).velocity().x, 1) << "toward red, whatever blue's half is touched";
  Lascia(h, 1);
}

TEST_F(BeybladeTest, BetweenTwoPeopleTheTopThatStaysInWins) {
  for (Giocatore perdente : {Giocatore::BLU, Giocatore::ROSSO}) {
    SCOPED_TRACE(perdente == Giocatore::ROSSO ? "red drives out" : "blue drives out");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    g->punteggioPerVincere = 2;
    ASSERT_TRUE(AttendiInizio());
    const bool rosso = perdente == Giocatore::ROSSO;
    Trottola& chi = rosso ? Rosso() : Blu();
    // The loser's player pushes its top to the screen's right, out over the rim, each time it
    // spins again.
    Premi(h, rosso ? 0 : 1, rosso ? kCentroRosso : kCentroBlu, {1, 0});
    ASSERT_TRUE(h.RunUntil([&] { return g->vinto; }, 12)) << "red " << g->punteggioRosso << " blue " << g->punteggioBlu;
    Lascia(h, rosso ? 0 : 1);
    EXPECT_TRUE(chi.morto);
    EXPECT_EQ(g->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(perdente)), 2);
    EXPECT_EQ(g->GetPunteggioGiocatore(perdente), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, rosso ? Models::GameFinishedState::BLUE_WIN : Models::GameFinishedState::RED_WIN);
  }
}

TEST_F(BeybladeTest, FallTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  engine::Collider& sud = *Rosso().collisore;
  engine::Collider& nord = *Blu().collisore;
  struct Caso {
    const char* nome;
    std::vector<engine::Collider*> uscite;  // the shapes that leave the arena, in one step
    int rosso, blu;                         // the points scored
  };
  const Caso casi[] = {
      {"red falls: blue scores", {&sud}, 0, 1},
      {"blue falls: red scores", {&nord}, 1, 0},
      {"a fall reported twice scores once", {&sud, &sud}, 0, 1},
      {"both out at once: both score", {&sud, &nord}, 1, 1},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    g->punteggioRosso = g->punteggioBlu = 0;
    for (engine::Collider* k : caso.uscite) g->OnTriggerExit(*k);
    EXPECT_EQ(g->punteggioRosso, caso.rosso);
    EXPECT_EQ(g->punteggioBlu, caso.blu);
    for (Trottola* b : {&Rosso(), &Blu()})
      if (b->morto) {
        EXPECT_FALSE(b->collisore->enabled()) << "a fallen top's sphere is off";
      }
    // Each fallen top spins again at the centre 1.5 s later, its sphere on, at full size.
    h.RunFor(1.55);
    for (Trottola* b : {&Rosso(), &Blu()}) {
      EXPECT_FALSE(b->morto);
      EXPECT_TRUE(b->collisore->enabled());
      EXPECT_NEAR(b->transform().localScale().x, 1, 0.25f);
    }
    Metti(Rosso(), {0, 0, -2.8f});
    Metti(Blu(), {0, 0, 2.8f});
    h.RunFor(0.4);
  }
  // Through the physics: a top put past the rim falls, shrinking, and scores for the other.
  g->punteggioRosso = g->punteggioBlu = 0;
  Metti(Blu(), {4.2f, 0, 0}, {9, 0, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Blu().morto.get(); }, 1));
  EXPECT_EQ(g->punteggioRosso, 1);
  h.RunFor(1);
  EXPECT_LT(Blu().transform().localScale().x, 0.9f);
  EXPECT_LT(Blu().transform().position().y, -0.5f) << "its sphere off, it drops through the floor";
  // The winning fall: no respawn.
  g->punteggioRosso = g->punteggioPerVincere - 1;
  h.RunFor(1);
  Metti(Blu(), {0, 0, 0});
  h.Step();
  g->OnTriggerExit(*Blu().collisore);
  EXPECT_TRUE(g->vinto);
  h.RunFor(1.6);
  EXPECT_TRUE(Blu().morto) << "no respawn after the win";
  EXPECT_FALSE(Blu().collisore->enabled());
}

TEST_F(BeybladeTest, PushPullAndClashFormulas) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  const Trottola& b = Rosso();
  const float k = b.potenzaAttrazioneCentro, p = b.potenzaCollisione;
  struct Attrazione {
    Vector3 posizione;
    float remap;  // 1 at the centre, 1.7 at distance 2, growing beyond
  };
  for (const Attrazione& a : {Attrazione{{0, 0, 0}, 1}, Attrazione{{1, 0, 0}, 1.35f}, Attrazione{{0, 0, 2}, 1.7f},
                              Attrazione{{-3, 0, 4}, 2.75f}}) {
    const Vector3 f = b.Attrazione(a.posizione);
    EXPECT_LT((f - (-a.posizione * (k * a.remap))).magnitude(), 1e-4f) << a.posizione.x << " " << a.posizione.z;
  }
  struct Respinta {
    const char* nome;
    float v, w;
    Vector3 mia, altra;
    float fattore, remap;
  };
  const Respinta casi[] = {
      {"equal speeds: factor 1", 4, 4, {0.5f, 0, 0}, {-0.5f, 0, 0}, 1, 1.125f},
      {"the other faster by 1.5", 2, 3.5f, {0, 0, 2}, {0, 0, 1}, 1.5f, 1.5f},
      {"the other much faster: at most 2", 0, 9, {0, 0, 0}, {1, 0, 0}, 2, 1},
      {"the other slower: at least 1", 8, 1, {3, 0, 0}, {2, 0, 0}, 1, 1.75f},
  };
  for (const Respinta& r : casi) {
    SCOPED_TRACE(r.nome);
    const Vector3 f = b.Respinta(r.v, r.w, r.mia, r.altra);
    EXPECT_LT((f - (r.mia - r.altra) * (r.fattore * p * r.remap)).magnitude(), 1e-3f);
  }
  // A top faster than its cap keeps its way at exactly the cap (its physics step, before the world's).
  Metti(Rosso(), {0, 0, 0}, {20, 0, 15});
  Rosso().FixedUpdate();
  const Vector3 v = Corpo(Rosso()).velocity();
  EXPECT_NEAR(v.magnitude(), Rosso().velocitaMassima, 1e-3f);
  EXPECT_NEAR(v.z / v.x, 0.75f, 1e-3f);
}

TEST_F(BeybladeTest, AClashThrowsBothBackAndRedrawsTheComputersShare) {
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  ASSERT_TRUE(h.RunUntil([&] { return Blu().difficolta > 0; }, 1.2));
  // Two tops driven straight at each other at the same speed bounce apart.
  Blu().difficolta = 0;  // it pushes nothing, for now
  Metti(Rosso(), {-1.2f, 0, 0}, {5, 0, 0});
  Metti(Blu(), {1.2f, 0, 0}, {-5, 0, 0});
  ASSERT_TRUE(h.RunUntil([&] { return Corpo(Rosso()).velocity().x < 0 && Corpo(Blu()).velocity().x > 0; }, 1));
  EXPECT_LT(Corpo(Rosso()).velocity().x, -1);
  EXPECT_GT(Corpo(Blu()).velocity().x, 1);
  const Vector2 r = g->PrendiIntervalloDifficolta();
  EXPECT_GE(Blu().difficolta, r.x) << "the clash drew a new share";
  EXPECT_LE(Blu().difficolta, r.y);
}

TEST_F(BeybladeTest, TheComputersPushShareFollowsItsDifficultyNotTheScore) {
  float precedente = 0;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(21);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiInizio());
    const Vector2 r = g->PrendiIntervalloDifficolta();
    ASSERT_TRUE(h.RunUntil([&] { return Blu().difficolta > 0; }, 1.2));
    EXPECT_GE(Blu().difficolta, r.x);
    EXPECT_LE(Blu().difficolta, r.y);
    // What it then does: it pushes on about that share of the steps.
    const float quota = QuotaSpinte(4000);
    EXPECT_NEAR(quota, Blu().difficolta, 0.03f);
    EXPECT_GT(quota, precedente);
    precedente = quota;
    // Red leading by three does not change it; a respawn draws it again within the range.
    const float prima = Blu().difficolta;
    for (int i = 0; i < 3; ++i) g->AumentaPunteggioGiocatore(Giocatore::ROSSO, 1, false);
    EXPECT_EQ(Blu().difficolta, prima);
    // While red is down it pushes nothing at all.
    Rosso().morto = true;
    EXPECT_EQ(QuotaSpinte(200), 0);
    Rosso().morto = false;
    Blu().Rinasci();
    EXPECT_GE(Blu().difficolta, r.x);
    EXPECT_LE(Blu().difficolta, r.y);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // At a share of 0.5 it pushes on about half of the steps, with at most a unit push.
  ASSERT_NE(Avvia(true, Difficolta::Medium), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Rosso(), {4, 0, 0});
  Metti(Blu(), {-4, 0, 0});
  Blu().difficolta = 0.5f;
  EXPECT_NEAR(QuotaSpinte(4000), 0.5f, 0.03f);
  Blu().difficolta = 1;
  EXPECT_NEAR(Blu().Spinta().magnitude(), 1, 1e-4f);
  Metti(Rosso(), {-3.6f, 0, 0.3f});
  EXPECT_NEAR(Blu().Spinta().x, 0.4f, 1e-3f) << "closer than 1: the offset itself";
}

TEST_F(BeybladeTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    g->punteggioPerVincere = 3;
    ASSERT_TRUE(AttendiInizio());
    // Red holds its stick and turns it to a random way every 0.3 s.
    const bool finito = sterzotest::RossoACasoFinche(h, 3 + static_cast<unsigned>(d), [&] { return g->vinto; }, 200);
    ASSERT_TRUE(finito) << "red " << g->punteggioRosso << " blue " << g->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Trottola>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerBeyBlade>;

class BeybladeTemplateGuasto : public BeybladeTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(BeybladeTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerBeyBlade>("57_BEYBLADE", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerBeyBlade: ") + caso.messaggio, *k);
  EXPECT_TRUE(engine::FindObjectsOfType<Trottola>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, BeybladeTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoNorthTop", [](auto& k) { k.giocatoreNORD = {}; }, "giocatoreNORD is missing"},
        CasoGuasto{"TopWithoutItsStick", [](auto& k) { k.giocatoreSUD->joystick = {}; }, "giocatoreSUD.joystick is missing"},
        CasoGuasto{"TopWithoutItsSphere", [](auto& k) { k.giocatoreNORD->collisore = {}; }, "giocatoreNORD.collisore is missing"},
        CasoGuasto{"SpeedCapZero", [](auto& k) { k.giocatoreSUD->velocitaMassima = 0; },
                   "giocatoreSUD.velocitaMassima must be above 0, found 0.000000"},
        CasoGuasto{"ArenaVolumeNotATrigger", [](auto& k) { k.template GetComponent<engine::Collider>()->isTrigger = false; },
                   "the arena's trigger volume (a trigger collider on the controller's object) is missing"},
        CasoGuasto{"NoTargetScore", [](auto& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be at least 1, found 0"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(BeybladeTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiInizio());
  Metti(Rosso(), {-1.5f, 0, -1.5f});
  Metti(Blu(), {1.8f, 0, 1.2f});
  h.RunFor(1);  // the start sign has gone
  Metti(Rosso(), {-1.5f, 0, -1.5f});
  Metti(Blu(), {1.8f, 0, 1.2f});
  Premi(h, 0, kCentroRosso, {0.7f, 0.7f});
  h.RunFor(0.2);
  const char* dove = std::getenv("BEYBLADE_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/beyblade.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  const engine::Camera* cam = TelecameraGioco();
  // Each top's blades ring its player's colour; the arena's steel between them; the rim red at the
  // south end and blue at the north.
  auto quota = [&](const Trottola& b, bool (*colore)(engine::Color32)) {
    int si = 0;
    for (int i = 0; i < 24; ++i) {
      const float a = 6.2832f * static_cast<float>(i) / 24;
      si += colore(ColoreA(px, b.transform().position() + Vector3(std::cos(a), 0, std::sin(a)) * 0.5f, cam));
    }
    return si;
  };
  EXPECT_GE(quota(Rosso(), shelltest::Rosso), 6);
  EXPECT_GE(quota(Blu(), shelltest::Blu), 6);
  const engine::Color32 acciaio = ColoreA(px, {0, -0.5f, 3.8f}, cam);
  EXPECT_GT(acciaio.r, 140);
  EXPECT_LT(std::abs(acciaio.r - acciaio.b), 30);
  EXPECT_TRUE(shelltest::Rosso(ColoreA(px, {-2.5f, -0.5f, -4.33f}, cam)));
  EXPECT_TRUE(shelltest::Blu(ColoreA(px, {2.5f, -0.5f, 4.33f}, cam)));
  engine::RenderSystem::Shutdown();
  Lascia(h, 0);
}

}  // namespace
