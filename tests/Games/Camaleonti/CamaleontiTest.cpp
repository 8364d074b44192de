// Chameleons played through its real template on the 720 x 1280 screen (64 pixels a world unit;
// the camera looks at world (0, 5), so the world's origin sits 320 pixels below the screen's
// middle while red is the chameleon). Red's finger is id 0, blue's id 1; the flier's stick shows
// up under a finger in the flier's half (sterzotest).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "Games/Camaleonti/ControllerCamaleonti.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::Camaleonti;
using engine::Vector2;
using engine::Vector3;

namespace {

class CamaleontiTest : public ShellTest {
 protected:
  ControllerCamaleonti* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("47_CAMALEONTI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerCamaleonti>();
    return k;
  }
  // The first turn: the chameleon has entered and may shoot.
  bool AttendiLingua() { return h.RunUntil([&] { return k->camaleonte->canLick.get(); }, 10); }
  // The next turn after a swap.
  bool AttendiTurno() {
    return h.RunUntil([&] { return k->vinto || (!k->isCambiandoTurno && k->camaleonte->canLick); }, 10);
  }
  Camaleonte& Cam() const { return *k->camaleonte; }
  LibellulaCamaleonte& Lib() const { return *k->libellulaCamaleonte; }
  const engine::Camera& Vista() const { return *k->telecamera->GetComponent<engine::Camera>(); }
  Vector2 Schermo(Vector3 mondo) const {
    const Vector3 s = Vista().WorldToScreenPoint(mondo);
    return {s.x, s.y};
  }
  // One shot at `dove` played to its end (the swap it may start is left to run).
  void Spara(Vector3 dove) {
    ASSERT_TRUE(Cam().canLick && !Cam().isLinguaFuori);
    Cam().Colpisci(dove);
    ASSERT_TRUE(Cam().isLinguaFuori);
    ASSERT_TRUE(h.RunUntil([&] { return !Cam().isLinguaFuori; }, 2));
  }
  // A shot that catches the dragonfly, or one that misses it by far.
  void Prendi() { Spara(Lib().transform().position()); }
  void Manca() {
    const Vector3 l = Lib().transform().position();
    Spara({l.x > 0 ? -4.0f : 4.0f, l.y > 1 ? -1.5f : 3.8f, 0});
  }
  void Ferma() {
    Lib().isAttiva = false;  // the computer's dragonfly stays where it is put
    Metti(Lib(), {0.5f, 1.5f});
  }

  ControllerCamaleonti* k = nullptr;
};

TEST_F(CamaleontiTest, ATapOnTheChameleonAndTheDragonflysStickAtOnceEachReachOnlyTheirOwn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiLingua());
  Metti(Lib(), {-2, 1});
  const Vector3 l0 = Lib().transform().position();
  // Red taps a point of its half far from the dragonfly; blue pushes its stick to its own right
  // (the screen's left), both in the same frame.
  const Vector3 bersaglio(3, 3, 0);
  h.FingerDown(0, Schermo(bersaglio));
  h.FingerDown(1, kCentroBlu);
  h.Step();
  EXPECT_TRUE(Cam().isLinguaFuori) << "red's tap shot the tongue";
  h.FingerMove(1, kCentroBlu + Vector2(-kDeflessionePiena, 0));
  h.RunFor(0.1);
  // A second tap while the tongue is out does nothing.
  const int tentativi = Cam().tentativi;
  h.FingerUp(0);
  h.Step();
  h.FingerDown(0, Schermo({-3, 3.5f, 0}));
  h.Step();
  h.RunFor(0.4);
  h.FingerUp(0);
  EXPECT_EQ(Cam().tentativi, tentativi + 1) << "one shot, one miss";
  EXPECT_EQ(k->punteggioRosso, k->vitaIniziale - 1);
  EXPECT_LT(Lib().transform().position().x - l0.x, -1.0f) << "blue's stick flies the dragonfly";
  EXPECT_NEAR(Lib().transform().position().y, l0.y, 0.1f);
  EXPECT_LT(static_cast<Vector2>(Lib().direzioneMovimento).x, -0.9f);
  h.FingerUp(1);
  h.Step();
}

