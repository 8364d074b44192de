/*
 * Pins down the scalar helpers with tables of exact inputs and results, most of them at the edges:
 * ties, signed zero, overflow, NaN, negative arguments and ranges of zero width. Smooth damping is
 * the one helper here that carries state between calls, through a velocity that the caller owns
 * and passes back in. Noise and damping are checked by their properties, such as range, continuity
 * and monotone approach, because their individual values are not easily worked out by hand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/math/MathFunctions.h"

using engine::Math;

TEST(MathFunctions, RoundAndRoundToIntBreakTiesTowardsEven) {
  struct Case {
    float in;
    // Adding 0.5 and flooring would fail here: 2.5 would give 3, and 0.49999997f + 0.5f rounds up
    // to 1.0f, which gives 1 instead of 0.
    int out;
  } cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {-1.5f, -2}, {-2.5f, -2},
               {2.4f, 2}, {2.6f, 3}, {-2.6f, -3}, {0.49999997f, 0}, {7.0f, 7}};
  for (const Case& c : cases) {
    EXPECT_EQ(Math::RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(Math::Round(c.in), static_cast<float>(c.out)) << c.in;
  }
}

TEST(MathFunctions, IntConversionsSaturateAndNeverMisbehave) {
  EXPECT_EQ(Math::FloorToInt(-0.5f), -1);
  EXPECT_EQ(Math::CeilToInt(-0.5f), 0);
  EXPECT_EQ(Math::FloorToInt(2.999f), 2);
  EXPECT_EQ(Math::CeilToInt(2.001f), 3);
  // Casting an out-of-range or NaN float to int is undefined in C++, so the helpers have to catch
  // these cases before the cast. Values too large stop at the limits of int, and NaN gives 0.
  EXPECT_EQ(Math::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Math::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Math::CeilToInt(Math::Infinity), INT_MAX);
  EXPECT_EQ(Math::RoundToInt(std::nanf("")), 0);
}

TEST(MathFunctions, SignOfZeroIsPositive) {
  EXPECT_EQ(Math::Sign(0.0f), 1.0f);
  // -0.0f < 0 is false, so negative zero counts as positive as well.
  EXPECT_EQ(Math::Sign(-0.0f), 1.0f);
  EXPECT_EQ(Math::Sign(-3.0f), -1.0f);
  EXPECT_EQ(Math::Sign(2.0f), 1.0f);
}

TEST(MathFunctions, Approximately) {
  EXPECT_TRUE(Math::Approximately(1.0f, 1.0f + 5e-7f));
  // The gap of 1e-5 is refused at 1, yet a gap of 0.5 passes at a million, because the tolerance
  // grows with the operands.
  EXPECT_FALSE(Math::Approximately(1.0f, 1.00001f));
  EXPECT_TRUE(Math::Approximately(1e6f, 1e6f + 0.5f));  // relative tolerance
  EXPECT_TRUE(Math::Approximately(0.0f, 0.0f));
  EXPECT_FALSE(Math::Approximately(0.0f, 1e-30f));  // near zero only a few Epsilon count
}

TEST(MathFunctions, RepeatPingPongDeltaAngle) {
  struct Case {
    float t, len, repeat, pingPong;
  } cases[] = {{0.0f, 3.0f, 0.0f, 0.0f},  {2.0f, 3.0f, 2.0f, 2.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
               {4.0f, 3.0f, 1.0f, 2.0f},  {7.5f, 3.0f, 1.5f, 1.5f},  {-1.0f, 3.0f, 2.0f, 1.0f},
               {-4.0f, 3.0f, 2.0f, 2.0f}, {6.0f, 3.0f, 0.0f, 0.0f}};
  // Both wrap negatives upwards, where fmod would keep the sign: -1 with length 3 repeats to 2.
  // The ping-pong period is twice the length, so -1 becomes 5 on a period of 6, which is 1 on the
  // way back.
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(Math::Repeat(c.t, c.len), c.repeat) << c.t;
    EXPECT_FLOAT_EQ(Math::PingPong(c.t, c.len), c.pingPong) << c.t;
  }
  struct Angle {
    float from, to, delta;
  } angles[] = {{0, 90, 90}, {10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 181, -179}, {-720, 30, 30}, {90, 90, 0}};
  // Results lie above -180 and up to 180 inclusive, so 180 stays while 181 becomes -179. Whole
  // turns drop out: -720 to 30 is 30.
  for (const Angle& a : angles) EXPECT_FLOAT_EQ(Math::DeltaAngle(a.from, a.to), a.delta) << a.from << "->" << a.to;
  // The short way from 350 to 10 is +20, and half of it gives 360. The result is not wrapped back
  // to 0.
  EXPECT_FLOAT_EQ(Math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
  EXPECT_FLOAT_EQ(Math::LerpAngle(0.0f, 90.0f, 2.0f), 90.0f);  // t clamped
}

TEST(MathFunctions, MoveTowardsAndAngle) {
  EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Math::MoveTowards(5.0f, -5.0f, 3.0f), 2.0f);
  EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
  // The step of 30 covers the gap of 20, so the target comes back as given, 10 and not 370.
  EXPECT_FLOAT_EQ(Math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathFunctions, LerpsAndInverseLerp) {
  EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
  EXPECT_FLOAT_EQ(Math::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Math::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
  EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 4.0f, 3.0f), 0.5f);
  EXPECT_FLOAT_EQ(Math::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
  // A reversed range works too: (3.5 - 4) / (2 - 4) = 0.25.
  EXPECT_FLOAT_EQ(Math::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
  // A range of zero width returns 0 instead of dividing 0 by 0.
  EXPECT_EQ(Math::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
  // With t = 0.25, 3t^2 - 2t^3 = 0.1875 - 0.03125 = 0.15625, scaled by 10.
  EXPECT_FLOAT_EQ(Math::SmoothStep(0.0f, 10.0f, 0.25f), 1.5625f);
  EXPECT_FLOAT_EQ(Math::SmoothStep(0.0f, 10.0f, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Math::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
  EXPECT_EQ(Math::Clamp(-5, 0, 3), 0);
  EXPECT_FLOAT_EQ(Math::Clamp01(-0.1f), 0.0f);
}

TEST(MathFunctions, SmoothDampConvergesWithoutOvershoot) {
  float v = 0.0f, x = 0.0f;
  float prev = x;
  for (int i = 0; i < 300; ++i) {
    // v carries the velocity from one step to the next, so it must persist across the loop. The
    // 300 steps cover 5 seconds, many times the smoothing time of 0.3.
    x = Math::SmoothDamp(x, 10.0f, v, 0.3f, Math::Infinity, 1.0f / 60.0f);
    ASSERT_LE(x, 10.0f);
    ASSERT_GE(x, prev);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);

  // Max speed caps the step.
  v = 0.0f;
  // The velocity was reset because the loop leaves its last value behind, which would alter this
  // step.
  float capped = Math::SmoothDamp(0.0f, 100.0f, v, 0.1f, 1.0f, 1.0f);
  EXPECT_GT(capped, 0.0f);
  EXPECT_LE(capped, 0.1f + 1e-5f);  // within maxSpeed * smoothTime of the start

  // A zero time step at the target leaves the velocity finite (no 0/0).
  v = 0.0f;
  EXPECT_EQ(Math::SmoothDamp(5.0f, 5.0f, v, 0.3f, Math::Infinity, 0.0f), 5.0f);
  EXPECT_TRUE(std::isfinite(v));
}

TEST(MathFunctions, PowersOfTwoAndLogs) {
  struct Case {
    int in, next;
    bool isPow;
  } cases[] = {{0, 0, false}, {1, 1, true}, {2, 2, true}, {3, 4, false}, {5, 8, false}, {64, 64, true},
               {65, 128, false}, {-4, 0, false}, {1 << 30, 1 << 30, true}, {(1 << 30) + 1, 0, false}};
  // Zero and negatives give 0. So does (1 << 30) + 1, because the next power, 2^31, does not fit
  // in an int.
  for (const Case& c : cases) {
    EXPECT_EQ(Math::NextPowerOfTwo(c.in), c.next) << c.in;
    EXPECT_EQ(Math::IsPowerOfTwo(c.in), c.isPow) << c.in;
  }
  EXPECT_FLOAT_EQ(Math::Log(8.0f, 2.0f), 3.0f);
  EXPECT_FLOAT_EQ(Math::Log(100.0f, 10.0f), 2.0f);
}

TEST(MathFunctions, SrgbTransferFunctions) {
  EXPECT_FLOAT_EQ(Math::GammaToLinearSpace(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(Math::GammaToLinearSpace(1.0f), 1.0f);
  EXPECT_NEAR(Math::GammaToLinearSpace(0.5f), 0.21404114f, 1e-6f);
  // Below about 0.04045 the sRGB curve is a straight line with slope 1 / 12.92; above it the power
  // form applies.
  EXPECT_NEAR(Math::GammaToLinearSpace(0.04f), 0.04f / 12.92f, 1e-8f);
  EXPECT_NEAR(Math::LinearToGammaSpace(0.21404114f), 0.5f, 1e-5f);
  // The step is 1/16, which a float holds exactly, so the loop does reach 1.0.
  for (float v = 0.0f; v <= 1.0f; v += 0.0625f)
    EXPECT_NEAR(Math::LinearToGammaSpace(Math::GammaToLinearSpace(v)), v, 1e-5f) << v;
}

TEST(MathFunctions, PerlinNoiseIsDeterministicSmoothAndInRange) {
  // At lattice points the gradient noise is 0, i.e. 0.5 after remapping.
  EXPECT_FLOAT_EQ(Math::PerlinNoise(0.0f, 0.0f), 0.5f);
  EXPECT_FLOAT_EQ(Math::PerlinNoise(3.0f, -7.0f), 0.5f);
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 2000; ++i) {
    float x = i * 0.137f - 50.0f, y = i * 0.071f + 3.3f;
    float n = Math::PerlinNoise(x, y);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    // The same input must give the same value again, so the noise may not depend on earlier calls.
    EXPECT_EQ(n, Math::PerlinNoise(x, y));
    // Continuous: a tiny step moves the value only a little.
    EXPECT_NEAR(Math::PerlinNoise(x + 1e-3f, y), n, 0.01f);
    lo = Math::Min(lo, n);
    hi = Math::Max(hi, n);
  }
  // Without these two bounds, a function that returned 0.5 everywhere would pass the loop.
  EXPECT_LT(lo, 0.3f);  // it actually varies
  EXPECT_GT(hi, 0.7f);
  // The centres of neighbouring cells differ, so the pattern does not simply repeat at each unit.
  EXPECT_NE(Math::PerlinNoise(0.5f, 0.5f), Math::PerlinNoise(1.5f, 0.5f));
  // Huge and non-finite inputs are safe.
  EXPECT_TRUE(std::isfinite(Math::PerlinNoise(1e30f, -1e30f)));
  EXPECT_TRUE(std::isfinite(Math::PerlinNoise(std::nanf(""), Math::Infinity)));
}
