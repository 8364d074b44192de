// The sushi-plate chopsticks played through their real template by scripted fingers on the 720 x
// 1280 screen (64 pixels a world unit, the origin at the centre): red's finger (id 0) taps the
// lower half, blue's (id 1) the upper half. Tests that need a piece at a known place stop the
// plate and turn it there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Sushi/BlurRadialeSushi.h"
#include "Games/Sushi/ControllerSushi.h"
#include "Games/Sushi/Sashimi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Comportamenti/Rotazione.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using Quorvane::Vessaros::Sushi::BacchetteSushi;
using Quorvane::Vessaros::Sushi::ControllerSushi;
using Quorvane::Vessaros::Sushi::Sashimi;

namespace {

constexpr engine::Vector2 kDitoRosso{360, 200}, kDitoBlu{360, 1080};

class SushiTest : public ShellTest {
 protected:
  ControllerSushi* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("34_SUSHI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerSushi>() : nullptr;
  }
  bool Pronto(const ControllerSushi& k) { return h.RunUntil([&] { return k.canTap && k.numeroPezziInGioco == 4; }, 6); }
  static BacchetteSushi& Di(ControllerSushi& k, Giocatore g) { return g == Giocatore::ROSSO ? *k.giocatoreRosso : *k.giocatoreBlu; }
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  // The plate stopped and turned so that piece `i` lies at the angle `gradi` (0: right, 90: up).
  static void Ferma(ControllerSushi& k, int i, float gradi) {
    k.SetVelocitaPiatto(0);
    PeltoTween::Cancella(&k.gameObject(), Tween::TipoTween::ValoreFloat);
    engine::Transform& piatto = k.scriptRotazione->transform();
    const engine::Vector3 p = k.pezziInCampo[static_cast<size_t>(i)]->transform().position();
    const float ora = std::atan2(p.y, p.x) * 57.29578f;
    piatto.Rotate(engine::Vector3{0, 0, gradi - ora}, engine::Space::World);
  }
  // Whether, turning as it does, a piece on the plate will be at the chopsticks' spot when a pinch
  // started now closes.
  static bool PezzoInArrivo(ControllerSushi& k, BacchetteSushi& b) {
    const float anticipo = (b.velocitaRaccolta + 1.0f / 60) * k.VelocitaPiatto() * 100 / 57.29578f;
    const engine::Vector3 spot = b.posizioneSushi->position();
    for (const auto& ref : k.pezziInCampo) {
      engine::GameObject* g = ref.get();
      if (!g || g->transform().parent() != &k.scriptRotazione->transform()) continue;
      const engine::Vector3 p = g->transform().position();
      const float c = std::cos(anticipo), s = std::sin(anticipo);
      const engine::Vector3 poi{p.x * c - p.y * s, p.x * s + p.y * c, 0};
      if ((poi - engine::Vector3{spot.x, spot.y, 0}).magnitude() < 0.35f) return true;
    }
    return false;
  }
  // A skilled player pinches whenever a piece is about to pass under its chopsticks.
  void GiocaBene(ControllerSushi& k, Giocatore g) {
    BacchetteSushi& b = Di(k, g);
    if (k.canTap && !b.isPizzicando && PezzoInArrivo(k, b)) Tocca(g);
    else h.Step();
  }
};

TEST_F(SushiTest, RedAndBlueEachWinBetweenTwoPeople) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    engine::Random::InitState(11);
    ControllerSushi* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    int refill = 0;
    bool ricarica = false;
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->isCreatingPezzi && !ricarica) ++refill;
      ricarica = k->isCreatingPezzi;
      GiocaBene(*k, vincitore);
      return static_cast<bool>(k->vinto);
    }, 90)) << Registro();
    EXPECT_GE(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
    EXPECT_GE(refill, 1) << "the plate was filled again as its pieces ran out";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<Sashimi>(true).empty()) << "the pieces go with the game";
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(SushiTest, BothFingersInOneFrameEachPinchOnlyTheirOwnSpot) {
  ControllerSushi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // Pieces 0 and 2 lie opposite each other: turned to the two spots.
  Ferma(*k, 0, -90);
  engine::GameObject* suo = k->pezziInCampo[0].get();
  engine::GameObject* altro = k->pezziInCampo[2].get();
  const int puntiRosso = suo->GetComponent<Sashimi>()->isOnigiri ? 3 : 1;
  const int puntiBlu = altro->GetComponent<Sashimi>()->isOnigiri ? 3 : 1;
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  EXPECT_TRUE(Di(*k, Giocatore::ROSSO).isPizzicando);
  EXPECT_TRUE(Di(*k, Giocatore::BLU).isPizzicando);
  // A piece caught counts only when it reaches the mouth.
  h.RunFor(0.3);
  EXPECT_EQ(suo->transform().parent(), &k->transform()) << "off the plate, flying";
  EXPECT_EQ(k->punteggioRosso + k->punteggioBlu, 0);
  EXPECT_EQ(k->numeroPezziInGioco, 4);
  h.RunFor(0.7);
  EXPECT_EQ(k->punteggioRosso, puntiRosso);
  EXPECT_EQ(k->punteggioBlu, puntiBlu);
  EXPECT_EQ(k->numeroPezziInGioco, 2);
  EXPECT_LT((suo->transform().position() - Di(*k, Giocatore::ROSSO).bocca->position()).magnitude(), 1e-3f);
  EXPECT_LT((altro->transform().position() - Di(*k, Giocatore::BLU).bocca->position()).magnitude(), 1e-3f);
}

