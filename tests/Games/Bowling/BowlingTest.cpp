// Bowling played through its real template by scripted fingers: the player's finger takes the ball
// behind the throw line, drags it sideways and flicks across the line; the pins are real bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "Games/Bowling/ControllerBowling.h"
#include "Games/Bowling/OmbraDeformabile.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Bowling::ControllerBowling;
using Quorvane::Vessaros::Bowling::OmbraDeformabile;
using engine::Vector2;
using engine::Vector3;
using engine::Quaternion;

namespace {

// Avvia must succeed before anything else is used, since the other helpers read through t without
// checking it. Pronto then waits until a ball can be thrown, Tira makes one throw out of finger
// events, and Frame repeats both until the turn passes. Scores and turns are read straight from
// the controller's fields.
class BowlingTest : public ShellTest {
 protected:
  // Hides the base class's Avvia and calls it with this game's scene name. It returns null if the
  // game does not start or the scene holds no controller, so each test asserts on the result
  // before touching t.
  ControllerBowling* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("15_BOWLING", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    t = g ? g->GetComponent<ControllerBowling>() : nullptr;
    return t;
  }
  // The screen pixel of a point of the lane's floor, through the game's camera as it is now.
  Vector2 Pixel(Vector3 w) const {
    // Computed afresh at each call because the camera hangs from a pivot that turns between the
    // players: the same floor point lands on another pixel once the view has changed.
    const engine::Camera* cam = t->pernoRotazione->Find("Telecamera")->gameObject().GetComponent<engine::Camera>();
    const Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  // The wait also ends when the game is won, so that a finished game does not use up the whole
  // limit, and the result is then false. The tween check matters because canTap alone does not say
  // that the view has stopped turning, and a pixel worked out during the turn would miss its floor
  // point.
  bool Pronto() {
    return h.RunUntil([&] { return t->vinto || (t->canTap && !t->pallaLanciata && !PeltoTween::IsTweening(&t->pernoRotazione->gameObject())); }, 20) && !t->vinto;
  }
  // Text for failure messages only: when a flick does not throw, it shows whose turn it was,
  // whether the ball was held and whether the touch area was on.
  std::string Stato() const {
    const Vector3 p = t->pallaRigid->position();
    return "turn " + std::to_string(static_cast<int>(t->turno)) + " frame " + std::to_string(t->match) + " ball " +
           std::to_string(t->tiro) + " canTap " + std::to_string(t->canTap) + " held " + std::to_string(t->pallaPresa) +
           " at " + std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z) + " touch area " +
           std::to_string(t->trigger->activeInHierarchy());
  }
  float Partenza() const { return t->posizionePallaIniziale->position().z; }
  float Linea() const { return t->lineaLancio->position().z; }
  // Takes the ball, drags it to `x` and flicks across the line `oltre` units past it, aiming
  // `deriva` units sideways of the ball.
  void Tira(float x, float oltre = 0.4f, float deriva = 0, int id = 0) {
    // The finger lands at the ball's own x and at the starting depth, so the touch begins on the
    // ball and behind the throw line.
    Vector3 dito(t->pallaRigid->position().x, 0, Partenza());
    h.FingerDown(id, Pixel(dito));
    h.Step();
    // Each step closes a quarter of the remaining sideways gap, so after 30 steps about 0.02% is
    // left: for x = 1.6 the finger ends within 0.001 of it. The depth stays at the start, so this
    // part only drags the ball and cannot throw it.
    for (int i = 1; i <= 30; ++i) {
      dito.x += (x - dito.x) * 0.25f;
      h.FingerMove(id, Pixel(dito));
      h.Step();
    }
    // The crossing happens in a single move, from the starting depth to `oltre` past the line. The
    // length of that jump sets the speed of the ball, and `deriva` gives the throw its sideways
    // part.
    h.FingerMove(id, Pixel({x + deriva, 0, Linea() + oltre}));
    h.Step();
    h.FingerUp(id);
    h.Step();
  }
  // One whole frame of the player on turn: each ball thrown with `tiro(ball)` until the turn passes.
  void Frame(const std::function<void(int)>& tiro) {
    const Giocatore chi = t->turno;
    // The frame number at the start. The turn is known to have passed when match differs from it,
    // which also covers a strike that ends the frame after one ball.
    const int m = t->match;
    for (int palla = 0; palla < 2 && t->match == m && !t->vinto; ++palla) {
      // A failed ASSERT leaves only this function, not the test that called it. That is why
      // callers look at HasFatalFailure after each Frame; without it their loops on vinto could go
      // on after a failure.
      ASSERT_TRUE(Pronto() || t->vinto) << Registro();
      // Checked again because the wait above can itself run past the end of the frame: the ball
      // may be back before match moves on, and a throw made now would belong to the other player.
      if (t->vinto || t->match != m) break;
      tiro(palla);
      ASSERT_TRUE(t->pallaLanciata) << "the flick threw the ball: " << Stato();
      // The throw is over when the ball is no longer marked as thrown, when the frame has changed
      // or when the game is won; waiting for the first alone could miss a quick change of turn.
      ASSERT_TRUE(h.RunUntil([&] { return !t->pallaLanciata || t->match != m || t->vinto; }, 20));
    }
    // After the second ball, pallaLanciata may fall before match rises, so the change is awaited
    // here and callers can read the final score of the frame.
    ASSERT_TRUE(h.RunUntil([&] { return t->match != m || t->vinto; }, 10));
    (void)chi;
  }