TEST_F(CamaleontiTest, TheDragonflyGoesTheWayItsStickPointsOnTheTurnedScreenToo) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiLingua());
  Ferma();
  struct Caso {
    const char* nome;
    int dito;
    Vector2 centro;
  };
  for (const Caso& caso : {Caso{"blue flies, red is the chameleon", 1, kCentroBlu}, Caso{"red flies in the turned view", 0, kCentroRosso}}) {
    SCOPED_TRACE(caso.nome);
    Metti(Lib(), {0, 1});
    const Vector2 s0 = Schermo(Lib().transform().position());
    Premi(h, caso.dito, caso.centro, {1, 0});  // the stick to the screen's right
    h.RunFor(0.3);
    Lascia(h, caso.dito);
    const Vector2 s1 = Schermo(Lib().transform().position());
    EXPECT_GT(s1.x - s0.x, 40) << "it moves right on the screen";
    EXPECT_NEAR(s1.y, s0.y, 4);
    if (caso.dito == 1) {
      k->CambiaTurno();
      ASSERT_TRUE(AttendiTurno());
      EXPECT_EQ(k->turnoCamaleonte, Giocatore::BLU);
      EXPECT_NEAR(k->telecamera->localEulerAngles().z, 180, 0.5f) << "the view has turned";
    }
  }
  // The dragonfly stays in its box.
  Metti(Lib(), {4, 3.5f});
  Premi(h, 0, kCentroRosso, {-1, -1});  // toward the world's +x, +y on the turned screen
  h.RunFor(1);
  Lascia(h, 0);
  EXPECT_FLOAT_EQ(Lib().transform().position().x, Lib().areaMovimento.xMassima);
  EXPECT_FLOAT_EQ(Lib().transform().position().y, Lib().areaMovimento.yMassima);
}

TEST_F(CamaleontiTest, TurnAndTryTable) {
  struct Caso {
    const char* nome;
    int turno;             // 0: red is the chameleon, 1: blue
    int rosso, blu;        // tries before the shot
    int tentativi;         // shots already taken in the turn
    bool preso;            // the shot catches
    const char* vincitore; // "red", "blue" or "" (play goes on)
    int turnoDopo, rossoDopo, bluDopo;
  };
  const Caso casi[] = {
      {"red misses with tries left: red's turn goes on", 0, 3, 3, 0, false, "", 0, 2, 3},
      {"red's third shot misses: blue's turn", 0, 3, 3, 2, false, "", 1, 2, 3},
      {"red runs out: blue's turn", 0, 1, 3, 0, false, "", 1, 0, 3},
      {"red catches: blue's turn, tries as they are", 0, 2, 3, 1, true, "", 1, 2, 3},
      {"blue catches, red has tries: the next pair of turns", 1, 2, 3, 0, true, "", 0, 2, 3},
      {"blue catches, red has none: blue wins at once", 1, 0, 2, 0, true, "blue", 1, 0, 2},
      {"blue runs out, red has tries: red wins", 1, 2, 1, 0, false, "red", 1, 2, 0},
      {"both run out: both refilled, red's turn", 1, 0, 1, 0, false, "", 0, 3, 3},
      {"blue's third shot misses with tries left: the next pair", 1, 1, 3, 2, false, "", 0, 1, 2},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiLingua());
    Ferma();
    if (caso.turno == 1) {
      k->CambiaTurno();
      ASSERT_TRUE(AttendiTurno());
      Ferma();
    }
    ASSERT_EQ(k->turno, caso.turno);
    k->punteggioRosso = caso.rosso;
    k->punteggioBlu = caso.blu;
    Cam().tentativi = caso.tentativi;
    if (caso.preso) Prendi();
    else Manca();
    if (*caso.vincitore) {
      ASSERT_TRUE(h.RunUntil([&] { return c->vinto && c->animatingGameFinished; }, 3));
      ASSERT_TRUE(AttendiMenu()) << Registro();
      EXPECT_EQ(c->ultimoFinePartita, std::string(caso.vincitore) == "red" ? Models::GameFinishedState::RED_WIN
                                                                          : Models::GameFinishedState::BLUE_WIN);
      continue;
    }
    ASSERT_TRUE(AttendiTurno());
    EXPECT_FALSE(k->vinto);
    EXPECT_EQ(k->turno, caso.turnoDopo);
    EXPECT_EQ(k->turnoCamaleonte, caso.turnoDopo == 0 ? Giocatore::ROSSO : Giocatore::BLU);
    EXPECT_EQ(k->punteggioRosso, caso.rossoDopo);
    EXPECT_EQ(k->punteggioBlu, caso.bluDopo);
    if (caso.preso) EXPECT_TRUE(Lib().transizione->activeSelf()) << "the dragonfly is back for the next turn";
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(CamaleontiTest, ASwapTurnsTheViewTintsTheChameleonAndHandsTheStickOver) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  EXPECT_EQ(k->punteggioRosso, k->vitaIniziale);
  EXPECT_EQ(k->punteggioBlu, k->vitaIniziale);
  EXPECT_LT(Cam().transform().position().y, static_cast<Vector3>(Cam().posizioneDentro).y - 2) << "hidden until the countdown ends";
  ASSERT_TRUE(AttendiLingua());
  EXPECT_NEAR(Cam().transform().position().y, static_cast<Vector3>(Cam().posizioneDentro).y, 1e-3f);
  EXPECT_EQ(k->PrendiJoystick(), k->joystickBlu.get());
  Ferma();
  Prendi();
  EXPECT_TRUE(k->isCambiandoTurno);
  EXPECT_FALSE(k->canTap);
  h.RunFor(0.9);
  EXPECT_EQ(Cam().scriptColoraParti->listaSprite[0]->color, Cam().scriptColoraParti->coloreBlu);
  ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 2));
  EXPECT_EQ(k->PrendiJoystick(), k->joystickRosso.get());
  EXPECT_FALSE(Cam().canLick) << "the flier moves first";
  EXPECT_NEAR(Lib().transform().position().magnitude(), 0, 0.05f) << "the dragonfly is back in the middle";
  ASSERT_TRUE(AttendiTurno());
  EXPECT_EQ(Cam().tentativi, 0);
}

