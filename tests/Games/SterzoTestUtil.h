#pragma once
// Helpers for the tests of the steering games on the harness's 720 x 1280 screen, where each
// player's stick (the shared template Comuni/JoystickMobile) reads its own half of the screen and
// shows up under the finger that goes down there; moving that finger 80 pixels deflects it fully.
//
//   sterzotest::Premi(h, 0, sterzotest::kCentroRosso, {0, 1});   // red's stick held, pushed up
//   sterzotest::RossoACaso caso(h, 11);                           // after the countdown:
//   h.RunUntil([&] { caso(); return game->vinto; }, 300);         // a red that steers at random
#include <cmath>
#include <random>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/testing/TestHarness.h"

namespace sterzotest {

// Where red's and blue's fingers go down: the middle of each half.
constexpr engine::Vector2 kCentroRosso{360, 320};
constexpr engine::Vector2 kCentroBlu{360, 960};
constexpr float kDeflessionePiena = 80;  // pixels of finger travel for a full deflection

inline engine::Vector2 Pos(const engine::Component& p) {
  const engine::Vector3 q = p.transform().position();
  return {q.x, q.y};
}

inline engine::Rigidbody2D& Corpo(const engine::Component& p) { return *p.GetComponent<engine::Rigidbody2D>(); }

// Puts a body (or, without one, its object) at a point, at rest.
inline void Metti(engine::Component& p, engine::Vector2 dove) {
  if (auto* rb = p.GetComponent<engine::Rigidbody2D>()) {
    rb->SetVelocity(engine::Vector2::zero());
    rb->SetPosition(dove);
  }
  p.transform().SetPosition({dove.x, dove.y, p.transform().position().z});
}

// Finger `dito` goes down at `centro` (one frame) and moves to a full deflection along `verso`
// (screen terms; the next frame sees it).
inline void Premi(engine::TestHarness& h, int dito, engine::Vector2 centro, engine::Vector2 verso) {
  h.FingerDown(dito, centro);
  h.Step();
  h.FingerMove(dito, centro + verso * kDeflessionePiena);
}

inline void Lascia(engine::TestHarness& h, int dito) {
  h.FingerUp(dito);
  h.Step();
}

// A red that holds its stick and turns it to a random way every `ogni` frames: call it before
// each frame (take the stick once the countdown has ended; its cover takes no finger).
class RossoACaso {
 public:
  RossoACaso(engine::TestHarness& h, unsigned seme, int ogni = 18) : h_(h), caso_(seme), ogni_(ogni) {}
  ~RossoACaso() {
    if (giu_) h_.FingerUp(0);
  }
  RossoACaso(const RossoACaso&) = delete;
  RossoACaso& operator=(const RossoACaso&) = delete;

  void operator()() {
    if (!giu_) {
      h_.FingerDown(0, kCentroRosso);
      giu_ = true;
    }
    if (engine::Time::frameCount() % static_cast<uint64_t>(ogni_) != 0) return;
    const float a = std::uniform_real_distribution<float>(0, 2 * engine::Math::PI)(caso_);
    h_.FingerMove(0, kCentroRosso + engine::Vector2(std::cos(a), std::sin(a)) * kDeflessionePiena);
  }

 private:
  engine::TestHarness& h_;
  std::mt19937 caso_;
  int ogni_;
  bool giu_ = false;
};

// Red steers at random (a RossoACaso) until `fine` holds (true) or `secondi` pass (false); its
// finger is lifted after.
template <class Fine>
bool RossoACasoFinche(engine::TestHarness& h, unsigned seme, Fine fine, double secondi, int ogni = 18) {
  RossoACaso rosso(h, seme, ogni);
  return h.RunUntil([&] {
    rosso();
    return fine();
  }, secondi);
}

}  // namespace sterzotest
