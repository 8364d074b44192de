#pragma once
// One row of the computer's shot table: a shot kind and the cumulative upper bound of the draws
// that pick it.
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::BallHit {

struct StateProbability {
  enum class StateName : int {
    ShootOffAngle = 0,  // fire with the barrel on the ball's edge
    Missing = 1,        // fire late, wherever the barrel then points
    ShootStraight = 2,  // fire with the ball square in front
  };
  StateName state = StateName::ShootOffAngle;
  float probabilityRange = 1;  // draws up to this value pick `state` (the rows before taking theirs)

  static void Reflect(engine::Reflector<StateProbability>& r) {
    ENGINE_FIELDS(r, state, probabilityRange);
    r.Limit(&StateProbability::probabilityRange, 0, 1);
  }
};

}  // namespace Quorvane::Vessaros::BallHit