  // Not owned: the component belongs to the active scene and is gone once that scene closes. Tests
  // therefore read it before AttendiMenu, and a new Avvia points it at the new game.
  ControllerBowling* t = nullptr;
};



// Red bowls down the middle and blue always into the gutter, so the winner is certain although the
// exact number of pins red knocks is left to the physics.
TEST_F(BowlingTest, RedWinsBetweenTwoPeopleAndTheViewTurnsForBlue) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  EXPECT_FALSE(t->canTap) << "the countdown runs first";
  EXPECT_EQ(t->turno, Giocatore::ROSSO);
  std::vector<int> puntiRossi;
  while (!t->vinto) {
    const bool rosso = t->turno == Giocatore::ROSSO;
    // The score before the frame, so that blue's frames can be shown to add nothing and red's to
    // be recorded one by one.
    const int prima = rosso ? t->punteggioRosso : t->punteggioBlu;
    if (!rosso) {
      // The angle is compared only after Pronto, when the pivot's tween has ended; earlier it
      // would be caught part of the way round.
      ASSERT_TRUE(Pronto()) << Registro();
      EXPECT_LT(Quaternion::Angle(t->pernoRotazione->rotation(), t->rotazioneBlu->rotation()), 0.5f)
          << "blue sees the lane from its own end";
    }
    Frame([&](int) { rosso ? Tira(0, 0.3f) : Tira(1.6f, 0.3f, 1.5f); });
    if (::testing::Test::HasFatalFailure()) return;
    if (rosso) puntiRossi.push_back(t->punteggioRosso - prima);
    else EXPECT_EQ(t->punteggioBlu, prima) << "a gutter ball knocks nothing";
  }
  // match counts the frames of both players together, so 10 means five each, which agrees with the
  // five scores collected for red below.
  EXPECT_EQ(t->match, 10);
  EXPECT_GT(t->punteggioRosso, 0);
  EXPECT_EQ(t->punteggioBlu, 0);
  ASSERT_EQ(puntiRossi.size(), 5u);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  // The result is kept by the shell object, not by the controller, so it can still be read after
  // the scene has closed.
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(c->scenaAttiva) << "the game closed";
  // The first letter is left out so that both "Error" and "error" are counted; "arning" below
  // works the same way.
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
  EXPECT_EQ(ContaLog("arning"), 0) << Registro();
}

