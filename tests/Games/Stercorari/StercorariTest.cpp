// Dung beetles played through its real template on the 720 x 1280 screen (64 pixels a world unit,
// the origin at the middle of the field). Each beetle reads the stick of its player's half every
// frame: its body turns toward the stick and it walks where it faces. Red's finger is id 0,
// blue's id 1. Red's home (the end line it scores at) is the bottom, blue's the top.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "Games/Stercorari/CoccinellaBumper.h"
#include "Games/Stercorari/ControllerStercorari.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/JoystickMobile.h"

using namespace shelltest;
using namespace sterzotest;
using namespace Quorvane::Vessaros::Stercorari;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Pixel(Vector2 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class StercorariTest : public ShellTest {
 protected:
  ControllerStercorari* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("45_STERCORARI", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerStercorari>();
    return k;
  }
  bool AttendiPartita() { return h.RunUntil([&] { return k->canTap; }, 10); }
  Stercorario& Rosso() const { return *k->stercorarioRosso; }
  Stercorario& Blu() const { return *k->stercorarioBlu; }
  PallinaLetame& Palla() const { return *k->letame; }
  // Steers a beetle's finger (already down at `centro`) for one frame: to the point behind the
  // ball away from `casa` (the end it pushes to), then through the ball toward it.
  void Spingi(Stercorario& s, int dito, Vector2 centro, float casa) {
    const Vector2 palla = Pos(Palla()), qui = Pos(s);
    const float dietro = casa < 0 ? 1.0f : -1.0f;
    const Vector2 presa = palla + Vector2(0, dietro * (Palla().colliderCerchio->radius + 0.6f));
    const bool allineato = std::fabs(qui.x - palla.x) < 0.35f && (qui.y - palla.y) * dietro > 0;
    const Vector2 verso = allineato ? Vector2(palla.x - qui.x, casa < 0 ? -1.0f : 1.0f).normalized()
                                    : (presa - qui).normalized();
    h.FingerMove(dito, centro + verso * 80.0f);
  }

  ControllerStercorari* k = nullptr;
};

TEST_F(StercorariTest, TwoSticksHeldAtOnceEachBeetleTurnsAndWalksWithItsOwn) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  const Vector2 rosso0 = Pos(Rosso()), blu0 = Pos(Blu());
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu);
  h.Step();
  h.FingerMove(0, kCentroRosso + Vector2(-80, 0));
  h.FingerMove(1, kCentroBlu + Vector2(80, 0));
  h.RunFor(1.2);
  // Each body has turned to its own stick and walks that way.
  EXPECT_LT(Rosso().mesh->up().x, -0.95f);
  EXPECT_GT(Blu().mesh->up().x, 0.95f);
  EXPECT_LT(Pos(Rosso()).x - rosso0.x, -1.5f);
  EXPECT_GT(Pos(Blu()).x - blu0.x, 1.5f);
  EXPECT_TRUE(Rosso().isWalking && Blu().isWalking);
  // Blue lets go: it stops at once (its stick reads zero), red walks on.
  h.FingerUp(1);
  h.Step(2);
  EXPECT_LT(Corpo(Blu()).velocity().magnitude(), 0.01f);
  EXPECT_FALSE(Blu().isWalking);
  EXPECT_NEAR(Corpo(Rosso()).velocity().magnitude(), Rosso().velocitaMovimento, 0.05f);
  h.FingerUp(0);
  h.Step();
  // A half-deflected stick walks at half speed along the facing, even while the body turns.
  JoystickMobile& stick = *Rosso().joystick;
  stick.SetDirezione(Vector2(0, 0.5f));
  h.Step();
  const Vector3 su = Rosso().mesh->up();
  EXPECT_LT(su.y, 0.9f) << "still turning";
  EXPECT_NEAR(Corpo(Rosso()).velocity().magnitude(), 0.5f * Rosso().velocitaMovimento, 0.02f);
  EXPECT_GT(Vector2::Dot(Corpo(Rosso()).velocity().normalized(), Vector2(su.x, su.y)), 0.999f);
  stick.SetDirezione(Vector2::zero());
}

