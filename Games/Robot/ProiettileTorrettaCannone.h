#pragma once
// A cannon shell of the robot arena: it flies along its own up axis at velocita, its shadow at
// its position + offset, and is gone after 5 s of life or when it hits a robot (Disattiva): it
// is switched off at once and destroyed at the end of the frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Robot {

class ProiettileTorrettaCannone : public engine::Component {
 public:
  static constexpr float kVita = 5;  // seconds

  float velocita = 7;
  engine::Ref<engine::Transform> ombra;
  engine::Vector3 offset{0.12f, -0.18f, 0};

  // ---- run-time ----
  engine::ResetOnCopy<float> timerVita = 0;

  void Disattiva();

  void Update() override;
  static void Reflect(engine::Reflector<ProiettileTorrettaCannone>& r);
};

}  // namespace Quorvane::Vessaros::Robot
