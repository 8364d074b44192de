#pragma once
// A free gap on one wall of the bird game: the run of consecutive spike slots that are in.
#include <cmath>

#include "engine/math/Math.h"

namespace Quorvane::Vessaros::HappyBirds {

struct Interval {
  engine::Vector3 a;  // the first free slot of the run, at the wall's x
  engine::Vector3 b;  // the last free slot of the run, at the wall's x
  int size = 0;       // free slots in the run

  // 0 when p's height lies between a's and b's, else the vertical distance to the nearer end.
  float Distance(const engine::Vector3& p) const {
    const float basso = std::fmin(a.y, b.y), alto = std::fmax(a.y, b.y);
    if (p.y >= basso && p.y <= alto) return 0;
    return p.y < basso ? basso - p.y : p.y - alto;
  }
  // The middle of the gap.
  engine::Vector3 Position() const { return (a + b) * 0.5f; }
};

}  // namespace Quorvane::Vessaros::HappyBirds