TEST_F(SushiTest, APinchIsLockedUntilItEndsAndAnEmptyPinchCostsPointsButNeverBelowZero) {
  ControllerSushi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Ferma(*k, 0, 45);  // every piece away from both spots
  BacchetteSushi& r = Di(*k, Giocatore::ROSSO);
  BacchetteSushi& b = Di(*k, Giocatore::BLU);
  Tocca(Giocatore::ROSSO);
  ASSERT_TRUE(r.isPizzicando);
  h.RunFor(0.2);
  EXPECT_EQ(k->punteggioRosso, 0) << "an empty pinch at 0 stays at 0";
  EXPECT_TRUE(r.visualizzazioneDanno->gameObject().activeSelf()) << "the miss flashes";
  // While red's pinch runs, red's taps do nothing; blue's chopsticks are free.
  k->punteggioRosso = 3;
  Tocca(Giocatore::ROSSO);
  Tocca(Giocatore::BLU);
  EXPECT_TRUE(b.isPizzicando);
  h.RunFor(0.25);
  EXPECT_EQ(k->punteggioRosso, 3) << "the second tap was refused";
  ASSERT_TRUE(h.RunUntil([&] { return !r.isPizzicando; }, 1));
  EXPECT_LT((r.bacchettaDestra->transform().position() - static_cast<engine::Vector3>(r.posizioneInizialeBacchettaDestra)).magnitude(), 1e-3f)
      << "open again";
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.2);
  EXPECT_EQ(k->punteggioRosso, 1) << "3 less the 2 of an empty pinch";
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.7);
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.2);
  EXPECT_EQ(k->punteggioRosso, 0);
  EXPECT_TRUE(r.visualizzazioneDanno->gameObject().activeSelf());
  h.RunFor(0.35);
  EXPECT_FALSE(r.visualizzazioneDanno->gameObject().activeSelf()) << "the flash goes out";
}

TEST_F(SushiTest, TheFourthPieceRefillsThePlateOnceAndTheWinningPieceEndsTheGameAtOnce) {
  ControllerSushi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  k->punteggioPerVincere = 100;
  std::vector<engine::GameObject*> primi;
  for (const auto& p : k->pezziInCampo) primi.push_back(p.get());
  // Three pieces eaten, the fourth in flight: no refill until it arrives.
  for (int i = 0; i < 3; ++i) k->TogliPezzo(Giocatore::ROSSO, false);
  EXPECT_EQ(k->numeroPezziInGioco, 1);
  EXPECT_FALSE(k->isCreatingPezzi);
  Ferma(*k, 3, -90);
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.3);
  EXPECT_FALSE(k->isCreatingPezzi);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->isCreatingPezzi); }, 1));
  // The plate slows to a stop, its pieces go and four new ones come; a further "fourth piece"
  // meanwhile starts no second refill.
  k->TogliPezzo(Giocatore::ROSSO, false);
  ASSERT_TRUE(h.RunUntil([&] { return !k->isCreatingPezzi; }, 3));
  EXPECT_EQ(k->numeroPezziInGioco, 4);
  int nuovi = 0;
  for (const auto& p : k->pezziInCampo) {
    ASSERT_TRUE(p);
    EXPECT_EQ(p->transform().parent(), &k->scriptRotazione->transform());
    nuovi += std::find(primi.begin(), primi.end(), p.get()) == primi.end();
  }
  EXPECT_EQ(nuovi, 4);
  EXPECT_EQ(engine::FindObjectsOfType<Sashimi>(false).size(), 4u) << "one refill, four pieces";
  const float v = k->VelocitaPiatto();
  EXPECT_GE(v, k->velocitaRotazione - 1);
  EXPECT_LE(v, k->velocitaRotazione + 1);
  // The winning piece: the game ends at once, whatever is left on the plate.
  k->punteggioPerVincere = 3;
  k->punteggioBlu = 2;
  k->TogliPezzo(Giocatore::BLU, false);
  EXPECT_TRUE(k->vinto);
  for (int i = 0; i < 3; ++i) k->TogliPezzo(Giocatore::BLU, false);
  EXPECT_FALSE(k->isCreatingPezzi);
  EXPECT_EQ(k->punteggioBlu, 3);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(SushiTest, AnOnigiriIsWorthThree) {
  ControllerSushi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Sashimi* s = k->pezziInCampo[1]->GetComponent<Sashimi>();
  s->isOnigiri = true;
  Ferma(*k, 1, 90);
  Tocca(Giocatore::BLU);
  h.RunFor(1);
  EXPECT_EQ(k->punteggioBlu, 3);
}