// The reverse of the test above: red goes into the left gutter, on the negative side, so both
// gutters are used across the two tests.
TEST_F(BowlingTest, BlueWinsBetweenTwoPeople) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  while (!t->vinto) {
    const bool rosso = t->turno == Giocatore::ROSSO;
    Frame([&](int) { rosso ? Tira(-1.6f, 0.3f, -1.5f) : Tira(0, 0.3f); });
    if (::testing::Test::HasFatalFailure()) return;
  }
  EXPECT_EQ(t->punteggioRosso, 0);
  EXPECT_GT(t->punteggioBlu, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

// Pin states set by hand on the real lane: how many stand, and what the frame scores.
enum class Stato { InPiedi, Inclinato, Rimosso, Spostato };
// The expected numbers differ because a pin can be down without being fallen: inPiedi counts the
// pins still standing, caduti only those IsCaduto reports. A pin pushed off its spot or already
// removed is in neither, yet it still counts towards punti.
struct CasoPunteggio {
  const char* nome;
  std::vector<std::pair<int, Stato>> birilli;  // pins not standing, by index
  // Index of the ball within the frame, 0 for the first and 1 for the second. It separates a
  // strike from a spare when no pin is left standing.
  int tiro;
  int inPiedi, caduti, punti;
};

class BowlingPunteggio : public BowlingTest, public ::testing::WithParamInterface<CasoPunteggio> {};

TEST_P(BowlingPunteggio, PinStatesGiveTheFrameScore) {
  const CasoPunteggio& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(Pronto());
  for (auto [i, stato] : caso.birilli) {
    engine::GameObject* b = t->birilli[static_cast<size_t>(i)].get();
    engine::Transform& tr = b->transform();
    // Stato here means the enum although the fixture has a method of that name: a name followed by
    // :: is looked up among types and namespaces, so the function does not hide it.
    if (stato == Stato::Inclinato) tr.SetRotation(Quaternion::Euler(17, 0, 0));  // just past the tilt limit
    if (stato == Stato::Rimosso) b->SetActive(false);
    // A push of 1.6 takes the pin off its spot, while the 1.45 used below for the case with all
    // pins standing is still within it; together they bracket the limit.
    if (stato == Stato::Spostato) tr.SetPosition(tr.position() + Vector3(0, 0, 1.6f));
  }
  // Upright and within its spot: still standing at the limits.
  if (caso.birilli.empty() || caso.birilli[0].first != 0) t->birilli[0]->transform().SetRotation(Quaternion::Euler(15, 0, 0));
  if (caso.birilli.empty()) t->birilli[1]->transform().SetPosition(t->birilli[1]->transform().position() + Vector3(0, 0, 1.45f));
  // Set by hand because PunteggioFrame is given only the number of pins standing and takes the
  // ball from the controller. With none standing it gives 14 for ball 0 and 12 for ball 1.
  t->tiro = caso.tiro;
  int caduti = 0;
  for (const auto& b : t->birilli) caduti += t->IsCaduto(b.get());
  EXPECT_EQ(t->NumeroBirilliInPiedi(), caso.inPiedi);
  EXPECT_EQ(caduti, caso.caduti);
  EXPECT_EQ(t->PunteggioFrame(t->NumeroBirilliInPiedi()), caso.punti);
}

// With pins left standing the score is the number down. In the open frame two are removed, one is
// pushed and one tilted, so 6 stand and 10 - 6 = 4 points, while only the tilted one is fallen. In
// the spare, six removed, one pushed and three tilted leave none standing: 3 fallen, 12 points.
INSTANTIATE_TEST_SUITE_P(
    Casi, BowlingPunteggio,
    ::testing::Values(
        CasoPunteggio{"AllStanding", {}, 0, 10, 0, 0},
        CasoPunteggio{"Strike", {{0, Stato::Inclinato}, {1, Stato::Inclinato}, {2, Stato::Inclinato}, {3, Stato::Inclinato}, {4, Stato::Inclinato}, {5, Stato::Inclinato}, {6, Stato::Inclinato}, {7, Stato::Inclinato}, {8, Stato::Inclinato}, {9, Stato::Inclinato}}, 0, 0, 10, 14},
        CasoPunteggio{"StrikeOfPushedPins", {{0, Stato::Spostato}, {1, Stato::Spostato}, {2, Stato::Spostato}, {3, Stato::Spostato}, {4, Stato::Spostato}, {5, Stato::Spostato}, {6, Stato::Spostato}, {7, Stato::Spostato}, {8, Stato::Spostato}, {9, Stato::Spostato}}, 0, 0, 0, 14},
        CasoPunteggio{"Spare", {{0, Stato::Rimosso}, {1, Stato::Rimosso}, {2, Stato::Rimosso}, {3, Stato::Rimosso}, {4, Stato::Rimosso}, {5, Stato::Rimosso}, {6, Stato::Inclinato}, {7, Stato::Inclinato}, {8, Stato::Spostato}, {9, Stato::Inclinato}}, 1, 0, 3, 12},
        CasoPunteggio{"OpenFrameWithClearedAndPushedPins", {{2, Stato::Rimosso}, {5, Stato::Rimosso}, {8, Stato::Spostato}, {9, Stato::Inclinato}}, 1, 6, 1, 4},
        CasoPunteggio{"NineOnTheFirstBall", {{1, Stato::Inclinato}, {2, Stato::Inclinato}, {3, Stato::Inclinato}, {4, Stato::Inclinato}, {5, Stato::Inclinato}, {6, Stato::Inclinato}, {7, Stato::Inclinato}, {8, Stato::Inclinato}, {9, Stato::Spostato}}, 0, 1, 8, 9}),
    [](const ::testing::TestParamInfo<CasoPunteggio>& i) { return std::string(i.param.nome); });

// Whole frames with the pins knocked by hand while a gutter ball rolls: the frame's end, the score,
// the pins cleared between balls and set back at the change.
struct CasoFrame {
  const char* nome;
  std::vector<int> primaPalla, secondaPalla;  // pins tipped over during each ball
  int spinto;                                 // a pin pushed upright off its spot in the first ball, or -1
  // punti is red's score after the frame, and palle the number of balls it took: 1 when the first
  // ends it, otherwise 2.
  int punti, palle;
};

class BowlingFrame : public BowlingTest, public ::testing::WithParamInterface<CasoFrame> {};

// The ball goes into the gutter so that it touches no pin, and the test alone decides which fall;
// that makes the scores exact in spite of the real physics.
TEST_P(BowlingFrame, AFramePlayedWithSetPins) {
  const CasoFrame& caso = GetParam();
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  // Tips pins through their rigidbodies, which the simulation moves, rather than through their
  // transforms. The small lift goes with the quarter turn, because the pin now lies on its side
  // instead of standing on its base.
  auto abbatti = [&](const std::vector<int>& quali) {
    for (int i : quali) {
      auto* rb = t->birilli[static_cast<size_t>(i)]->GetComponent<engine::Rigidbody>();
      rb->SetRotation(Quaternion::Euler(90, 0, 0));
      rb->SetPosition(rb->position() + Vector3(0, 0.17f, 0));
    }
  };
  int palle = 0;
  // Where the pushed pin was put during the first ball. It is read only before the second one, so
  // it is always set by then.
  Vector3 spostato;
  // A strike raises match during the first pass, which ends the loop with palle at 1.
  for (int palla = 0; palla < 2 && t->match == 0; ++palla) {
    ASSERT_TRUE(Pronto()) << Registro();
    if (palla == 1 && caso.spinto >= 0) {
      EXPECT_TRUE(t->birilli[static_cast<size_t>(caso.spinto)]->activeInHierarchy()) << "a pushed pin stays for the second ball";
      EXPECT_LT(Vector3::Distance(t->birilli[static_cast<size_t>(caso.spinto)]->transform().position(), spostato), 0.3f);
    }
    Tira(1.6f, 0.3f, 1.5f);
    ++palle;
    // One step passes with the ball under way before the pins are changed, so they fall during the
    // throw and not before it.
    h.Step();
    abbatti(palla == 0 ? caso.primaPalla : caso.secondaPalla);
    if (palla == 0 && caso.spinto >= 0) {
      auto* rb = t->birilli[static_cast<size_t>(caso.spinto)]->GetComponent<engine::Rigidbody>();
      // Two units are more than the 1.6 that already counts as off the spot, and the pin stays
      // upright: it must count as down without being cleared away.
      spostato = rb->position() + Vector3(0, 0, 2);
      rb->SetPosition(spostato);
    }
    ASSERT_TRUE(h.RunUntil([&] { return !t->pallaLanciata || t->match > 0; }, 20));
    // Checked only when a second ball is to come. After a strike the frame changes and the pins
    // are set back, so they would be active again.
    if (palla == 0 && t->match == 0) {
      for (int i : caso.primaPalla) EXPECT_FALSE(t->birilli[static_cast<size_t>(i)]->activeInHierarchy()) << "pin " << i << " cleared";
    }
  }
  // Blue's turn begins with this change, and the checks below on the pins and the stripe colour
  // hold only after it.
  ASSERT_TRUE(h.RunUntil([&] { return t->match == 1; }, 10));
  EXPECT_EQ(palle, caso.palle);
  EXPECT_EQ(t->punteggioRosso, caso.punti);
  EXPECT_EQ(t->turno, Giocatore::BLU);
  ASSERT_TRUE(Pronto());
  EXPECT_EQ(t->tiro, 0);
  EXPECT_EQ(t->NumeroBirilliInPiedi(), 10) << "every pin set back for blue";
  // Set down by code, the pins are released at rest: none moves afterwards.
  std::vector<Vector3> posti;
  for (const auto& b : t->birilli) posti.push_back(b->transform().position());
  h.RunFor(0.5);
  for (size_t i = 0; i < posti.size(); ++i)
    EXPECT_LT(Vector3::Distance(t->birilli[i]->transform().position(), posti[i]), 0.01f) << "pin " << i;
  // The stripe's material is one field of the controller, not one for each pin, so a single colour
  // check covers the change of player.
  const engine::Color striscia = t->materialeStrisciaBirilli->GetColor("_Color");
  EXPECT_NEAR(striscia.r, c->coloreBlu.r, 1e-3);
  EXPECT_NEAR(striscia.g, c->coloreBlu.g, 1e-3);
  EXPECT_NEAR(striscia.b, c->coloreBlu.b, 1e-3) << "the pin stripe in blue's colour";
}

// The spare takes 4 pins and then 6, all ten with two balls, for 12; the open frame takes 2 and
// then 1, for 3. The pushed pin leaves 9 standing after both balls, so it scores 10 - 9 = 1 and is
// not counted again with the second ball.
INSTANTIATE_TEST_SUITE_P(
    Casi, BowlingFrame,
    ::testing::Values(CasoFrame{"StrikeEndsTheFrameAtOnce", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {}, -1, 14, 1},
                      CasoFrame{"SpareWithTheSecondBall", {0, 1, 2, 4}, {3, 5, 6, 7, 8, 9}, -1, 12, 2},
                      CasoFrame{"OpenFrame", {0, 4}, {9}, -1, 3, 2},
                      CasoFrame{"TwoGutterBalls", {}, {}, -1, 0, 2},
                      CasoFrame{"PushedPinIsDownButStays", {}, {}, 6, 1, 2}),
    [](const ::testing::TestParamInfo<CasoFrame>& i) { return std::string(i.param.nome); });

TEST_F(BowlingTest, ATieAfterTheLastFrameIsPlayedOnUntilBlueLeavesTheTotalsApart) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  Frame([&](int) { Tira(1.6f, 0.3f, 1.5f); });  // red: 0
  ASSERT_EQ(t->turno, Giocatore::BLU);
  // Jumps to the last scheduled frame. It is blue's turn, and 9 is odd like the 1 at which blue's
  // first frame starts, so the frame below brings match to 10 with both totals at 20.
  t->match = 9;
  t->punteggioRosso = t->punteggioBlu = 20;
  Frame([&](int) { Tira(1.6f, 0.3f, 1.5f); });  // blue: 0, tied after ten frames
  EXPECT_FALSE(t->vinto) << "a tie plays on";
  EXPECT_EQ(t->match, 10);
  // Red plays frame 11 and blue frame 12, so that both have had the same number of frames before
  // the totals are compared again.
  Frame([&](int) { Tira(1.6f, 0.3f, 1.5f); });  // red: 0
  EXPECT_FALSE(t->vinto) << "red's frame never ends the game";
  // Blue knocks one pin: the totals differ after blue's frame.
  Frame([&](int palla) {
    Tira(1.6f, 0.3f, 1.5f);
    // Only the first ball tips a pin. The second goes into the gutter and adds nothing, so blue's
    // frame is worth exactly 1 and the total becomes 21.
    if (palla > 0) return;
    h.Step();
    auto* rb = t->birilli[9]->GetComponent<engine::Rigidbody>();
    rb->SetRotation(Quaternion::Euler(90, 0, 0));
    rb->SetPosition(rb->position() + Vector3(0, 0.17f, 0));
  });
  EXPECT_TRUE(t->vinto) << Registro();
  EXPECT_EQ(t->match, 12);
  EXPECT_EQ(t->punteggioBlu, 21);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(BowlingTest, ATouchBeyondTheLineNeverMovesOrThrowsAndTapsAfterAThrowOnlyCurve) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(Pronto());
  const Vector3 partenza = t->pallaRigid->position();
  // The finger comes down half a unit past the line, where a touch must not take the ball.
  h.FingerDown(0, Pixel({0, 0, Linea() + 0.5f}));
  h.Step();
  for (int i = 0; i < 20; ++i) {
    // By the last step the finger has gone 0.95 sideways and 3.8 further down the lane, far more
    // than a normal flick, so a ball that followed at all would show it.
    h.FingerMove(0, Pixel({0.05f * i, 0, Linea() + 0.5f + 0.2f * i}));
    h.Step();
  }
  h.FingerUp(0);
  h.Step();
  EXPECT_FALSE(t->pallaLanciata);
  EXPECT_LT(Vector3::Distance(t->pallaRigid->position(), partenza), 1e-4f) << "the ball did not follow";

  // A straight throw, then a tap: no second throw.
  Tira(0, 0.4f);
  ASSERT_TRUE(t->pallaLanciata);
  // Read straight after the flick, before any further finger movement can curve the ball.
  const Vector3 v0 = t->pallaRigid->velocity();
  EXPECT_NEAR(v0.x, 0, 1e-3);
  // Ten times the distance from the ball's start to the point where the finger ended: a flick 0.9
  // long would give a speed of about 9. The tolerance leaves room for the steps already simulated.
  EXPECT_NEAR(v0.z, 10 * (Linea() + 0.4f - partenza.z), 0.3f) << "the flick's length sets the speed";
  // The tap lands at the starting depth, where a waiting ball would be taken; with the ball
  // already rolling it must not be held.
  h.Tap(0, Pixel({0, 0, Partenza()}));
  EXPECT_FALSE(t->pallaPresa);
  // Sideways finger movement curves the rolling ball.
  h.FingerDown(0, Pixel({0, 0, 0}));
  h.Step();
  for (int i = 1; i <= 6; ++i) {
    // Six moves of 0.15 at a fixed depth, 0.9 to the right in all. The finger has no movement
    // along the lane, so the sideways speed checked below comes from this drag alone.
    h.FingerMove(0, Pixel({0.15f * i, 0, 0}));
    h.Step();
  }
  h.FingerUp(0);
  h.Step();
  EXPECT_GT(t->pallaRigid->velocity().x, 0.1f) << "curved to the right";
}