TEST_F(StercorariTest, BetweenTwoPeopleTheBeetleThatRollsTheBallHomeWins) {
  struct Caso {
    Giocatore chi;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{Giocatore::ROSSO, Models::GameFinishedState::RED_WIN},
                           Caso{Giocatore::BLU, Models::GameFinishedState::BLUE_WIN}}) {
    const bool rosso = caso.chi == Giocatore::ROSSO;
    SCOPED_TRACE(rosso ? "red" : "blue");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    k->punteggioPerVincere = 2;
    Stercorario& s = rosso ? Rosso() : Blu();
    const int dito = rosso ? 0 : 1;
    const Vector2 centro = rosso ? kCentroRosso : kCentroBlu;
    for (int punto = 1; punto <= 2; ++punto) {
      ASSERT_TRUE(AttendiPartita()) << Registro();
      h.FingerDown(dito, centro);
      h.Step();
      const bool fatto = h.RunUntil([&] {
        Spingi(s, dito, centro, rosso ? -1.0f : 1.0f);
        return k->GetPunteggioGiocatore(caso.chi) == punto;
      }, 20);
      h.FingerUp(dito);
      h.Step();
      ASSERT_TRUE(fatto) << "point " << punto << " ball " << Pos(Palla()).x << "," << Pos(Palla()).y;
      EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(caso.chi)), 0);
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
  }
}

TEST_F(StercorariTest, EndLinesAndTheResetPause) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  struct Caso {
    const char* nome;
    float y;
    int rosso, blu;
  };
  for (const Caso& caso : {Caso{"just short of blue's line", 6.78f, 0, 0}, Caso{"on blue's line", 6.8f, 0, 1},
                           Caso{"past red's line", -7.0f, 1, 1}}) {
    SCOPED_TRACE(caso.nome);
    ASSERT_TRUE(AttendiPartita());
    Metti(Palla(), {0.5f, caso.y});
    Palla().posizioneOld = Vector3(0.5f, caso.y, 0);
    h.Step();
    EXPECT_EQ(k->punteggioRosso, caso.rosso);
    EXPECT_EQ(k->punteggioBlu, caso.blu);
  }
  // A point freezes the ball; another crossing during the reset pause scores nothing.
  EXPECT_FALSE(k->canTap);
  EXPECT_LT(Corpo(Palla()).velocity().magnitude(), 1e-4f);
  h.RunFor(0.5);
  Metti(Palla(), {0, 8});
  h.RunFor(0.4);
  EXPECT_EQ(k->punteggioBlu, 1);
  EXPECT_EQ(k->punteggioRosso, 1);
  // 1 s after the point the ball and the beetles are back; 1 s later play resumes.
  h.RunFor(0.2);
  EXPECT_NEAR(Pos(Palla()).magnitude(), 0, 1e-3);
  EXPECT_NEAR(Pos(Rosso()).x, -0.6f, 1e-3);
  EXPECT_NEAR(Pos(Rosso()).y, 2.2f, 1e-3);
  EXPECT_FALSE(k->canTap);
  ASSERT_TRUE(h.RunUntil([&] { return k->canTap; }, 1.1));
  EXPECT_FALSE(k->isResettandoMatch);
}

TEST_F(StercorariTest, TheBallGrowsWithTheDistanceItRolls) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  PallinaLetame& p = Palla();
  struct Caso {
    float distanza, crescita;
  };
  for (const Caso& caso : {Caso{0, 0}, Caso{2.5f, 0.25f}, Caso{5, 0.5f}, Caso{10, 1}, Caso{16, 1}}) {
    SCOPED_TRACE(caso.distanza);
    Metti(p, {0, 0});
    p.posizioneOld = Vector3::zero();
    p.distanzaPercorsa = caso.distanza;
    h.Step(2);
    EXPECT_NEAR(p.percentualeIngrandimento, caso.crescita, 0.01f);
    const auto lerp = [&](Vector2 r) { return r.x + (r.y - r.x) * p.percentualeIngrandimento; };
    EXPECT_NEAR(p.colliderCerchio->radius, lerp(p.intervalloCollider), 1e-4);
    EXPECT_NEAR(Corpo(p).mass, lerp(p.intervalloMassa), 1e-4);
    EXPECT_NEAR(p.inner->localScale().x, lerp(p.intervalloInner), 1e-4);
    EXPECT_NEAR(p.bordo->localScale().x, lerp(p.intervalloOutline), 1e-4);
  }
  // Rolling adds the way it goes; the reset makes it small again.
  p.distanzaPercorsa = 0;
  Metti(p, {0, 0});
  p.posizioneOld = Vector3::zero();
  Corpo(p).SetVelocity({3, 0});
  h.RunFor(0.5);
  EXPECT_NEAR(p.distanzaPercorsa, Pos(p).x, 0.05f);
  p.Resetta();
  EXPECT_EQ(p.distanzaPercorsa, 0);
  EXPECT_EQ(p.percentualeIngrandimento, 0);
  EXPECT_NEAR(p.colliderCerchio->radius, p.intervalloCollider.x, 1e-5);
}

