/*
 * Implements rounding, conversion to int, damping, colour transfer and gradient noise. The int
 * conversions round in double and then pass through ToIntSaturated, because casting an
 * out-of-range double to int is undefined. PerlinNoise splits each coordinate into a lattice cell
 * and a fraction, hashes the four corners of the cell through one constant table and blends their
 * gradients. Nothing here keeps state between calls; the velocity of SmoothDamp belongs to the
 * caller.
 */
#include "engine/math/MathFunctions.h"

#include <climits>
#include <stdexcept>
#include <string>

namespace engine {

namespace math_detail {
// Always throws, so callers need no return after it; `type` becomes the start of the message, as
// in "Matrix4x4 index 16 out of range".
void IndexOutOfRange(const char* type, int index) {
  throw std::out_of_range(std::string(type) + " index " + std::to_string(index) + " out of range");
}
}  // namespace math_detail

namespace {

// Saturating conversion of an already integral double to int; NaN gives 0.
int ToIntSaturated(double v) {
  // Must come first: NaN fails both range tests and would reach the cast.
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(v);
}

double RoundHalfEven(double v) {
  // 2.5 goes to 3, which is odd, and back to 2; 3.5 goes to 4 and stays. For -1.5 the floor is -1
  // and fmod gives -1, so the oddness test compares with 0, not with 1.
  double r = std::floor(v + 0.5);
  // Exactly half way: floor(v + 0.5) went up; step back when that landed on an odd integer.
  if (r - v == 0.5 && std::fmod(r, 2.0) != 0.0) r -= 1.0;
  return r;
}

}  // namespace

float Math::Round(float v) {
  if (!std::isfinite(v)) return v;
  // Widening matters: in float, 0.49999997 + 0.5 would round up to 1.
  return static_cast<float>(RoundHalfEven(static_cast<double>(v)));
}

int Math::FloorToInt(float v) { return ToIntSaturated(std::floor(static_cast<double>(v))); }
int Math::CeilToInt(float v) { return ToIntSaturated(std::ceil(static_cast<double>(v))); }
int Math::RoundToInt(float v) {
  if (std::isnan(v)) return 0;
  return ToIntSaturated(RoundHalfEven(static_cast<double>(v)));
}

float Math::SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                       float deltaTime) {
  // Critically damped spring (second-order approximation of exp(-omega * dt)).
  smoothTime = Max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  // Limiting the distance limits the speed: with maxSpeed 10 and smoothTime 0.5 the spring sees a
  // gap of at most 5.
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // Moves the target to the limited distance; the real one stays in originalTarget for the
  // overshoot test.
  target = current - change;
  // Uses the incoming velocity, so it has to precede the update on the next line.
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // Never overshoot: once past the target, stop on it.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    // Otherwise the next call would start with the speed that carried it past.
    velocity = 0.0f;
  }
  return output;
}

int Math::NextPowerOfTwo(int v) {
  // 2^30 is the largest power of two an int holds.
  if (v <= 0 || v > (1 << 30)) return 0;
  // Subtracting 1 first lets exact powers map to themselves: 8 becomes 7, then 8 again. The shifts
  // fill all bits below the highest one, so 5 becomes 4, then 7, then 8.
  uint32_t u = static_cast<uint32_t>(v) - 1u;
  u |= u >> 1;
  u |= u >> 2;
  u |= u >> 4;
  u |= u >> 8;
  u |= u >> 16;
  return static_cast<int>(u + 1u);
}

float Math::GammaToLinearSpace(float v) {
  // Negative values also take the linear branch, so pow never gets a negative base.
  if (v <= 0.04045f) return v / 12.92f;
  return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float Math::LinearToGammaSpace(float v) {
  if (v <= 0.0031308f) return v * 12.92f;
  return 1.055f * std::pow(v, 1.0f / 2.4f) - 0.055f;
}

namespace {

// The reference permutation of improved gradient noise, repeated to avoid index wrapping.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,
    142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252,
    219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,
    175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230,
    220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209,
    76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186,
    3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,
    227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,
    221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178,
    185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,
    145, 235, 249, 14,  239, 107, 49,  192, 214, 31,  181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,
    45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,
    215, 61,  156, 180};

// The mask does the wrapping: sums from PerlinNoise reach 255 + 255 + 1 = 511, which reads entry
// 255.
int Perm(int i) { return kPermutation[i & 255]; }

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without visible creases.
double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// Gradient of the 3D improved-noise set, taken in the z = 0 plane.
double Grad(int hash, double x, double y) {
  // Bits 0 and 1 hold the signs of u and v: hash 18 gives h = 2 and the gradient x - y.
  int h = hash & 15;
  double u = h < 8 ? x : y;
  double v = h < 4 ? y : (h == 12 || h == 14 ? x : 0.0);
  return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// Lattice cell (mod 256) and the fraction within it, safe for any finite value.
void Split(float f, int& cell, double& frac) {
  double v = std::isfinite(f) ? static_cast<double>(f) : 0.0;
  double fl = std::floor(v);
  frac = v - fl;
  // The reduction happens in double because a large floor would not fit an int. Negative cells
  // wrap too: -1 becomes 255.
  cell = static_cast<int>(fl - 256.0 * std::floor(fl / 256.0)) & 255;
}

double NoiseLerp(double t, double a, double b) { return a + t * (b - a); }

}  // namespace

float Math::PerlinNoise(float x, float y) {
  int xi, yi;
  double xf, yf;
  Split(x, xi, xf);
  Split(y, yi, yf);
  double u = Fade(xf), v = Fade(yf);
  int aa = Perm(Perm(xi) + yi), ab = Perm(Perm(xi) + yi + 1);
  int ba = Perm(Perm(xi + 1) + yi), bb = Perm(Perm(xi + 1) + yi + 1);
  // Each corner's gradient gets the offset from that corner, hence the -1.0 terms. On a lattice
  // point the blend picks corner aa with offset 0, so n is 0.
  double n = NoiseLerp(v, NoiseLerp(u, Grad(aa, xf, yf), Grad(ba, xf - 1.0, yf)),
                  NoiseLerp(u, Grad(ab, xf, yf - 1.0), Grad(bb, xf - 1.0, yf - 1.0)));
  // Noise in about -1..1 mapped to 0..1.
  return static_cast<float>(Clamp01(static_cast<float>(0.5 + 0.5 * n)));
}

}  // namespace engine