TEST_F(BowlingTest, FlickSpeedIsHeldToTheRangeAndAGutterBallRunsStraight) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(Pronto());
  // Its x is the lowest and its y the highest speed a throw may have.
  const engine::Vector2 intervallo = t->intervalloPotenzaLancio;
  // A throw with no length and one with far too much; the sideways part is capped first.
  struct Caso { Vector3 direzione; float modulo; float x; } casi[] = {
      {{0, 0, 0}, intervallo.x, 0}, {{0, 0, 0.1f}, intervallo.x, 0}, {{0, 0, 5}, intervallo.y, 0}, {{0.5f, 0, 0.6f}, std::sqrt(37.0f), 1}};
  // Directions are multiplied by ten before the limits apply. A length of 0.1 would give 1 and is
  // raised to the minimum; 5 would give 50 and is cut to the maximum. For (0.5, 0, 0.6) the
  // sideways 5 is first held to 1 and the 6 along the lane is kept, so the speed is the root of 1
  // + 36, about 6.08.
  for (const Caso& caso : casi) {
    t->RiportaPalla();
    // Gives the ball time to come back to its start before the next throw, so that each case
    // begins from the same place.
    h.RunFor(1.1);
    // These throws call Lancia directly, outside the fingers and the turn, so the flag is cleared
    // by hand to begin from a ball not yet thrown.
    t->pallaLanciata = false;
    t->Lancia(caso.direzione);
    const Vector3 v = t->pallaRigid->velocity();
    EXPECT_NEAR(v.magnitude(), caso.modulo, 0.02f);
    EXPECT_NEAR(v.x, caso.x, 0.02f);
    EXPECT_GT(v.z, 0);
  }
  // Into the gutter: past the edge the ball keeps its run along the lane and stops moving sideways.
  t->RiportaPalla();
  h.RunFor(1.1);
  t->pallaLanciata = false;
  // Placed close to the right edge because the sideways speed is capped: from the middle the ball
  // might run out of lane before it reached the gutter.
  t->pallaRigid->SetPosition({1.4f, 0.35f, t->posizionePallaIniziale->position().z});
  t->Lancia({1, 0, 0.8f});
  ASSERT_TRUE(h.RunUntil([&] { return t->pallaRigid->position().x > t->fugaDestra->position().x + 0.05f; }, 5));
  // Taken once the ball is past the edge, so the increase checked at the end comes from the push
  // inside the gutter and not from the throw.
  const float vz = t->pallaRigid->velocity().z;
  for (int i = 0; i < 30; ++i) {
    h.Step();
    EXPECT_GT(t->pallaRigid->position().x, t->fugaDestra->position().x) << "never back on the lane";
    EXPECT_LT(t->pallaRigid->position().x, t->fugaDestra->position().x + 0.5f) << "no further sideways than the gutter's bed";
  }
  EXPECT_GT(t->pallaRigid->velocity().z, vz) << "still pushed along the lane";
}