TEST_F(StercorariTest, ALadybirdKicksTheBallOnlyWhenItsWingsAreStill) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  auto& bumper = *c->scenaAttiva->transform().Find("Coccinelle/CoccinellaA")->gameObject().GetComponent<CoccinellaBumper>();
  const Vector2 b = Pos(bumper);
  Metti(Rosso(), {3, -6});  // out of the ball's way
  Metti(Blu(), {-3, -6});
  auto colpo = [&] {
    Metti(Palla(), b + Vector2(1.2f, 0));
    Corpo(Palla()).SetVelocity({-4, 0});
    return h.RunUntil([&] { return Corpo(Palla()).velocity().x > 0; }, 1);
  };
  ASSERT_TRUE(colpo());
  EXPECT_TRUE(bumper.isAnimando);
  const float calcio = Corpo(Palla()).velocity().x;
  EXPECT_GT(calcio, 4) << "kicked away from its centre, times potenza";
  // A second strike while the wings still move: the ball only bounces.
  ASSERT_TRUE(colpo());
  EXPECT_TRUE(bumper.isAnimando);
  EXPECT_LT(Corpo(Palla()).velocity().x, 2) << "no kick while the wings move";
  ASSERT_TRUE(h.RunUntil([&] { return !bumper.isAnimando; }, 1));
  ASSERT_TRUE(colpo());
  EXPECT_GT(Corpo(Palla()).velocity().x, 4);
  // The wings close back to the left wing's rotation at creation.
  ASSERT_TRUE(h.RunUntil([&] { return !bumper.isAnimando; }, 1));
  EXPECT_LT(engine::Quaternion::Angle(bumper.alaDestra->rotation(), bumper.rotazioneAlaIniziale), 0.5f);
}

TEST_F(StercorariTest, TheHeadLooksAwayFromTheBallWithinItsLimit) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  Stercorario& s = Rosso();
  struct Caso {
    Vector2 palla;  // relative to the beetle, which faces down
    float angolo;   // the head's local z angle once settled
  };
  const float a = s.angoloRotazioneTestaMassimo;
  for (const Caso& caso : {Caso{{0, 1.5f}, 0}, Caso{{1.5f, 0}, 360 - a}, Caso{{-1.5f, 0}, a}, Caso{{0, -1.5f}, -1}}) {
    SCOPED_TRACE(caso.palla.x);
    Metti(s, {0, 3});
    Metti(Palla(), Vector2(0, 3) + caso.palla);
    h.RunFor(0.8);
    float z = std::fmod(s.testa->localEulerAngles().z + 360, 360);
    if (caso.angolo < 0) {
      EXPECT_TRUE(z < a + 0.01f || z > 360 - a - 0.01f) << z;
    } else {
      EXPECT_NEAR(std::fmin(std::fabs(z - caso.angolo), 360 - std::fabs(z - caso.angolo)), 0, 1.0f);
    }
  }
}

