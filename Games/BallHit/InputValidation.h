#pragma once
// On each cannon: whether it may spin (off while it re-arms after a shot).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::BallHit {

class InputValidation : public engine::Component {
 public:
  bool canRotate = true;
  static void Reflect(engine::Reflector<InputValidation>& r) { ENGINE_FIELDS(r, canRotate); }
};

}  // namespace Quorvane::Vessaros::BallHit