TEST_F(BowlingTest, TheComputersThrowAlwaysHasADirectionAtTheTopStrength) {
  ASSERT_NE(Avvia(true, Difficolta::Hard), nullptr) << Registro();
  ASSERT_TRUE(Pronto());
  t->ImpostaDifficolta(1);
  const Vector3 partenza = t->posizionePallaIniziale->position();
  // At the head pin with the authored error; and, with no error, at the ball's own start (no vector at all).
  const Vector3 errore = t->miraSbagliataCPU->position();
  // The order matters: the second pass overwrites the authored error with zero, so the pass that
  // needs it goes first.
  for (bool senzaErrore : {false, true}) {
    t->RiportaPalla();
    h.RunFor(1.1);
    t->pallaLanciata = false;
    if (senzaErrore) t->miraSbagliataCPU->SetPosition({0, errore.y, errore.z});
    // In the second pass the target is the ball's own start, so the difference between them is
    // zero and has no direction to normalise. The checks below still require a proper throw down
    // the lane.
    t->LanciaCPU(senzaErrore ? partenza : t->miraCorrettaCPU->position());
    const Vector3 v = t->pallaRigid->velocity();
    EXPECT_GE(v.magnitude(), t->intervalloPotenzaLancio.x);
    EXPECT_LE(v.magnitude(), t->potenzaLancio + 1e-3f) << "a unit direction times the throw power";
    // Nine tenths of the speed along the lane means an angle of at most about 26 degrees from
    // straight ahead.
    EXPECT_GT(v.z, 0.9f * v.magnitude()) << "down the lane";
    EXPECT_LE(std::abs(v.x), t->massimaAmpiezzaOrizzontale + 1e-4f);
  }
}