TEST_F(StercorariTest, TheComputersSpeedAndWanderingFollowItsStrength) {
  struct Caso {
    Difficolta d;
    float forza;
  };
  // The middles of the game's own strength ranges (the scores are 0 to 0).
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.525f}, Caso{Difficolta::Medium, 0.71f}, Caso{Difficolta::Hard, 0.91f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    ASSERT_TRUE(AttendiPartita());
    EXPECT_NEAR(k->difficoltaCalcolata, caso.forza, 1e-5);
    Stercorario& cpu = Blu();
    EXPECT_FALSE(c->scenaAttiva->transform().Find("Comandi/JoystickBlu")->gameObject().activeSelf());
    const auto lerp = [](Vector2 r, float t) { return r.x + (r.y - r.x) * t; };
    // Its speed: d of a full stick.
    h.Step();
    EXPECT_NEAR(cpu.velocitaMovimento, 3.2f * caso.forza, 1e-4);
    // How often it wanders, from each reset.
    cpu.Resetta();
    EXPECT_NEAR(cpu.timerFollia, lerp(cpu.intervalloFrequenzaFollia, caso.forza), 1e-4);
    // It heads for the goal of the area it stands in: well below the ball, the point just under it.
    Metti(cpu, {0.3f, -5});
    h.RunFor(0.5);
    const Vector3 meta = cpu.posizioneDaRaggiungere;
    EXPECT_NEAR(meta.x, Pos(Palla()).x, 0.05f);
    EXPECT_NEAR(meta.y, Pos(Palla()).y - 1.6f, 0.05f);
    EXPECT_GT(cpu.joystick->direzione.y, 0.9f) << "it writes its own stick";
    EXPECT_NEAR(Corpo(cpu).velocity().magnitude(), cpu.velocitaMovimento * cpu.joystick->direzione.magnitude(), 0.05f);
    // A spell of wandering lasts lerp(durata, 1 - d).
    cpu.timerFollia = 0;
    h.Step();
    ASSERT_TRUE(cpu.isFolle);
    const double inizio = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return !cpu.isFolle; }, 3));
    EXPECT_NEAR(engine::Time::time() - inizio, lerp(cpu.intervalloDurataFollia, 1 - caso.forza), 2.5 / 60);
    EXPECT_NEAR(cpu.timerFollia, lerp(cpu.intervalloFrequenzaFollia, caso.forza), 0.05f);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(StercorariTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiPartita());  // the countdown's cover takes no finger
    const bool finito = RossoACasoFinche(h, 21 + static_cast<unsigned>(d), [&] { return k->vinto; }, 400, 24);
    ASSERT_TRUE(finito) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(engine::FindObjectsOfType<Stercorario>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<CoccinellaBumper>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerStercorari>;

class StercorariTemplateGuasto : public StercorariTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(StercorariTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerStercorari>("45_STERCORARI", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerStercorari: ") + caso.messaggio, *g);
}

INSTANTIATE_TEST_SUITE_P(
    Casi, StercorariTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"GrowthOverNoDistance", [](auto& k) { k.letame->distanzaMassimaIngrandimento = 0; },
                   "letame.distanzaMassimaIngrandimento must be above 0, found 0"},
        CasoGuasto{"FootstepsAtNoSpeed", [](auto& k) { k.stercorarioBlu->velocitaMassimaPassi = 0; },
                   "stercorarioBlu.velocitaMassimaPassi must be above 0, found 0"},
        CasoGuasto{"NoBall", [](auto& k) { k.letame = {}; }, "letame is missing"},
        CasoGuasto{"NoStickForRed", [](auto& k) { k.stercorarioRosso->joystick = {}; }, "stercorarioRosso.joystick is missing"},
        CasoGuasto{"EndLinesSwapped", [](auto& k) { std::swap(k.lineaTraguardoRossa, k.lineaTraguardoBlu); },
                   "lineaTraguardoRossa must lie below lineaTraguardoBlu"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(StercorariTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiPartita());
  // A half-grown ball between the beetles, red pushing it; blue's stick held.
  Palla().distanzaPercorsa = 5;
  h.FingerDown(0, kCentroRosso);
  h.FingerDown(1, kCentroBlu + Vector2(-100, 40));
  h.Step();
  h.RunFor(1.2);
  h.FingerMove(1, kCentroBlu + Vector2(-100 + 50, 40 + 60));
  h.RunUntil([&] {
    Spingi(Rosso(), 0, kCentroRosso, -1);
    return false;
  }, 1.5);
  const char* dove = std::getenv("STERCORARI_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/stercorari.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  auto at = [&](Vector2 w) { const Vector2 q = Pixel(w); return px.At(static_cast<int>(q.x), static_cast<int>(q.y)); };
  const engine::Color32 palla = at(Pos(Palla()) + Vector2(0.1f, -0.1f));
  EXPECT_LT(palla.b, 110);
  EXPECT_GT(palla.r, palla.b + 20) << "the brown ball";
  const engine::Color32 casaRossa = at({-4, -8.6f});
  EXPECT_GT(casaRossa.r, 230);
  EXPECT_GT(casaRossa.g, 180) << "red's pink home";
  const engine::Color32 sabbia = at({-4.5f, -1});
  EXPECT_GT(sabbia.r, sabbia.b + 40) << "sand";
  engine::RenderSystem::Shutdown();
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
}

}  // namespace
