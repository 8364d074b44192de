// Penalties played through its real template by scripted fingers on the 720 x 1280 screen: red's
// finger is id 0, blue's id 1. The kicker swipes on the lower half of the pitch (y < 0), the
// keeper on the upper half, wherever the turned camera shows them.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Games/Rigori/ControllerRigori.h"
#include "Games/Rigori/PallaCalcio.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Rigori::ControllerRigori;
using Quorvane::Vessaros::Rigori::PallaCalcio;
using engine::Vector2;
using engine::Vector3;
using Posto = ControllerRigori::PosizionePortiere;

namespace {

class RigoriTest : public ShellTest {
 protected:
  ControllerRigori* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("20_RIGORI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    k = g ? g->GetComponent<ControllerRigori>() : nullptr;
    return k;
  }
  bool AttendiTurno() { return h.RunUntil([&] { return k->vinto || (k->canTap && !k->pallaLanciata && !k->isLaunching); }, 6); }
  // Until the kick is judged and the roles have swapped (or the game is won).
  bool AttendiFineTiro() { return h.RunUntil([&] { return k->vinto || (!k->pallaLanciata && !k->isLaunching && !k->canTap); }, 4); }
  Vector2 Pixel(Vector3 w) const {
    const Vector3 s = TelecameraGioco()->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // A quick swipe of finger `id` from `da` along `passo` (world units per frame) over 6 frames.
  void Swipe(int id, Vector3 da, Vector2 passo) {
    h.FingerDown(id, Pixel(da));
    h.Step();
    for (int i = 1; i <= 6; ++i) {
      h.FingerMove(id, Pixel(da + Vector3(passo.x, passo.y, 0) * static_cast<float>(i)));
      h.Step();
    }
    h.FingerUp(id);
  }
  // The kicker's swipe from its half (its own edge of the screen, whichever way the camera turns).
  void Tiro(int id, Vector2 verso) { Swipe(id, {0, -4, 0}, Vector2(verso.x, verso.y) * 0.5f); }
  void Tuffo(int id, float verso) { Swipe(id, {0, 3, 0}, {verso * 0.5f, 0}); }
  Vector3 Mira(engine::Transform* t) const { return t->position(); }
  Vector3 Palla() const { return k->palla->position(); }

  ControllerRigori* k = nullptr;
};

// The sideways share of the swipe picks the aim, its edges included.
TEST_F(RigoriTest, TheSwipesSidewaysSharePicksTheAim) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  using K = ControllerRigori;
  const std::pair<float, engine::Ref<engine::Transform> K::*> casi[] = {
      {1, &K::traiettoriaTiroDestraFuori},     {0.8f, &K::traiettoriaTiroDestraFuori}, {0.79f, &K::traiettoriaTiroDestra},
      {0.2f, &K::traiettoriaTiroDestra},       {0.19f, &K::traiettoriaTiroCentro},     {0, &K::traiettoriaTiroCentro},
      {-0.19f, &K::traiettoriaTiroCentro},     {-0.2f, &K::traiettoriaTiroSinistra},   {-0.79f, &K::traiettoriaTiroSinistra},
      {-0.8f, &K::traiettoriaTiroSinistraFuori}, {-1, &K::traiettoriaTiroSinistraFuori}};
  for (const auto& [x, mira] : casi) EXPECT_EQ(k->MiraDelTiro(x), (k->*mira).get()) << "x = " << x;
}

// Real swipes: red kicks with the camera upright, blue with it turned; the ball ends on the aim.
struct CasoTiro {
  const char* nome;
  Vector2 verso;  // the swipe's direction in the world
  float xMira;    // where the ball comes to rest
  bool gol;
};

class RigoriTiro : public RigoriTest, public ::testing::WithParamInterface<CasoTiro> {};

TEST_P(RigoriTiro, AShotEndsOnItsAimAndOnlyTheInnerAimsScore) {
  const CasoTiro& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  // The keeper stands aside at the far left, away from every aim but the left ones.
  k->portiere->SetPosition({-9, 5.5f, 0});
  Tiro(0, caso.verso);
  h.Step();
  ASSERT_TRUE(k->isLaunching) << "the ball flies";
  ASSERT_TRUE(h.RunUntil([&] { return !k->isLaunching; }, 2));
  EXPECT_NEAR(Palla().x, caso.xMira, 1e-3);
  EXPECT_NEAR(Palla().y, k->traiettoriaTiroCentro->position().y, 1e-3);
  EXPECT_EQ(k->punteggioRosso, caso.gol ? 1 : 0);
  EXPECT_EQ(k->punteggioBlu, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RigoriTiro,
    ::testing::Values(CasoTiro{"StraightIsTheCentre", {0, 1}, 0, true}, CasoTiro{"HalfRightIsRight", {0.5f, 0.866f}, 2.6f, true},
                      CasoTiro{"HalfLeftIsLeft", {-0.5f, 0.866f}, -2.6f, true},
                      CasoTiro{"FlatRightIsWide", {0.9f, 0.436f}, 5.6f, false},
                      CasoTiro{"FlatLeftIsWide", {-0.9f, 0.436f}, -5.6f, false}),
    [](const ::testing::TestParamInfo<CasoTiro>& i) { return std::string(i.param.nome); });

// The keeper moves one place per swipe among three, never past the sides.
TEST_F(RigoriTest, TheKeeperDivesOnePlacePerSwipeAndStopsAtTheSides) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  struct Passo {
    float verso;
    Posto atteso;
  };
  const Passo passi[] = {{1, Posto::Destra}, {1, Posto::Destra},     {-1, Posto::Centro}, {-1, Posto::Sinistra},
                         {-1, Posto::Sinistra}, {1, Posto::Centro}};
  for (const Passo& p : passi) {
    Tuffo(1, p.verso);
    h.Step();
    EXPECT_EQ(k->posizionePortiere, p.atteso);
    ASSERT_TRUE(h.RunUntil([&] { return !k->isDiving; }, 1));
    EXPECT_NEAR(k->portiere->position().x, k->Punto(p.atteso)->position().x, 1e-3);
    EXPECT_EQ(k->braccioSx->position(), k->posizioneBraccioAbbassatoSX->position()) << "arms down after the dive";
  }
}

// Kicker's and keeper's swipes in one frame: both act. A keeper on the aim saves: the ball
// bounces back and nothing scores; then the roles swap and the camera turns.
TEST_F(RigoriTest, KickAndDiveInOneFrameTheSaveBouncesAndTheRolesSwap) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  const Vector3 da0(0, -4, 0), da1(0, 3, 0);
  h.FingerDown(0, Pixel(da0));
  h.FingerDown(1, Pixel(da1));
  h.Step();
  for (int i = 1; i <= 6; ++i) {
    h.FingerMove(0, Pixel(da0 + Vector3(0.25f, 0.433f, 0) * static_cast<float>(i)));
    h.FingerMove(1, Pixel(da1 + Vector3(0.5f, 0, 0) * static_cast<float>(i)));
    h.Step();
  }
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_TRUE(k->isLaunching);
  EXPECT_TRUE(k->isDiving);
  EXPECT_EQ(k->posizionePortiere, Posto::Destra);
  ASSERT_TRUE(h.RunUntil([&] { return k->isBouncing; }, 2)) << "saved";
  ASSERT_TRUE(AttendiFineTiro());
  EXPECT_LT(Palla().y, 2) << "it bounced back";
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0);
  ASSERT_TRUE(h.RunUntil([&] { return k->turno == Giocatore::BLU; }, 2));
  h.RunFor(0.6);
  EXPECT_NEAR(std::abs(k->telecamera->transform().localEulerAngles().z), 180, 0.5f) << "the camera turns for blue";
  const engine::Color maglia = k->corpoPortiere->color;
  EXPECT_GT(maglia.r, maglia.b + 0.4f) << "red keeps goal now";
  ASSERT_TRUE(AttendiTurno());
  EXPECT_EQ(k->posizionePortiere, Posto::Centro);
  EXPECT_NEAR(k->portiere->position().x, 0, 1e-3);
  EXPECT_NEAR(Palla().x, k->posizionePallaIniziale->position().x, 1e-3) << "back on the spot";
  EXPECT_NEAR(Palla().y, k->posizionePallaIniziale->position().y, 1e-3);
}

