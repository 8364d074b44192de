#pragma once
// The process-wide random generator (main thread only).
//
// A small fixed algorithm (xoshiro128**, seeded through splitmix64), so that one seed gives the
// same sequence on every machine and build. Until InitState is called the seed is kDefaultSeed;
// the engine context calls InitState when it is created.
#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct RandomState {
  uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  friend bool operator==(const RandomState&, const RandomState&) = default;
};

class Random {
 public:
  static constexpr uint32_t kDefaultSeed = 0x1234567u;

  static void InitState(uint32_t seed);
  static RandomState State();
  // Restores a state taken with State(); an all-zero state (which the generator cannot leave) is
  // replaced by the default seed's.
  static void SetState(const RandomState& state);

  // Raw 32 random bits.
  static uint32_t NextUInt();
  // Uniform in [0, 1], both ends included.
  static float value();
  // min + (max - min) * value(): both ends included, and the bounds may come in either order.
  static float Range(float min, float max);
  // Uniform integer in [min, max) when min < max; min when min == max; in (max, min] when max < min.
  static int Range(int min, int max);

  // Uniform point inside (or on) the unit disc / ball, and on the unit sphere.
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  // Uniformly distributed rotations (both give the same distribution).
  static Quaternion rotation();
  static Quaternion rotationUniform();

  // An opaque colour with hue, saturation and value drawn uniformly from the ranges (in that
  // order, then alpha).
  static Color ColorHSV(float hueMin = 0.0f, float hueMax = 1.0f, float saturationMin = 0.0f,
                        float saturationMax = 1.0f, float valueMin = 0.0f, float valueMax = 1.0f,
                        float alphaMin = 1.0f, float alphaMax = 1.0f);
};

}  // namespace engine
