// The car race played through its real template on the 720 x 1280 screen (64 pixels a world unit,
// the origin at the centre). Each player drives with the world stick of their own half: a finger
// anywhere in the half steers toward where it lies from the stick's centre, at full push beyond
// one unit. Red's finger is id 0, blue's id 1. The track runs clockwise, from the start line on
// the left (checkpoint 0) up, round the top, down the right side and round the bottom.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "Games/Macchinina/CheckpointMacchinina.h"
#include "Games/Macchinina/ControllerMacchinine.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/Games/SterzoTestUtil.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Macchinina::CheckpointMacchinina;
using Quorvane::Vessaros::Macchinina::ControllerMacchinine;
using Quorvane::Vessaros::Macchinina::WaypointMacchinina;
using Auto = Quorvane::Vessaros::Macchinina::Macchinina;
using engine::Vector2;
using engine::Vector3;
using sterzotest::Pos;

namespace {

Vector2 Pixel(Vector2 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class MacchininaTest : public ShellTest {
 protected:
  ControllerMacchinine* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("46_MACCHININA", cpu, d);
    if (!AttendiGioco()) return nullptr;
    k = c->scenaAttiva->GetComponent<ControllerMacchinine>();
    return k;
  }
  bool AttendiVia() { return h.RunUntil([&] { return k->canTap; }, 10); }
  Auto& Rossa() const { return *k->macchininaRossa; }
  Auto& Blu() const { return *k->macchininaBlu; }
  static engine::Rigidbody2D& Corpo(const Auto& m) { return *m.myRigid; }
  // Puts a car at `dove` facing `angolo` degrees (0: up), at rest.
  static void Metti(Auto& m, Vector2 dove, float angolo = 0) {
    engine::Rigidbody2D& rb = Corpo(m);
    rb.SetVelocity(Vector2::zero());
    rb.SetPosition(dove);
    rb.SetRotation(angolo);
  }
  // The centre of a player's stick, in screen pixels.
  Vector2 CentroStick(Giocatore g) const { return Pixel(Pos(*(g == Giocatore::ROSSO ? Rossa() : Blu()).joystick)); }
  // A finger on the player's half, `verso` (a world direction) from the stick's centre, 1.5 units out.
  void Sterza(int dito, Giocatore g, Vector2 verso, bool giu) {
    const Vector2 p = CentroStick(g) + verso.normalized() * 96.0f;
    if (giu) h.FingerDown(dito, p);
    else h.FingerMove(dito, p);
  }
  engine::Collider2D& Checkpoint(int n) const {
    for (CheckpointMacchinina* cp : c->scenaAttiva->GetComponentsInChildren<CheckpointMacchinina>(true))
      if (cp->numeroCheckPoint == n) return *cp->GetComponent<engine::Collider2D>();
    throw std::runtime_error("no checkpoint " + std::to_string(n));
  }
  engine::Collider2D& Waypoint(int n) const {
    for (WaypointMacchinina* w : c->scenaAttiva->GetComponentsInChildren<WaypointMacchinina>(true))
      if (w->numeroWaypoint == n) return *w->GetComponent<engine::Collider2D>();
    throw std::runtime_error("no waypoint " + std::to_string(n));
  }

  ControllerMacchinine* k = nullptr;
};

TEST_F(MacchininaTest, TwoSticksHeldAtOnceEachDrivesOnlyItsOwnCar) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  // Both cars stand apart on the open asphalt, facing up; red steers to the screen's right, blue
  // to the screen's left, both fingers going down in the same frame.
  Metti(Rossa(), {0, -7.6f}, -90);
  Metti(Blu(), {0, 7.6f}, 90);
  Sterza(0, Giocatore::ROSSO, {1, 0}, true);
  Sterza(1, Giocatore::BLU, {-1, 0}, true);
  h.RunFor(0.5);
  EXPECT_GT(Rossa().transform().up().x, 0.99f) << "red faces its stick's way";
  EXPECT_LT(Blu().transform().up().x, -0.99f);
  EXPECT_GT(Corpo(Rossa()).velocity().x, 2.0f);
  EXPECT_LT(Corpo(Blu()).velocity().x, -2.0f);
  EXPECT_NEAR(Corpo(Rossa()).velocity().y, 0, 0.3f);
  EXPECT_NEAR(Corpo(Blu()).velocity().y, 0, 0.3f);
  // The knob shows each stick's way.
  EXPECT_GT(Rossa().joystick->manopola->position().x, Pos(*Rossa().joystick).x + 0.4f);
  EXPECT_LT(Blu().joystick->manopola->position().x, Pos(*Blu().joystick).x - 0.4f);