// The computer: its chance to pinch comes from its strength at the start and stays; its blind
// pinches come every sogliaErroreCPU seconds of its setting; its pinches as pieces come, through
// the template's trigger, catch more the stronger the setting.
TEST_F(SushiTest, TheComputersChanceAndBlindPinchesFollowItsSetting) {
  struct Riga {
    Difficolta d;
    float minimo, massimo;  // strength range
    float pausa;            // the template's seconds between blind pinches
  };
  const Riga righe[] = {{Difficolta::Easy, 0.1f, 0.4f, 5.0f}, {Difficolta::Medium, 0.5f, 0.75f, 7.0f},
                        {Difficolta::Hard, 0.75f, 1, 10.0f}};
  int prese[3] = {};  // pieces caught in 30 s
  for (size_t n = 0; n < std::size(righe); ++n) {
    const Riga& r = righe[n];
    SCOPED_TRACE(NomeDifficolta(r.d));
    engine::Random::InitState(5);
    ControllerSushi* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_FALSE(Di(*k, Giocatore::BLU).triggerTouchable->enabled()) << "blue's touch area is off";
    EXPECT_FLOAT_EQ(k->sogliaErroreCPURicavata, r.pausa);
    const float chance = k->difficoltaCPU;
    EXPECT_FLOAT_EQ(chance, k->difficoltaCalcolata);
    EXPECT_GE(chance, r.minimo);
    EXPECT_LE(chance, r.massimo);
    ASSERT_TRUE(Pronto(*k));
    ASSERT_TRUE(h.RunUntil([&] { return std::fabs(k->VelocitaPiatto()) > std::fabs(k->velocitaRotazione) - 1.1f; }, 3));
    // 30 s of the computer alone, its blind pinches put off: what it catches comes from the trigger.
    k->punteggioPerVincere = 1000;
    k->sogliaErroreCPURicavata = 1000;
    BacchetteSushi& b = Di(*k, Giocatore::BLU);
    int pizzicate = 0, vuote = 0;
    bool pizzicava = false, lampeggiava = false;
    h.RunUntil([&] {
      const bool lampeggia = b.visualizzazioneDanno->gameObject().activeSelf();
      pizzicate += b.isPizzicando && !pizzicava;
      vuote += lampeggia && !lampeggiava;
      pizzicava = b.isPizzicando;
      lampeggiava = lampeggia;
      return false;
    }, 30);
    prese[n] = pizzicate - vuote;
    EXPECT_LT(vuote * 4, pizzicate) << "its pinches as pieces come are timed to catch them";
    EXPECT_NE(k->difficoltaCalcolata, chance) << "the strength follows the score";
    EXPECT_EQ(k->difficoltaCPU, chance) << "its chance stays whatever the score";
    // Its blind pinches: every pause, whatever lies under its chopsticks.
    k->sogliaErroreCPURicavata = r.pausa;
    k->difficoltaCPU = 0;
    ASSERT_TRUE(h.RunUntil([&] { return !b.isPizzicando; }, 1));
    k->timerErroreCPU = 0;
    const double inizio = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b.isPizzicando); }, r.pausa + 1));
    EXPECT_NEAR(engine::Time::time() - inizio, r.pausa, 2.0 / 60);
    ASSERT_TRUE(h.RunUntil([&] { return !b.isPizzicando; }, 1));
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(b.isPizzicando); }, r.pausa + 1));
    EXPECT_NEAR(engine::Time::time() - inizio, 2 * r.pausa, 3.0 / 60);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  EXPECT_LT(prese[0], prese[1]);
  EXPECT_LT(prese[1], prese[2]);
}

TEST_F(SushiTest, TheComputerPinchesOnlyAtFullSpin) {
  ControllerSushi* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  BacchetteSushi& b = Di(*k, Giocatore::BLU);
  ASSERT_TRUE(h.RunUntil([&] { return !b.isPizzicando; }, 1));
  k->difficoltaCPU = 1;
  k->SetVelocitaPiatto(k->velocitaRotazione * 0.5f);
  PeltoTween::Cancella(&k->gameObject(), Tween::TipoTween::ValoreFloat);
  b.PizzicoCPU();
  EXPECT_FALSE(b.isPizzicando) << "not while the plate speeds up or slows down";
  k->SetVelocitaPiatto(k->velocitaRotazione);
  b.PizzicoCPU();
  EXPECT_TRUE(b.isPizzicando);
  // Red's chopsticks never act for the computer.
  BacchetteSushi& r = Di(*k, Giocatore::ROSSO);
  r.PizzicoCPU();
  EXPECT_FALSE(r.isPizzicando);
}

