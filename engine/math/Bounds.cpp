/*
 * Finds where a ray enters a box by narrowing, axis by axis, the span of distances that lies
 * inside it.
 */
#include "engine/math/Bounds.h"

#include <cmath>

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test along each axis.
  Vector3 mn = min(), mx = max();
  float tNear = -Math::Infinity, tFar = Math::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin[axis], d = ray.direction[axis];
    // Parallel to these two planes: dividing would blow up, so the origin alone decides whether
    // this axis rules out a hit.
    if (std::fabs(d) < 1e-12f) {
      if (o < mn[axis] || o > mx[axis]) return false;
      continue;
    }
    float t0 = (mn[axis] - o) / d, t1 = (mx[axis] - o) / d;
    if (t0 > t1) {
      float t = t0;
      t0 = t1;
      t1 = t;
    }
    tNear = Math::Max(tNear, t0);
    tFar = Math::Min(tFar, t1);
    if (tNear > tFar) return false;
  }
  if (tFar < 0.0f) return false;
  distance = Math::Max(tNear, 0.0f);
  return true;
}

}  // namespace engine