  // Blue lets go: it keeps its heading and coasts to a stop; red turns on with its own stick.
  h.FingerUp(1);
  Sterza(0, Giocatore::ROSSO, {0, 1}, false);
  h.RunFor(1.5);
  EXPECT_LT(Blu().transform().up().x, -0.99f) << "a stick let go keeps the heading";
  EXPECT_LT(Corpo(Blu()).velocity().magnitude(), 0.3f);
  EXPECT_GT(Rossa().transform().up().y, 0.99f);
  EXPECT_GT(Corpo(Rossa()).velocity().y, 2.0f);
  h.FingerUp(0);
  h.Step();
}

TEST_F(MacchininaTest, BetweenTwoPeopleTheFirstToFinishItsLapsWins) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red" : "blue");
    ASSERT_NE(Avvia(false), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    Auto& m = vincitore == Giocatore::ROSSO ? Rossa() : Blu();
    Auto& altra = vincitore == Giocatore::ROSSO ? Blu() : Rossa();
    // One lap short of the target, past every checkpoint but the last return over the line.
    if (vincitore == Giocatore::ROSSO) k->punteggioRosso = k->punteggioPerVincere - 1;
    else k->punteggioBlu = k->punteggioPerVincere - 1;
    m.ultimoCheckPointToccato = k->numeroCheckPoint - 1;
    Metti(altra, {4.3f, -8.0f}, 90);
    Metti(m, {-2.4f, -2.2f});
    const int dito = vincitore == Giocatore::ROSSO ? 0 : 1;
    Sterza(dito, vincitore, {0, 1}, true);
    ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 3)) << "the car drives up over the start line";
    h.FingerUp(dito);
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->punteggioPerVincere);
    EXPECT_TRUE(Corpo(m).isKinematic() && Corpo(altra).isKinematic()) << "both cars stop";
    EXPECT_EQ(Corpo(m).velocity(), Vector2::zero());
    EXPECT_FALSE(k->canTap);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN
                                                                  : Models::GameFinishedState::BLUE_WIN);
  }
}

TEST_F(MacchininaTest, CheckpointTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  ASSERT_EQ(k->numeroCheckPoint, 4);
  struct Caso {
    const char* nome;
    std::vector<int> passati;
    int giri, ultimo;
  };
  const Caso casi[] = {
      {"every checkpoint in order and the line: a lap", {1, 2, 3, 0}, 1, 0},
      {"the line again right after a lap: nothing", {1, 2, 3, 0, 0}, 1, 0},
      {"standing on the start line: nothing", {0}, 0, 0},
      {"a skipped checkpoint: no lap at the line", {1, 3, 0}, 0, 1},
      {"...until the missing one and every later one are passed", {1, 3, 0, 2, 3, 0}, 1, 0},
      {"a repeated checkpoint counts once", {1, 1, 2, 2}, 0, 2},
      {"driving backwards over the line: nothing", {3, 0}, 0, 0},
      {"two laps", {1, 2, 3, 0, 1, 2, 3, 0}, 2, 0},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    k->punteggioRosso = 0;
    Rossa().ultimoCheckPointToccato = 0;
    for (int n : caso.passati) Rossa().OnTriggerEnter2D(Checkpoint(n));
    EXPECT_EQ(k->punteggioRosso, caso.giri);
    EXPECT_EQ(Rossa().ultimoCheckPointToccato, caso.ultimo);
  }
  EXPECT_EQ(k->punteggioBlu, 0) << "red's laps are red's";
  // Through the physics: a car put on checkpoint 1 after the line has passed it.
  Rossa().ultimoCheckPointToccato = 0;
  Metti(Rossa(), Pos(Checkpoint(1)), -90);
  h.Step(2);
  EXPECT_EQ(Rossa().ultimoCheckPointToccato, 1);
}