TEST_F(SushiTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(9);
    ControllerSushi* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    k->punteggioPerVincere = 6;  // a short game
    // Red taps now and then at random; blue's own taps do nothing against the computer.
    const int blu = k->punteggioBlu;
    Tocca(Giocatore::BLU);
    EXPECT_EQ(k->punteggioBlu, blu);
    ASSERT_TRUE(h.RunUntil([&] {
      if (engine::Random::Range(0, 120) == 0) Tocca(Giocatore::ROSSO);
      return static_cast<bool>(k->vinto);
    }, 120)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerSushi>;

class SushiTemplateGuasto : public SushiTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(SushiTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerSushi* k = AvviaGuasto<ControllerSushi>("34_SUSHI", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerSushi: ") + caso.messaggio, *k);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, SushiTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"ThreePlaces", [](ControllerSushi& k) { k.posizioniInizialiPezzi.pop_back(); },
                   "posizioniInizialiPezzi needs exactly 4 places, found 3"},
        CasoGuasto{"FivePlaces", [](ControllerSushi& k) { k.posizioniInizialiPezzi.push_back(k.posizioniInizialiPezzi[0]); },
                   "posizioniInizialiPezzi needs exactly 4 places, found 5"},
        CasoGuasto{"BlurRangeUpsideDown", [](ControllerSushi& k) { k.blur->rotazioneMinimaPerEffetto = 7; },
                   "blur needs rotazioneMinimaPerEffetto < rotazioneMassimaPerEffetto"},
        CasoGuasto{"NoPiece", [](ControllerSushi& k) { k.prefabSashimi = {}; }, "prefabSashimi is missing"},
        CasoGuasto{"NoBlueChopsticks", [](ControllerSushi& k) { k.giocatoreBlu = {}; }, "giocatoreBlu is missing"},
        CasoGuasto{"ChopsticksWithoutAMouth", [](ControllerSushi& k) { k.giocatoreRosso->bocca = {}; },
                   "giocatoreRosso.bocca is missing"},
        CasoGuasto{"NoCatchLayer", [](ControllerSushi& k) { k.giocatoreBlu->layerMaskSushi = 0; },
                   "giocatoreBlu.layerMaskSushi names no layer"},
        CasoGuasto{"NoBlindPause", [](ControllerSushi& k) { k.sogliaErroreCPU.valoreMedium = 0; },
                   "sogliaErroreCPU.valoreMedium must be above 0"},
        CasoGuasto{"NoTarget", [](ControllerSushi& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(SushiTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerSushi* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(0.5);
  // Red's chopsticks closing on a piece as it passes, at full spin with its blur.
  ASSERT_TRUE(h.RunUntil([&] { return PezzoInArrivo(*k, Di(*k, Giocatore::ROSSO)); }, 2));
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.05);
  const char* dove = std::getenv("SUSHI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/sushi.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  auto indaco = [](engine::Color32 c) { return c.b > c.r + 60 && c.b > c.g + 40; };
  auto salmone = [](engine::Color32 c) { return c.r > 200 && c.g > 90 && c.g < 190 && c.b < 140; };
  auto riso = [](engine::Color32 c) { return c.r > 230 && c.g > 230 && c.b > 220; };
  // The plate's indigo rim, its white well, a piece where it rides.
  EXPECT_GT(QuotaIntorno(px, {0, 3.55f, 0}, 0.08f, indaco, cam), 0.8f);
  EXPECT_GT(QuotaIntorno(px, {-1.6f, 0.9f, 0}, 0.2f, riso, cam), 0.8f);
  int pezzi = 0;
  for (const auto& p : k->pezziInCampo)
    if (p && p->transform().parent() == &k->scriptRotazione->transform() && !p->GetComponent<Sashimi>()->isOnigiri) {
      EXPECT_GT(QuotaIntorno(px, p->transform().position(), 0.2f, salmone, cam), 0.5f) << "a salmon piece";
      ++pezzi;
    }
  EXPECT_GT(pezzi, 0);
  // Each pair of chopsticks has its bands in its player's colour.
  EXPECT_GT(QuotaIntorno(px, Di(*k, Giocatore::ROSSO).etichettaColorataSX->transform().position(), 0.12f, Rosso, cam), 0.8f);
  EXPECT_GT(QuotaIntorno(px, Di(*k, Giocatore::BLU).etichettaColorataDX->transform().position(), 0.12f, Blu, cam), 0.8f);
  engine::RenderSystem::Shutdown();
}

}  // namespace
