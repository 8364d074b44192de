/*
 * Draws random numbers, points, rotations and colours from one shared 128-bit state, g_state.
 * Every draw goes through NextUInt, which advances that state, so the number and order of draws in
 * each function are part of the repeatable sequence. InitState and SetState replace the state, and
 * State copies it out for a later restore.
 */
#include "engine/math/Random.h"

#include <cmath>

namespace engine {

namespace {

RandomState SeedState(uint32_t seed) {
  // splitmix64 spreads the seed over the 128 bits of state (never all zero in practice).
  uint64_t z = seed;
  auto next = [&z]() {
    z += 0x9E3779B97F4A7C15ull;
    uint64_t r = z;
    r = (r ^ (r >> 30)) * 0xBF58476D1CE4E5B9ull;
    r = (r ^ (r >> 27)) * 0x94D049BB133111EBull;
    return r ^ (r >> 31);
  };
  uint64_t a = next(), b = next();
  RandomState s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
                static_cast<uint32_t>(b >> 32)};
  if (s.s0 == 0 && s.s1 == 0 && s.s2 == 0 && s.s3 == 0) s.s0 = 1;
  return s;
}

RandomState g_state = SeedState(Random::kDefaultSeed);

// k must be 1 to 31, since a shift by 32 is undefined.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

// Uniform integer in [0, span), span > 0, without modulo bias.
uint32_t Below(uint32_t span) {
  // The high word of the product is the result and the low word shows whether the draw must be
  // rejected. For span 6 the threshold is 2^32 mod 6 = 4, so low words 0 to 3 are redrawn and each
  // result keeps equally many inputs. Because of this, one call may use several draws.
  uint64_t m = static_cast<uint64_t>(Random::NextUInt()) * span;
  uint32_t low = static_cast<uint32_t>(m);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = static_cast<uint64_t>(Random::NextUInt()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<uint32_t>(m >> 32);
}

constexpr float kTwoPi = 2.0f * Math::PI;

}  // namespace

void Random::InitState(uint32_t seed) { g_state = SeedState(seed); }

RandomState Random::State() { return g_state; }

void Random::SetState(const RandomState& state) {
  if (state.s0 == 0 && state.s1 == 0 && state.s2 == 0 && state.s3 == 0) {
    g_state = SeedState(kDefaultSeed);
  } else {
    g_state = state;
  }
}

uint32_t Random::NextUInt() {
  // xoshiro128**
  RandomState& s = g_state;
  // The result and t both need s1 as it was before the update, and each xor below reads words
  // already changed above it, so the order is fixed.
  uint32_t result = Rotl(s.s1 * 5u, 7) * 9u;
  uint32_t t = s.s1 << 9;
  s.s2 ^= s.s0;
  s.s3 ^= s.s1;
  s.s1 ^= s.s2;
  s.s0 ^= s.s3;
  s.s2 ^= t;
  s.s3 = Rotl(s.s3, 11);
  return result;
}

float Random::value() {
  // 24 random bits over 2^24 - 1: exactly 0 and exactly 1 are both reachable.
  return static_cast<float>(NextUInt() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) {
  float r = min + (max - min) * value();
  // Keep rounding from stepping outside the bounds.
  float lo = min < max ? min : max, hi = min < max ? max : min;
  return Math::Clamp(r, lo, hi);
}

int Random::Range(int min, int max) {
  // Equal bounds use no draw here, while the float overload always uses one.
  if (min == max) return min;
  if (min < max) {
    // The 64-bit subtraction cannot overflow, and even the full int range gives a span that fits
    // in 32 bits.
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(static_cast<int64_t>(min) + Below(span));
  }
  // Counts down from min: Range(5, 2) has span 3 and yields 5, 4 or 3.
  uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(min) - max);
  return static_cast<int>(static_cast<int64_t>(min) - Below(span));
}

Vector2 Random::insideUnitCircle() {
  // Area grows with the square of the radius, so without the root points would crowd the centre.
  float r = std::sqrt(value());
  float a = value() * kTwoPi;
  return {r * std::cos(a), r * std::sin(a)};
}

Vector3 Random::onUnitSphere() {
  // Equal slices of z cover equal areas of a sphere, so a uniform z gives uniform points.
  float z = value() * 2.0f - 1.0f;
  float a = value() * kTwoPi;
  float r = std::sqrt(Math::Max(0.0f, 1.0f - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() {
  Vector3 d = onUnitSphere();
  // Volume grows with the cube of the radius, hence the cube root.
  return d * std::cbrt(value());
}

Quaternion Random::rotationUniform() {
  float u1 = value(), u2 = value() * kTwoPi, u3 = value() * kTwoPi;
  float a = std::sqrt(1.0f - u1), b = std::sqrt(u1);
  return Quaternion(a * std::sin(u2), a * std::cos(u2), b * std::sin(u3), b * std::cos(u3)).normalized();
}

Quaternion Random::rotation() { return rotationUniform(); }

Color Random::ColorHSV(float hueMin, float hueMax, float saturationMin, float saturationMax, float valueMin,
                       float valueMax, float alphaMin, float alphaMax) {
  // Separate statements fix the draw order, and four draws are used even when a range is a single
  // value.
  float h = Math::Lerp(hueMin, hueMax, value());
  float s = Math::Lerp(saturationMin, saturationMax, value());
  float v = Math::Lerp(valueMin, valueMax, value());
  Color c = Color::HSVToRGB(h, s, v, true);
  c.a = Math::Lerp(alphaMin, alphaMax, value());
  return c;
}

}  // namespace engine