TEST_F(CamaleontiTest, TheComputerTable) {
  struct Caso {
    Difficolta d;
    float forza;  // the middle of the setting's range
  };
  float attesaPrima = 1e9f, erroreMedioPrima = 1e9f;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.25f}, Caso{Difficolta::Medium, 0.625f}, Caso{Difficolta::Hard, 0.875f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    EXPECT_FALSE(k->joystickBlu->gameObject().activeInHierarchy()) << "the computer has no stick";
    ASSERT_TRUE(AttendiLingua());
    ASSERT_NEAR(k->difficoltaCalcolata, caso.forza, 1e-3f);
    // Red is the chameleon: the computer flies, turning every so often.
    const Vector2 d0 = Lib().direzioneMovimento;
    const double via = engine::Time::time();
    Lib().timerFrequenzaCPU = 0;
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<Vector2>(Lib().direzioneMovimento) != d0; }, 3));
    EXPECT_NEAR(engine::Time::time() - via, k->PerForza(k->intervalloFrequenzaCPULibellula), 0.03);
    // Blue's turn: the tap area is off, the computer shoots by itself.
    k->CambiaTurno();
    ASSERT_TRUE(AttendiTurno());
    EXPECT_FALSE(Cam().triggerTouchable->gameObject().activeInHierarchy());
    Cam().canLick = false;
    Ferma();
    k->punteggioBlu = 99;  // no end of the turn by running out
    const float attesa = k->PerForza(k->intervalloFrequenzaCPU);
    float erroreTotale = 0;
    const int colpi = 20;
    Metti(Lib(), {0, 1});
    Lib().direzioneMovimento = Vector2(0.6f, 0);
    for (int i = 0; i < colpi; ++i) {
      // Each aim is where the dragonfly's way takes it next, off by at most the error.
      const Vector3 m = Cam().MiraCPU(k->PerForza(k->intervalloPrecisioneCPU));
      const Vector3 d = m - (Lib().transform().position() + Vector3(0.6f, 0, 0));
      EXPECT_LE(Vector2(d.x, d.y).magnitude(), k->PerForza(k->intervalloPrecisioneCPU) + 1e-3f);
      EXPECT_TRUE(Lib().areaMovimento.IsPositionInside({m.x, m.y, Lib().areaMovimento.zMinima}));
      erroreTotale += Vector2(d.x, d.y).magnitude();
    }
    Cam().tentativi = -100;
    Cam().canLick = true;
    Cam().timerFrequenzaCPU = 0;
    const double pronto = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return Cam().isLinguaFuori.get(); }, 4));
    const float tempo = static_cast<float>(engine::Time::time() - pronto);
    EXPECT_NEAR(tempo, attesa, 0.03f);
    EXPECT_LT(tempo, attesaPrima) << "a stronger computer shoots sooner";
    EXPECT_LT(erroreTotale / colpi, erroreMedioPrima) << "and aims better";
    attesaPrima = tempo;
    erroreMedioPrima = erroreTotale / colpi;
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(CamaleontiTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  std::mt19937 caso(5);
  std::uniform_real_distribution<float> x(60, 660), y(60, 600), a(0, 6.2832f);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiLingua());
    // Red taps and slides at random in its half: shots as the chameleon, the stick as the flier.
    bool giu = false;
    const bool finito = h.RunUntil([&] {
      const uint64_t f = engine::Time::frameCount() % 30;
      if (f == 0 && !giu) {
        const Vector2 p(x(caso), y(caso));
        h.FingerDown(0, p);
        h.FingerMove(0, p + Vector2(std::cos(a(caso)), std::sin(a(caso))) * kDeflessionePiena);
        giu = true;
      } else if (f == 18 && giu) {
        h.FingerUp(0);
        giu = false;
      }
      return k->vinto;
    }, 300);
    if (giu) h.FingerUp(0);
    ASSERT_TRUE(finito) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Camaleonte>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerCamaleonti>;