TEST_F(MacchininaTest, WaypointTable) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  const int n = static_cast<int>(k->listaWaypoint.size());
  ASSERT_EQ(n, 16);
  struct Caso {
    const char* nome;
    int ultimo;
    std::vector<int> passati;
    int ultimoDopo, bersaglio;
  };
  const Caso casi[] = {
      {"the next one: aim at the one after", 0, {1}, 1, 2},
      {"the same one again: nothing", 3, {3}, 3, -1},
      {"skipping one: ignored", 3, {5}, 3, -1},
      {"the last one: aim at 0", 14, {15}, 15, 0},
      {"0 after the last: aim at 1", 15, {0}, 0, 1},
      {"0 before the last: ignored", 7, {0}, 7, -1},
      {"a run of them", 0, {1, 2, 3}, 3, 4},
  };
  for (const Caso& caso : casi) {
    SCOPED_TRACE(caso.nome);
    Blu().ultimoWaypointToccato = caso.ultimo;
    Blu().waypointDaRaggiungere = -1;
    for (int w : caso.passati) Blu().OnTriggerEnter2D(Waypoint(w));
    EXPECT_EQ(Blu().ultimoWaypointToccato, caso.ultimoDopo);
    EXPECT_EQ(Blu().waypointDaRaggiungere, caso.bersaglio);
  }
  // The computer steers at its target: the stick points from the car to the waypoint.
  Metti(Blu(), {0, 0});
  Blu().waypointDaRaggiungere = 4;
  h.Step(2);
  const Vector2 verso = (Pos(*k->listaWaypoint[4]) - Pos(Blu())).normalized();
  EXPECT_NEAR(Blu().joystick->direzione.x, verso.x, 0.05f);
  EXPECT_NEAR(Blu().joystick->direzione.y, verso.y, 0.05f);
  // A missing waypoint leaves it without a target: it keeps its last heading.
  k->listaWaypoint[5] = {};
  Blu().waypointDaRaggiungere = 5;
  const Vector2 prima = Blu().joystick->direzione;
  h.Step(3);
  EXPECT_EQ(static_cast<Vector2>(Blu().joystick->direzione), prima);
  Blu().waypointDaRaggiungere = 77;
  h.Step(2);
  EXPECT_EQ(static_cast<Vector2>(Blu().joystick->direzione), prima) << "a target past the list: none either";
}

TEST_F(MacchininaTest, TwoLapsInOneStepEndTheRaceOnce) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  k->punteggioRosso = k->punteggioBlu = k->punteggioPerVincere - 1;
  Rossa().ultimoCheckPointToccato = Blu().ultimoCheckPointToccato = k->numeroCheckPoint - 1;
  // Both cars reach the line in the same physics step.
  Rossa().OnTriggerEnter2D(Checkpoint(0));
  Blu().OnTriggerEnter2D(Checkpoint(0));
  EXPECT_TRUE(k->vinto);
  EXPECT_EQ(k->punteggioRosso, k->punteggioPerVincere);
  EXPECT_EQ(k->punteggioBlu, k->punteggioPerVincere - 1) << "a lap after the end counts nothing";
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 0);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(MacchininaTest, SteeringAndTheTrackTable) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  Auto& m = Rossa();
  // A stick of length zero neither turns nor drives the car.
  Metti(m, {0, -7.6f}, -90);
  m.joystick->direzione = Vector2::zero();
  m.Guida();
  h.Step(3);
  EXPECT_GT(m.transform().up().x, 0.99f);
  EXPECT_LT(Corpo(m).velocity().magnitude(), 1e-3f);
  // Each step turns the fraction potenzaSterzo of the way; a half stick pushes half as hard.
  struct Caso {
    Vector2 stick;
    float gradiDopoUnPasso;  // heading after one Guida from facing up (0), counter-clockwise
  };
  const float f = m.potenzaSterzo;
  for (const Caso& caso : {Caso{{-1, 0}, 90 * f}, Caso{{0.5f, 0}, -90 * f}, Caso{{0, 1}, 0}}) {
    Metti(m, {0, -7.6f}, 0);
    m.joystick->direzione = caso.stick;
    m.Guida();
    EXPECT_NEAR(Corpo(m).rotation(), caso.gradiDopoUnPasso, 0.1f);
  }
  // Off the asphalt the engine turns to the gravel sound, and the car is not slowed: a car at its
  // speed cap with its stick held keeps it on the grass as on the asphalt.
  struct Fondo {
    const char* nome;
    Vector2 partenza, verso;
    bool sterrato;
  };
  for (const Fondo& fondo : {Fondo{"asphalt", {-1.0f, -7.5f}, {1, 0}, false}, Fondo{"grass", {4.7f, -1.2f}, {0, 1}, true}}) {
    SCOPED_TRACE(fondo.nome);
    Metti(m, fondo.partenza, fondo.verso.x > 0 ? -90 : 0);
    m.joystick->direzione = Vector2::zero();
    h.Step(2);
    m.joystick->direzione = fondo.verso;
    Corpo(m).SetVelocity(fondo.verso * m.velocitaMassima);
    h.RunFor(0.15);
    EXPECT_EQ(m.sterrato, fondo.sterrato);
    EXPECT_EQ(m.motore->mute, fondo.sterrato);
    EXPECT_GT((fondo.sterrato ? m.motoreSterrato : m.motore)->volume(), 0.05f);
    if (fondo.sterrato) EXPECT_FALSE(m.motoreSterrato->mute);
    // (Capped before the world's step, so one step's push may show over the cap.)
    EXPECT_NEAR(Corpo(m).velocity().magnitude(), m.velocitaMassima, 0.04f * m.velocitaMassima);
  }
  m.joystick->direzione = Vector2::zero();
}