// Two people: the winner shoots at an inner aim away from the keeper, the loser always wide.
TEST_F(RigoriTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    for (int tiri = 0; tiri < 20 && !k->vinto; ++tiri) {
      ASSERT_TRUE(AttendiTurno()) << Registro();
      if (k->vinto) break;
      const int id = k->turno == Giocatore::ROSSO ? 0 : 1;
      Tiro(id, k->turno == vincitore ? Vector2(0.5f, 0.866f) : Vector2(-0.95f, 0.31f));
      ASSERT_TRUE(AttendiFineTiro());
    }
    ASSERT_TRUE(k->vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

// The computer keeper: when it reads the shot it goes to the aimed side, and stays central for
// a wide shot or the centre; a keeper that cannot read guesses.
TEST_F(RigoriTest, TheComputerKeeperReadsTheShotByItsStrength) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  k->ImpostaDifficolta(1);
  const std::pair<engine::Transform*, Posto> letture[] = {
      {k->traiettoriaTiroDestra.get(), Posto::Destra},          {k->traiettoriaTiroSinistra.get(), Posto::Sinistra},
      {k->traiettoriaTiroCentro.get(), Posto::Centro},          {k->traiettoriaTiroDestraFuori.get(), Posto::Centro},
      {k->traiettoriaTiroSinistraFuori.get(), Posto::Centro}};
  for (const auto& [mira, atteso] : letture)
    for (int i = 0; i < 20; ++i) EXPECT_EQ(k->TuffoCPU(mira->position()), atteso);
  k->ImpostaDifficolta(0);
  engine::Random::InitState(3);
  int destra = 0;
  const int n = 2000;
  for (int i = 0; i < n; ++i) destra += k->TuffoCPU(Mira(k->traiettoriaTiroSinistra.get())) == Posto::Destra;
  EXPECT_NEAR(static_cast<float>(destra) / n, 0.3f, 0.04f) << "a guess goes right three times in ten";
}

// Difficulty against what the computer does, through its real turns: the strength each turn
// draws from the setting's range, the share of its kicks sent wide and of red's kicks it reads.
TEST_F(RigoriTest, TheComputersDifficultyOrdersItsKicksAndSaves) {
  float fuoriPrima = 2, lettePrima = -1;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(17);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    const Vector2 r = k->PrendiIntervalloDifficolta();
    int fuori = 0, lette = 0;
    const int n = 600;
    for (int i = 0; i < n; ++i) {
      k->TurnoCambiato();
      EXPECT_GE(k->difficoltaCalcolata, r.x);
      EXPECT_LE(k->difficoltaCalcolata, r.y);
      const engine::Transform* m = k->MiraCPU();
      fuori += m == k->traiettoriaTiroDestraFuori.get() || m == k->traiettoriaTiroSinistraFuori.get();
      lette += k->TuffoCPU(Mira(k->traiettoriaTiroSinistra.get())) == Posto::Sinistra;
    }
    PeltoTween::Cancella(&k->gameObject());
    const float quotaFuori = static_cast<float>(fuori) / n, quotaLette = static_cast<float>(lette) / n;
    EXPECT_LT(quotaFuori, fuoriPrima) << "a stronger computer kicks wide less";
    EXPECT_GT(quotaLette, lettePrima) << "and reads more of red's kicks";
    fuoriPrima = quotaFuori;
    lettePrima = quotaLette;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// Against the computer: red's finger cannot kick for blue; the computer kicks by itself.
TEST_F(RigoriTest, AgainstTheComputerBlueKicksAndKeepsByItself) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  Tiro(0, {0, 1});
  h.Step();
  EXPECT_TRUE(k->isLaunching);
  EXPECT_TRUE(k->isDiving) << "the computer dives at once";
  ASSERT_TRUE(AttendiFineTiro());
  ASSERT_TRUE(AttendiTurno());
  ASSERT_EQ(k->turno, Giocatore::BLU);
  Tiro(0, {0, 1});
  h.Step();
  EXPECT_FALSE(k->isLaunching) << "red's finger does not kick for the computer";
  ASSERT_TRUE(h.RunUntil([&] { return k->isLaunching; }, 5.5)) << "it kicks within 5 s";
}

// A random red against each difficulty.
TEST_F(RigoriTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(5 + static_cast<uint32_t>(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    std::mt19937 g(11 + static_cast<unsigned>(d));
    std::uniform_real_distribution<float> ua(-1.4f, 1.4f), u(0, 1);
    for (int n = 0; n < 400 && !k->vinto; ++n) {
      const float a = ua(g);
      if (u(g) < 0.5f) Tiro(0, {std::sin(a), std::cos(a)});
      else Tuffo(0, u(g) < 0.5f ? -1.0f : 1.0f);
      h.RunFor(0.2);
    }
    ASSERT_TRUE(k->vinto) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(engine::FindObjectsOfType<ControllerRigori>(true).empty()) << "nothing outlives the game";
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  h.RunFor(1);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, tweenPrima);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerRigori>;

class RigoriTemplateGuasto : public RigoriTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(RigoriTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerRigori* g = AvviaGuasto<ControllerRigori>("20_RIGORI", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerRigori: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, RigoriTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"CentreAimLevelWithTheSpot",
                   [](ControllerRigori& g) {
                     Vector3 p = g.traiettoriaTiroCentro->position();
                     p.y = g.posizionePallaIniziale->position().y;
                     g.traiettoriaTiroCentro->SetPosition(p);
                   },
                   "traiettoriaTiroCentro must not lie level with posizionePallaIniziale"},
        CasoGuasto{"NoShotTime", [](ControllerRigori& g) { g.velocitaTiro = 0; }, "velocitaTiro must be above 0, found 0.000000"},
        CasoGuasto{"NoDiveTime", [](ControllerRigori& g) { g.velocitaTuffo = -1; }, "velocitaTuffo must be above 0, found -1.000000"},
        CasoGuasto{"NoTargetScore", [](ControllerRigori& g) { g.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0, found 0"},
        CasoGuasto{"NoWideRightAim", [](ControllerRigori& g) { g.traiettoriaTiroDestraFuori = {}; }, "traiettoriaTiroDestraFuori is missing"},
        CasoGuasto{"NoKeeper", [](ControllerRigori& g) { g.portiere = {}; }, "portiere is missing"},
        CasoGuasto{"NoCamera", [](ControllerRigori& g) { g.telecamera = {}; }, "telecamera is missing"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(RigoriTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiTurno());
  h.RunFor(1);  // the start sign is gone
  Tiro(0, {0.5f, 0.866f});
  h.RunFor(0.35);
  ASSERT_TRUE(k->isLaunching);
  engine::RenderSystem::RequestFrame();
  h.Step();
  const char* dove = std::getenv("RIGORI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/rigori.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  const auto verde = [](engine::Color32 c) { return c.g > c.r + 40 && c.g > c.b + 40; };
  const auto bianco = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  EXPECT_TRUE(verde(ColoreA(px, {-3, -7, 0}, cam))) << "the pitch";
  EXPECT_TRUE(Blu(ColoreA(px, k->portiere->position() + Vector3(0.7f, 0, 0), cam))) << "the keeper in blue";
  EXPECT_TRUE(bianco(ColoreA(px, {0, 6.2f, 0}, cam))) << "the goal line";
  EXPECT_GT(QuotaIntorno(px, Palla(), 0.3f, bianco, cam), 0.4f) << "the white ball where it flies";
  engine::RenderSystem::Shutdown();
}

}  // namespace