class CamaleontiTemplateGuasto : public CamaleontiTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(CamaleontiTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerCamaleonti>("47_CAMALEONTI", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerCamaleonti: ") + caso.messaggio, *g);
  EXPECT_TRUE(engine::FindObjectsOfType<Camaleonte>(true).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Casi, CamaleontiTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoShots", [](auto& g) { g.tentativiMassimi = 0; }, "tentativiMassimi must be at least 1, found 0"},
        CasoGuasto{"NoTries", [](auto& g) { g.vitaIniziale = -2; }, "vitaIniziale must be at least 1, found -2"},
        CasoGuasto{"NoShotTime", [](auto& g) { g.camaleonte->velocitaColpo = 0; }, "camaleonte.velocitaColpo must be above 0, found 0.000000"},
        CasoGuasto{"NoRetractTime", [](auto& g) { g.camaleonte->velocitaRitrarre = -1; },
                   "camaleonte.velocitaRitrarre must be above 0, found -1.000000"},
        CasoGuasto{"NoTongueEnd", [](auto& g) { g.camaleonte->posizioneFinaleLingua = {}; }, "camaleonte needs its tongue's base and end"},
        CasoGuasto{"FlatBox", [](auto& g) { g.libellulaCamaleonte->areaMovimento.yMassima = g.libellulaCamaleonte->areaMovimento.yMinima; },
                   "libellulaCamaleonte.areaMovimento has no area"},
        CasoGuasto{"NoDragonfly", [](auto& g) { g.libellulaCamaleonte = {}; }, "libellulaCamaleonte is missing"},
        CasoGuasto{"NoBlueStick", [](auto& g) { g.joystickBlu = {}; }, "joystickBlu is missing"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(CamaleontiTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiLingua());
  Ferma();
  Metti(Lib(), {2.2f, 2.4f});
  // Red's tongue on its way toward the dragonfly.
  Cam().Colpisci({1.6f, 2.0f, 0});
  h.RunFor(0.12);
  const char* dove = std::getenv("CAMALEONTI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/camaleonti.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  const engine::Camera* cam = &Vista();
  // The chameleon shows red's colour, the tongue its pink between the mouth and the tip, the
  // dragonfly its teal, the meadow its green.
  EXPECT_GT(QuotaIntorno(px, Cam().transform().position(), 0.25f, shelltest::Rosso, cam), 0.6f);
  const Vector3 bocca = Cam().posizioneInizialeLingua->position(), punta = Cam().posizioneFinaleLingua->position();
  const engine::Color32 lingua = ColoreA(px, bocca + (punta - bocca) * 0.5f, cam);
  EXPECT_GT(lingua.r, 200);
  EXPECT_GT(lingua.r, lingua.g + 80);
  const engine::Color32 libellula = ColoreA(px, Lib().mesh->position() + Lib().mesh->right() * -0.3f, cam);
  EXPECT_GT(libellula.g, libellula.r + 60);
  EXPECT_GT(libellula.b, libellula.r + 60);
  const engine::Color32 prato = ColoreA(px, {-3.5f, 9, 0}, cam);
  EXPECT_GT(prato.g, prato.r + 50);
  EXPECT_GT(prato.g, prato.b + 50);
  engine::RenderSystem::Shutdown();
}

}  // namespace
