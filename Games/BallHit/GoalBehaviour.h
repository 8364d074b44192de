#pragma once
// A goal's trigger: the ball in red's own goal (isRed) is a point for blue, in blue's for red.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::BallHit {

class GoalBehaviour : public engine::Component {
 public:
  bool isRed = false;
  static void Reflect(engine::Reflector<GoalBehaviour>& r) { ENGINE_FIELDS(r, isRed); }
};

}  // namespace Quorvane::Vessaros::BallHit
