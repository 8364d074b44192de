// Bowling played through its real template by scripted fingers: the player's finger takes the ball
// behind the throw line, drags it sideways and flicks across the line; the pins are real bodies.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "Games/Bowling/ControllerBowling.h"
#include "Games/Bowling/OmbraDeformabile.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::Bowling::ControllerBowling;
using Quorvane::Vessaros::Bowling::OmbraDeformabile;
using engine::Vector2;
using engine::Vector3;

namespace {

class BowlingTest : public ShellTest {
 protected:
  ControllerBowling* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("15_BOWLING", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    t = g ? g->GetComponent<ControllerBowling>() : nullptr;
    return t;
  }
  // The screen pixel of a point of the lane's floor, through the game's camera as it is now.
  Vector2 Pixel(Vector3 w) const {
    const engine::Camera* cam = t->pernoRotazione->Find("Telecamera")->gameObject().GetComponent<engine::Camera>();
    const Vector3 s = cam->WorldToScreenPoint(w);
    return {s.x, s.y};
  }
  bool Pronto() {
    return h.RunUntil([&] { return t->vinto || (t->canTap && !t->pallaLanciata && !PeltoTween::IsTweening(&t->pernoRotazione->gameObject())); }, 20) && !t->vinto;
  }
  float Partenza() const { return t->posizionePallaIniziale->position().z; }
  float Linea() const { return t->lineaLancio->position().z; }
  // Takes the ball, drags it to `x` and flicks across the line `oltre` units past it, aiming
  // `deriva` units sideways of the ball.
  void Tira(float x, float oltre = 0.4f, float deriva = 0, int id = 0) {
    Vector3 dito(t->pallaRigid->position().x, 0, Partenza());
    h.FingerDown(id, Pixel(dito));
    h.Step();
    for (int i = 1; i <= 30; ++i) {
      dito.x += (x - dito.x) * 0.25f;
      h.FingerMove(id, Pixel(dito));
      h.Step();
    }
    h.FingerMove(id, Pixel({x + deriva, 0, Linea() + oltre}));
    h.Step();
    h.FingerUp(id);
    h.Step();
  }
  // One whole frame of the player on turn: each ball thrown with `tiro(ball)` until the turn passes.
  void Frame(const std::function<void(int)>& tiro) {
    const Giocatore chi = t->turno;
    const int m = t->match;
    for (int palla = 0; palla < 2 && t->match == m && !t->vinto; ++palla) {
      ASSERT_TRUE(Pronto() || t->vinto) << Registro();
      if (t->vinto || t->match != m) break;
      tiro(palla);
      ASSERT_TRUE(t->pallaLanciata) << "the flick threw the ball";
      ASSERT_TRUE(h.RunUntil([&] { return !t->pallaLanciata || t->match != m || t->vinto; }, 20));
    }
    ASSERT_TRUE(h.RunUntil([&] { return t->match != m || t->vinto; }, 10));
    (void)chi;
  }

  ControllerBowling* t = nullptr;
};

TEST_F(BowlingTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(Pronto()) << Registro();
  Tira(0.3f, 0.4f, -0.1f);
  ASSERT_TRUE(h.RunUntil([&] { return t->pallaRigid->position().z > 8.6f; }, 10));
  h.RunFor(0.5);
  const char* dove = std::getenv("BOWLING_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/bowling.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  engine::RenderSystem::Shutdown();
  EXPECT_EQ(ContaLog("rror"), 0) << Registro();
  EXPECT_EQ(ContaLog("arning"), 0) << Registro();
}

}  // namespace
