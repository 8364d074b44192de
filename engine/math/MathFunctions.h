#pragma once
// Scalar helpers shared by the whole engine and the game code.
//
// Angles are in degrees unless a name says otherwise. Rounding to the nearest integer breaks ties
// towards the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Conversions to int saturate at the
// int range and give 0 for NaN, so that no input is undefined behaviour.
#include <cmath>
#include <cstdint>

namespace engine {

struct Math {
  static constexpr float PI = 3.14159265358979323846f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  // The smallest normal float; used as "effectively zero" by the comparisons below.
  static constexpr float Epsilon = 1.17549435e-38f;
  static constexpr float Infinity = HUGE_VALF;
  static constexpr float NegativeInfinity = -HUGE_VALF;

  // --- Elementary functions (float in, float out) ---
  static float Abs(float v) { return std::fabs(v); }
  static int Abs(int v) { return v < 0 ? -v : v; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int Min(int a, int b) { return a < b ? a : b; }
  static int Max(int a, int b) { return a > b ? a : b; }
  static float Sqrt(float v) { return std::sqrt(v); }
  static float Pow(float v, float p) { return std::pow(v, p); }
  static float Exp(float v) { return std::exp(v); }
  static float Log(float v) { return std::log(v); }
  static float Log(float v, float base) { return std::log(v) / std::log(base); }
  static float Log10(float v) { return std::log10(v); }
  static float Sin(float radians) { return std::sin(radians); }
  static float Cos(float radians) { return std::cos(radians); }
  static float Tan(float radians) { return std::tan(radians); }
  static float Asin(float v) { return std::asin(v); }
  static float Acos(float v) { return std::acos(v); }
  static float Atan(float v) { return std::atan(v); }
  static float Atan2(float y, float x) { return std::atan2(y, x); }
  static float Floor(float v) { return std::floor(v); }
  static float Ceil(float v) { return std::ceil(v); }
  // Nearest integer value, ties to even.
  static float Round(float v);
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

  // --- Conversions to int (saturating; NaN gives 0) ---
  static int FloorToInt(float v);
  static int CeilToInt(float v);
  static int RoundToInt(float v);  // ties to even

  // --- Ranges ---
  static float Clamp(float v, float min, float max) { return v < min ? min : (v > max ? max : v); }
  static int Clamp(int v, int min, int max) { return v < min ? min : (v > max ? max : v); }
  static float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
  static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
  // Where `value` lies between a and b, clamped to 0..1; 0 when a == b.
  static float InverseLerp(float a, float b, float value) {
    return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
  }
  // True when a and b differ by less than a millionth of the larger one (or by a few Epsilon).
  static bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
  }
  // t wrapped into [0, length].
  static float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
  }
  // t bounced back and forth between 0 and length.
  static float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
  }
  static float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
  }
  // Hermite ease between from and to; t is clamped.
  static float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
  }
  // A critically damped spring towards target; `velocity` is carried between calls. Never passes
  // the target. maxSpeed caps the speed (use Infinity for none).
  static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                          float maxSpeed, float deltaTime);
  static float SmoothDamp(float current, float target, float* velocity, float smoothTime,
                          float maxSpeed, float deltaTime) {
    return SmoothDamp(current, target, *velocity, smoothTime, maxSpeed, deltaTime);
  }

  // --- Angles (degrees) ---
  // Shortest signed difference from current to target, in (-180, 180].
  static float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
  }
  // Lerp along the shortest way round; t is clamped.
  static float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
  static float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
  }
  static float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                               float maxSpeed, float deltaTime) {
    return SmoothDamp(current, current + DeltaAngle(current, target), velocity, smoothTime, maxSpeed,
                      deltaTime);
  }

  // --- Integers ---
  // The smallest power of two >= v; 0 for v <= 0 and for values above 2^30.
  static int NextPowerOfTwo(int v);
  static bool IsPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

  // --- Noise and colour space ---
  // Two-dimensional gradient noise, deterministic, roughly in [0, 1] (0.5 at integer lattice points).
  static float PerlinNoise(float x, float y);
  // sRGB transfer functions (exact piecewise forms).
  static float GammaToLinearSpace(float v);
  static float LinearToGammaSpace(float v);
};

}  // namespace engine