// The computer's aim spread follows its setting's curve: the aiming errors the real game draws at
// each difficulty, as shares of the authored maximum m. The template's curves run straight from
// 0 to 1 at Easy (errors spread over -m..m), from 0.15 to 0.85 at Medium (within 0.7 m) and from
// 0.3 to 0.7 at Hard (within 0.4 m).
TEST_F(BowlingTest, TheComputersAimSpreadFollowsItsDifficultysCurve) {
  struct Riga {
    Difficolta d;
    float massimo;  // the widest error, as a share of m
  };
  const Riga righe[] = {{Difficolta::Easy, 1.0f}, {Difficolta::Medium, 0.7f}, {Difficolta::Hard, 0.4f}};
  // Enough draws for the widest to come close to its bound. At Easy 2% of them, about 40, should
  // fall in the last 0.02 that the lower check demands, and at the other settings the share is
  // larger.
  constexpr int kTiri = 2000;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    // A fixed seed, set before the game starts, makes the draws repeat from run to run.
    engine::Random::InitState(37);
    ASSERT_NE(Avvia(true, r.d), nullptr) << Registro();
    const float m = t->miraSbagliataCPU->position().x;
    // m divides every draw below, so a zero would spoil the shares and a negative one would turn
    // their sign.
    ASSERT_GT(m, 0);
    float largo = 0, somma = 0;
    for (int i = 0; i < kTiri; ++i) {
      // The sign is dropped, which folds both sides of the target into one range from 0 to the
      // maximum. An even spread then has its mean at half of it: 0.5, 0.35 and 0.2 for the three
      // settings.
      const float e = std::abs(t->ScartoMiraCPU()) / m;
      largo = std::max(largo, e);
      somma += e;
    }
    EXPECT_LE(largo, r.massimo + 1e-4f);
    EXPECT_GT(largo, r.massimo - 0.02f);
    EXPECT_NEAR(somma / kTiri, r.massimo / 2, 0.03f) << "spread evenly within it";
    // The game is never played to its end here, so the scene is closed by hand and the menu
    // awaited before the next difficulty starts.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(BowlingTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    // Seeded from the difficulty, so each game has its own sequence of throws and repeats it in
    // every run.
    std::mt19937 caso(static_cast<unsigned>(d) + 7);
    // The range of x reaches past the 1.6 that the other tests use for gutter balls, so the
    // player's throws mix gutters, weak flicks and slanted ones.
    std::uniform_real_distribution<float> x(-1.7f, 1.7f), oltre(0.05f, 0.6f), deriva(-0.8f, 0.8f);
    while (!t->vinto) {
      if (t->turno == Giocatore::BLU) {
        const int m = t->match;
        // Also ends if the computer's frame passes before canTap is seen, since the computer
        // throws without waiting for the test.
        ASSERT_TRUE(h.RunUntil([&] { return t->canTap || t->match != m || t->vinto; }, 10));
        // The touch area is looked at only while it is still blue's frame; by then red's turn
        // could have switched it on again.
        if (t->match == m && !t->vinto)
          EXPECT_FALSE(t->trigger->activeInHierarchy()) << "no touches on the computer's frames";
        ASSERT_TRUE(h.RunUntil([&] { return t->match != m || t->vinto; }, 30)) << Registro();
        continue;
      }
      Frame([&](int) { Tira(x(caso), oltre(caso), deriva(caso)); });
      if (::testing::Test::HasFatalFailure()) return;
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // One win for each of the three games: the counts are kept across them, and a game that ended
  // without a winner would leave the sum short.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<ControllerBowling>;

class BowlingTemplateGuasto : public BowlingTest, public ::testing::WithParamInterface<CasoGuasto> {};

// The game is started with one setting broken. The controller must name that setting in its
// message, and k must still be there for the checks that follow.
TEST_P(BowlingTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerBowling* k = AvviaGuasto<ControllerBowling>("15_BOWLING", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerBowling: ") + caso.messaggio, *k);
}

// Each case breaks one setting. The shadow case empties a slot but leaves the list ten long, so
// the count must be of shadows present, not of slots. The push is tried at both 0 and -3 because
// zero is refused too, while the two caps are refused only below zero.
INSTANTIATE_TEST_SUITE_P(
    Casi, BowlingTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"NinePins", [](ControllerBowling& k) { k.birilli.pop_back(); }, "birilli needs 10 pins, found 9"},
        CasoGuasto{"AMissingShadow", [](ControllerBowling& k) { k.ombreBirilli[3] = {}; }, "ombreBirilli needs 10 shadows, found 9"},
        CasoGuasto{"NoBall", [](ControllerBowling& k) { k.pallaRigid = {}; }, "pallaRigid is missing"},
        CasoGuasto{"SpeedRangeReversed", [](ControllerBowling& k) { k.intervalloPotenzaLancio = {12, 5}; },
                   "intervalloPotenzaLancio must run from above 0 to at least its minimum"},
        CasoGuasto{"SpeedRangeFromZero", [](ControllerBowling& k) { k.intervalloPotenzaLancio = {0, 5}; },
                   "intervalloPotenzaLancio must run from above 0 to at least its minimum"},
        CasoGuasto{"NoTopBallSpeed", [](ControllerBowling& k) { k.velocitaRaggiuntaMassima = 0; },
                   "velocitaRaggiuntaMassima must be above 0"},
        CasoGuasto{"NoFrames", [](ControllerBowling& k) { k.matchNecessari = 0; }, "matchNecessari must be above 0, found 0"},
        CasoGuasto{"GuttersSwapped", [](ControllerBowling& k) { std::swap(k.fugaSinistra, k.fugaDestra); },
                   "fugaSinistra must lie left of fugaDestra"},
        CasoGuasto{"NoThrowLine", [](ControllerBowling& k) { k.lineaLancio = {}; }, "lineaLancio is missing"},
        CasoGuasto{"NoPush", [](ControllerBowling& k) { k.spintaCostante = 0; }, "spintaCostante must be above 0"},
        CasoGuasto{"ABackwardPush", [](ControllerBowling& k) { k.spintaCostante = -3; }, "spintaCostante must be above 0"},
        CasoGuasto{"ANegativeCurveCap", [](ControllerBowling& k) { k.potenzaEffettoMassima = -1; },
                   "potenzaEffettoMassima must not be negative"},
        CasoGuasto{"ANegativeSidewaysCap", [](ControllerBowling& k) { k.massimaAmpiezzaOrizzontale = -0.5f; },
                   "massimaAmpiezzaOrizzontale must not be negative"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(BowlingTest, ShadowsFollowTheirPinsFlatAndHideWithThem) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(Pronto());
  OmbraDeformabile& o = *t->ombreBirilli[4];
  engine::GameObject& b = *t->birilli[4];
  auto* rb = b.GetComponent<engine::Rigidbody>();
  // Kinematic, so that gravity and contacts do not move the pin away from where the test puts it.
  rb->isKinematic = true;
  rb->SetPosition({0.5f, 0, 8.5f});
  // The body and the transform get the same position, so they agree whichever of them the step
  // reads.
  b.transform().SetPosition({0.5f, 0, 8.5f});
  b.transform().SetRotation(Quaternion::Euler(0, 30, 0));
  h.Step();
  // The shadow takes x and z from its pin but keeps its own height, coordinataY, and then adds its
  // offset.
  EXPECT_LT(Vector3::Distance(o.transform().position(), Vector3(0.5f, o.coordinataY, 8.5f) + o.offset), 1e-4f);
  EXPECT_LT(Quaternion::Angle(o.ombra->rotation(), b.transform().rotation()), 0.5f);
  EXPECT_TRUE(o.ombraMesh->enabled());
  b.SetActive(false);
  h.Step();
  EXPECT_FALSE(o.ombraMesh->enabled()) << "hidden with its pin";
  // Scale and distance by height.
  o.scalaInBaseAdAltezza = o.allontanaInBaseAdAltezza = true;
  o.impostazioniAllontanamento.fattoreAllontamento = 1;
  b.SetActive(true);
  b.transform().SetPosition({0.5f, 2.5f, 8.5f});
  h.Step();
  EXPECT_NEAR(o.ombra->localScale().x, 0.75f, 1e-4) << "half way up: half way from 1 to 0.5";
  // Half way up with a factor of 1, the offset grows by 1 times 0.5, so it is one and a half times
  // as long as on the ground.
  EXPECT_LT(Vector3::Distance(o.transform().position(), Vector3(0.5f, o.coordinataY, 8.5f) + o.offset * 1.5f), 1e-4f);

  // Equal heights would divide by zero: refused by name, and the shadow stays still.
  for (bool scala : {true, false}) {
    engine::GameObject* g = engine::GameObject::Create("OmbraRotta");
    // Kept inactive while the fields are filled in, so that the component first wakes with its
    // broken settings already in place.
    g->SetActive(false);
    auto& rotta = g->AddComponent<OmbraDeformabile>();
    rotta.target = engine::Ref<engine::Transform>(&b.transform());
    rotta.scalaInBaseAdAltezza = scala;
    rotta.allontanaInBaseAdAltezza = !scala;
    // Both height pairs are made equal in both rounds, but only one feature is on. The single
    // message expected shows that the settings of a feature that is off are not complained about.
    rotta.impostazioniScala.coordinataInAlto = rotta.impostazioniScala.coordinataInBasso;
    rotta.impostazioniAllontanamento.coordinataInAlto = rotta.impostazioniAllontanamento.coordinataInBasso;
    g->SetActive(true);
    h.Step();
    EXPECT_EQ(ContaLog(scala ? "OmbraDeformabile \"OmbraRotta\": impostazioniScala.coordinataInAlto must differ from coordinataInBasso"
                             : "OmbraDeformabile \"OmbraRotta\": impostazioniAllontanamento.coordinataInAlto must differ from coordinataInBasso"),
              1) << Registro();
    EXPECT_FALSE(rotta.enabled());
    // The target is at (0.5, 2.5, 8.5), so a shadow still at the origin has not followed it even
    // once.
    EXPECT_EQ(g->transform().position(), Vector3::zero());
    engine::Destroy(g);
  }
}

TEST_F(BowlingTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is started before the game, so that the scene loads with it already running.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(Pronto()) << Registro();
  // A ball into the pocket beside the head pin, caught as the pins scatter.
  Tira(0.2f, 0.45f, 0.02f);
  // The ball is followed to just past depth 8, and the short run after it lets the pins begin to
  // fall before the picture is taken.
  ASSERT_TRUE(h.RunUntil([&] { return t->pallaRigid->position().z > 8.0f; }, 10));
  h.RunFor(0.3);
  // An environment variable can choose where the picture is saved; without it the file goes into
  // the test's own data folder.
  const char* dove = std::getenv("BOWLING_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/bowling.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Through the game's camera: the blue ball where it rolls, the pins still up white where they
  // stand (most of them: the ball and the front pins hide some), the wooden lane past the line.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = t->pernoRotazione->Find("Telecamera")->gameObject().GetComponent<engine::Camera>();
  EXPECT_GT(QuotaIntorno(px, t->pallaRigid->position(), 0.12f, Blu, cam), 0.6f) << "the ball";
  const auto bianco = [](engine::Color32 c) { return c.r > 150 && c.g > 150 && c.b > 150; };
  int inPiedi = 0, visti = 0;
  for (size_t i = 0; i < t->birilli.size(); ++i) {
    engine::GameObject* b = t->birilli[i].get();
    // Pins already knocked over are skipped, since they are no longer where an upright one would
    // show white.
    if (!t->IsInPiedi(b)) continue;
    ++inPiedi;
    visti += QuotaIntorno(px, b->transform().position() + Vector3{0, 0.5f, 0}, 0.08f, bianco, cam) > 0.3f;
  }
  // Without this check, no pins standing would let the next one pass as 0 >= 0.
  EXPECT_GT(inPiedi, 0);
  // At least half must be seen: with 9 standing, 5 pass (10 >= 9) and 4 do not (8 < 9).
  EXPECT_GE(visti * 2, inPiedi) << "most standing pins show white where they stand";
  // Wood is told by red and green standing clearly above blue. The byte channels are widened to
  // int before the sums, so c.b + 50 cannot wrap round.
  const auto legno = [](engine::Color32 c) { return c.r > c.b + 50 && c.g > c.b + 20; };
  EXPECT_GT(QuotaIntorno(px, {0, 0, Linea() + 3}, 0.5f, legno, cam), 0.9f) << "the lane";
  engine::RenderSystem::Shutdown();
  // Counted after the shutdown, so that errors logged while the renderer closes are included.
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
  EXPECT_EQ(ContaLog("arning"), 0) << Registro();
}

}  // namespace