TEST_F(MacchininaTest, TheComputersSpeedFollowsItsDifficulty) {
  struct Caso {
    Difficolta d;
    float forza;  // the middle of the template's range: the strength at 0 - 0
  };
  float giroPrecedente = 1e9f;
  for (const Caso& caso : {Caso{Difficolta::Easy, 0.75f}, Caso{Difficolta::Medium, 0.86f}, Caso{Difficolta::Hard, 0.965f}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ASSERT_NE(Avvia(true, caso.d), nullptr) << Registro();
    EXPECT_NEAR(k->difficoltaCalcolata, caso.forza, 1e-4);
    const float cap = Blu().velocitaMassimaIniziale * caso.forza;
    EXPECT_NEAR(Blu().velocitaMassima, cap, 1e-4);
    EXPECT_FLOAT_EQ(Rossa().velocitaMassima, Blu().velocitaMassimaIniziale) << "red's cap is the template's";
    ASSERT_TRUE(AttendiVia());
    // Red stays out of the way; the computer drives its first lap by the waypoints.
    Metti(Rossa(), {5.0f, 8.8f});
    const double via = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu == 1; }, 30)) << "the computer finishes a lap";
    const float giro = static_cast<float>(engine::Time::time() - via);
    EXPECT_LT(giro, giroPrecedente) << "a harder computer laps faster";
    giroPrecedente = giro;
    EXPECT_NEAR(Blu().velocitaMassima, cap, 1e-4) << "the cap is not recomputed by the laps";
    EXPECT_EQ(k->punteggioRosso, 0);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(MacchininaTest, EveryDifficultyAgainstTheComputerPlaysToAnEndWithACleanLog) {
  const int tweenPrima = PeltoTween::Instance()->tweenAttivi;
  std::mt19937 caso(7);
  std::uniform_real_distribution<float> angolo(0, 6.2832f);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    ASSERT_TRUE(AttendiVia());
    // A finger on blue's half steers nothing: blue's stick is the computer's.
    h.FingerDown(1, CentroStick(Giocatore::BLU) + Vector2(96, 0));
    // Red holds its stick and turns it to a random way every 0.3 s.
    Sterza(0, Giocatore::ROSSO, {0, 1}, true);
    const bool finito = h.RunUntil([&] {
      if (engine::Time::frameCount() % 18 == 0) {
        const float a = angolo(caso);
        Sterza(0, Giocatore::ROSSO, {std::cos(a), std::sin(a)}, false);
      }
      return k->vinto;
    }, 90);
    h.FingerUp(0);
    h.FingerUp(1);
    ASSERT_TRUE(finito) << "red " << k->punteggioRosso << " blue " << k->punteggioBlu;
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<Auto>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<Joystick>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  VerificaNienteRimasto(tweenPrima);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerMacchinine>;

class MacchininaTemplateGuasto : public MacchininaTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(MacchininaTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* g = AvviaGuasto<ControllerMacchinine>("46_MACCHININA", caso.guasta);
  ASSERT_NE(g, nullptr);
  VerificaRifiuto(std::string("ControllerMacchinine: ") + caso.messaggio, *g);
  EXPECT_TRUE(engine::FindObjectsOfType<Auto>(true).empty());
}

CheckpointMacchinina& CheckpointDi(ControllerMacchinine& g, int n) {
  for (CheckpointMacchinina* cp : g.gameObject().GetComponentsInChildren<CheckpointMacchinina>(true))
    if (cp->numeroCheckPoint == n) return *cp;
  throw std::runtime_error("no checkpoint");
}
WaypointMacchinina& WaypointDi(ControllerMacchinine& g, int n) {
  for (WaypointMacchinina* w : g.gameObject().GetComponentsInChildren<WaypointMacchinina>(true))
    if (w->numeroWaypoint == n) return *w;
  throw std::runtime_error("no waypoint");
}

INSTANTIATE_TEST_SUITE_P(
    Casi, MacchininaTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NoLapTarget", [](auto& g) { g.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0, found 0"},
        CasoGuasto{"NoBlueCar", [](auto& g) { g.macchininaBlu = {}; }, "macchininaBlu is missing"},
        CasoGuasto{"NoStick", [](auto& g) { g.macchininaRossa->joystick = {}; }, "macchininaRossa.joystick is missing"},
        CasoGuasto{"SpeedCapZero", [](auto& g) { g.macchininaBlu->velocitaMassima = 0; },
                   "macchininaBlu.velocitaMassima must be above 0, found 0.000000"},
        CasoGuasto{"NoDrivingForce", [](auto& g) { g.macchininaRossa->accelerazione = -1; },
                   "macchininaRossa.accelerazione must be above 0, found -1.000000"},
        CasoGuasto{"CheckpointNumberedTwice", [](auto& g) { CheckpointDi(g, 3).numeroCheckPoint = 1; },
                   "numeroCheckPoint: the 4 checkpoints must be numbered 0 to 3 once each, found 0, 1, 1, 2"},
        CasoGuasto{"CheckpointsFromOne", [](auto& g) { CheckpointDi(g, 0).numeroCheckPoint = 4; },
                   "numeroCheckPoint: the 4 checkpoints must be numbered 0 to 3 once each, found 1, 2, 3, 4"},
        CasoGuasto{"OneCheckpoint",
                   [](auto& g) {
                     for (int n = 1; n < 4; ++n) engine::DestroyImmediate(&CheckpointDi(g, n).gameObject());
                   },
                   "numeroCheckPoint: the track needs at least 2 checkpoints, found 1"},
        CasoGuasto{"WaypointPastTheList", [](auto& g) { WaypointDi(g, 15).numeroWaypoint = 16; },
                   "numeroWaypoint of 'Waypoint15' must be 0 to 15 (16 waypoints), found 16"},
        CasoGuasto{"FirstTargetPastTheList", [](auto& g) { g.macchininaBlu->waypointDaRaggiungere = 16; },
                   "macchininaBlu.waypointDaRaggiungere must be 0 to 15, found 16"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(MacchininaTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiVia());
  h.RunFor(1.0);  // the start sign has gone
  // Red leads down the right side, blue chases round the top; both sticks held.
  Metti(Rossa(), {3.3f, -3.6f}, 160);
  Metti(Blu(), {-1.5f, 7.4f}, -80);
  Sterza(0, Giocatore::ROSSO, {-0.3f, -1}, true);
  Sterza(1, Giocatore::BLU, {1, -0.2f}, true);
  h.RunFor(0.2);
  const char* dove = std::getenv("MACCHININA_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/macchinina.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  ASSERT_EQ(px.width, 720);
  // Each car shows its colour on its bonnet beside the white stripe; the asphalt is grey, the lawn green.
  auto lato = [](const Auto& m) { return m.transform().position() + m.transform().up() * 0.4f + m.transform().right() * 0.19f; };
  EXPECT_GT(QuotaIntorno(px, lato(Rossa()), 0.06f, shelltest::Rosso), 0.8f);
  EXPECT_GT(QuotaIntorno(px, lato(Blu()), 0.06f, shelltest::Blu), 0.8f);
  const engine::Color32 asfalto = ColoreA(px, {3.3f, 1.0f, 0});
  EXPECT_LT(std::abs(asfalto.r - asfalto.b), 30);
  EXPECT_LT(asfalto.g, 130);
  const engine::Color32 prato = ColoreA(px, {-5.2f, -9.3f, 0});
  EXPECT_GT(prato.g, prato.r + 40);
  // The sticks' knobs sit off their centres, the way each finger pushes.
  const engine::Color32 pomello = ColoreA(px, Rossa().joystick->manopola->position());
  EXPECT_TRUE(shelltest::Rosso(pomello));
  engine::RenderSystem::Shutdown();
  h.FingerUp(0);
  h.FingerUp(1);
}

}  // namespace
