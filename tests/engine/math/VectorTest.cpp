/*
 * Checks the float and integer vector types against small results worked out by hand. Most float
 * vector comparisons go through the approximate operator==, so the first test, which pins its
 * tolerance, underlies the others. Lengths and angles are plain floats and get explicit tolerances
 * instead. Zero, tiny, opposite and overshooting inputs appear throughout, because those are where
 * a division or a missing direction would otherwise give NaN.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/math/VectorInt.h"

using engine::Math;
using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;
using engine::Vector3Int;
using engine::Vector4;

TEST(Vector, EqualityIsApproximate) {
  // A difference of about 5e-6 counts as equal and one of 2e-5 does not, so the Vector3 threshold
  // lies between them.
  EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000005f, 2, 3));
  EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.00002f, 2, 3));
  EXPECT_TRUE(Vector3(1, 2, 3) != Vector3(1.00002f, 2, 3));
  EXPECT_TRUE(Vector2(1, 2) == Vector2(1, 2.000005f));
  EXPECT_FALSE(Vector2(1, 2) == Vector2(1, 2.0001f));
  EXPECT_TRUE(Vector4(1, 2, 3, 4) == Vector4(1, 2, 3, 4.000005f));
}

TEST(Vector, NormalisingTinyVectorsGivesZero) {
  // The cutoff lies between lengths 9e-6 and 2e-5: below it the result is zero, above it a full
  // unit vector, however short the input was.
  struct Case {
    Vector3 in;
    Vector3 out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{9e-6f, 0, 0}, {0, 0, 0}},
      {{2e-5f, 0, 0}, {1, 0, 0}},
      {{3, 0, 4}, {0.6f, 0, 0.8f}},
      {{0, -7, 0}, {0, -1, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.in.normalized(), c.out) << c.in.x;
    // Normalize() works in place while normalized() returns a result, and both must agree on the
    // same cutoff.
    Vector3 v = c.in;
    v.Normalize();
    EXPECT_EQ(v, c.out);
  }
  // The length here is 5e-6 * sqrt(2), about 7.1e-6, which is still under the cutoff.
  EXPECT_EQ(Vector2(5e-6f, 5e-6f).normalized(), Vector2::zero());
  EXPECT_EQ(Vector2(0, 3).normalized(), Vector2::up());
  EXPECT_EQ(Vector4(0, 0, 0, 1e-6f).normalized(), Vector4::zero());
}

TEST(Vector, ArithmeticAndConversions) {
  Vector3 a(1, 2, 3), b(4, 5, 6);
  EXPECT_EQ(a + b, Vector3(5, 7, 9));
  EXPECT_EQ(b - a, Vector3(3, 3, 3));
  EXPECT_EQ(-a, Vector3(-1, -2, -3));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
  EXPECT_EQ(b / 2.0f, Vector3(2, 2.5f, 3));
  EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, 10, 18));
  Vector3 c = a;
  // The steps give (5, 7, 9), then (4, 6, 8), then (8, 12, 16), and finally (2, 3, 4).
  c += b;
  c -= Vector3(1, 1, 1);
  c *= 2.0f;
  c /= 4.0f;
  EXPECT_EQ(c, Vector3(2, 3, 4));
  EXPECT_FLOAT_EQ(Vector3::Dot(a, b), 32.0f);
  // These two products fix the handedness: right, up, forward is the cyclic order, and swapping
  // the operands would flip the sign.
  EXPECT_EQ(Vector3::Cross(Vector3::up(), Vector3::forward()), Vector3::right());
  EXPECT_EQ(Vector3::Cross(Vector3::right(), Vector3::up()), Vector3::forward());
  EXPECT_FLOAT_EQ(Vector3(3, 4, 12).magnitude(), 13.0f);
  EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(4, 5, 1)), 5.0f);

  // The conversions are implicit: going to a larger vector fills the new components with 0, and
  // going to a smaller one drops the trailing components.
  Vector3 fromV2 = Vector2(1, 2);
  EXPECT_EQ(fromV2, Vector3(1, 2, 0));
  Vector2 fromV3 = Vector3(1, 2, 3);
  EXPECT_EQ(fromV3, Vector2(1, 2));
  Vector4 fromV3b = Vector3(1, 2, 3);
  EXPECT_EQ(fromV3b, Vector4(1, 2, 3, 0));
  Vector3 fromV4 = Vector4(1, 2, 3, 4);
  EXPECT_EQ(fromV4, Vector3(1, 2, 3));

  EXPECT_FLOAT_EQ(a[0], 1.0f);
  EXPECT_FLOAT_EQ(a[2], 3.0f);
  // Indexing gives access to the component itself, so a write through a[1] must show up in y.
  a[1] = 9.0f;
  EXPECT_FLOAT_EQ(a.y, 9.0f);
  EXPECT_THROW((void)a[3], std::out_of_range);
  EXPECT_THROW((void)Vector2()[-1], std::out_of_range);
}

TEST(Vector, LerpClampsAndUnclampedExtrapolates) {
  Vector3 a(0, 0, 0), b(2, 4, 6);
  EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(1, 2, 3));
  EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
  EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
  // Without the clamp, t = 1.5 goes half the span past b: 1.5 * (2, 4, 6) = (3, 6, 9).
  EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(3, 6, 9));
  EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(2, 2), 2.0f), Vector2(2, 2));
  EXPECT_EQ(Vector2::LerpUnclamped(Vector2(0, 0), Vector2(2, 2), -1.0f), Vector2(-2, -2));
}

TEST(Vector, MoveTowardsAndClampMagnitude) {
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3.0f), Vector3(3, 0, 0));
  // The target is 1 away and the step is 3, so the move stops on the target instead of
  // overshooting.
  EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(1, 0, 0), 3.0f), Vector3(1, 0, 0));
  // Start and target coincide, so there is no direction to normalise; the point must come back
  // unchanged.
  EXPECT_EQ(Vector3::MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 3.0f), Vector3(1, 1, 1));
  EXPECT_EQ(Vector2::MoveTowards(Vector2::zero(), Vector2(0, -10), 2.0f), Vector2(0, -2));
  // Only vectors longer than the limit change: length 10 shrinks to 2, while length 1 in the next
  // check is not stretched.
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 0, 10), 2.0f), Vector3(0, 0, 2));
  EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 1, 0), 2.0f), Vector3(0, 1, 0));
  EXPECT_EQ(Vector3::Min(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(1, 4, 3));
  EXPECT_EQ(Vector3::Max(Vector3(1, 5, 3), Vector3(2, 4, 3)), Vector3(2, 5, 3));
}

TEST(Vector, AnglesAndSignedAngles) {
  // The sign tells on which side of the axis the turn goes: forward to right about up is positive,
  // forward to left negative. Opposite vectors have a zero cross product and so no side, and they
  // report +180. Zero or nearly zero vectors have no direction and give 0.
  struct Case3 {
    Vector3 from, to, axis;
    float angle, signedAngle;
  } cases[] = {
      {Vector3::forward(), Vector3::right(), Vector3::up(), 90, 90},
      {Vector3::forward(), Vector3::left(), Vector3::up(), 90, -90},
      {Vector3::forward(), Vector3::back(), Vector3::up(), 180, 180},
      {Vector3::forward(), Vector3(1, 0, 1), Vector3::up(), 45, 45},
      {Vector3::up(), Vector3::up() * 5.0f, Vector3::right(), 0, 0},
      {Vector3::zero(), Vector3::up(), Vector3::right(), 0, 0},
      {Vector3(1e-16f, 0, 0), Vector3::up(), Vector3::forward(), 0, 0},
  };
  for (const Case3& c : cases) {
    EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedAngle, 1e-3f);
  }
  // There is no axis in 2D; a counterclockwise turn, such as right to up, is positive.
  struct Case2 {
    Vector2 from, to;
    float angle, signedAngle;
  } cases2[] = {
      {Vector2::right(), Vector2::up(), 90, 90},
      {Vector2::right(), Vector2::down(), 90, -90},
      {Vector2::up(), Vector2(-1, 1), 45, 45},
      {Vector2::right(), Vector2::left(), 180, 180},
      {Vector2::zero(), Vector2::left(), 0, 0},
  };
  for (const Case2& c : cases2) {
    EXPECT_NEAR(Vector2::Angle(c.from, c.to), c.angle, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle(c.from, c.to), c.signedAngle, 1e-3f);
  }
}

TEST(Vector, ReflectProjectPerpendicular) {
  EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
  EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
  // The direction need not be unit length: the dot product 8 over the squared length 4 gives 2,
  // and 2 * (0, 2, 0) = (0, 4, 0).
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
  // A zero direction would mean dividing by zero, so the projection is defined as zero.
  EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero()), Vector3::zero());
  EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3::up()), Vector3(3, 0, 5));
  // The turn is a counterclockwise quarter, (x, y) to (-y, x), and keeps the length.
  EXPECT_EQ(Vector2::Perpendicular(Vector2(1, 0)), Vector2(0, 1));
  EXPECT_EQ(Vector2::Perpendicular(Vector2(0, 2)), Vector2(-2, 0));
}

TEST(Vector, SlerpBlendsDirectionAndLength) {
  Vector3 a(2, 0, 0), b(0, 0, 4);
  EXPECT_EQ(Vector3::Slerp(a, b, 0.0f), a);
  EXPECT_EQ(Vector3::Slerp(a, b, 1.0f), b);
  // Angle and length blend separately: halfway through 90 degrees is 45, and halfway from length 2
  // to 4 is 3. A straight blend would give only about 2.24.
  Vector3 mid = Vector3::Slerp(a, b, 0.5f);
  EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Angle(mid, a), 45.0f, 1e-3f);
  EXPECT_EQ(Vector3::Slerp(a, b, 2.0f), b);  // clamped
  // At t = 1.5 the turn is 135 degrees and the length 2 + 1.5 * 2 = 5.
  Vector3 past = Vector3::SlerpUnclamped(a, b, 1.5f);
  EXPECT_NEAR(past.magnitude(), 5.0f, 1e-4f);
  EXPECT_EQ(past.normalized(), Vector3(-1, 0, 1).normalized());
  // Opposite directions still turn (through some perpendicular) and stay finite.
  Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
  EXPECT_NEAR(half.magnitude(), 1.0f, 1e-5f);
  EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-5f);
  // A zero end falls back to a straight blend.
  EXPECT_EQ(Vector3::Slerp(Vector3::zero(), b, 0.5f), Vector3(0, 0, 2));
}

TEST(Vector, RotateTowardsStepsByDegreesAndLength) {
  // The two limits act independently: 30 of the 90 degrees are turned, and the length grows by 1
  // from 1 towards 3.
  Vector3 r = Vector3::RotateTowards(Vector3::forward(), Vector3::right() * 3.0f, 30.0f, 1.0f);
  EXPECT_NEAR(Vector3::Angle(r, Vector3::forward()), 30.0f, 1e-3f);
  EXPECT_NEAR(r.magnitude(), 2.0f, 1e-5f);
  // A step larger than what is left lands on the target.
  EXPECT_EQ(Vector3::RotateTowards(Vector3::forward(), Vector3::right(), 120.0f, 1.0f), Vector3::right());
}

TEST(Vector, SmoothDampConverges) {
  Vector3 v, x;
  Vector3 target(3, -2, 5);
  // The velocity in v carries over from one call to the next, so it must persist across the loop.
  // 300 steps of 1/60 s make 5 s, twenty times the 0.25 s smoothing time, which is ample to settle
  // within the tolerance.
  for (int i = 0; i < 300; ++i) x = Vector3::SmoothDamp(x, target, v, 0.25f, Math::Infinity, 1.0f / 60.0f);
  EXPECT_EQ(x, target);
  Vector2 v2, x2;
  for (int i = 0; i < 300; ++i) x2 = Vector2::SmoothDamp(x2, Vector2(1, 1), &v2, 0.25f, Math::Infinity, 1.0f / 60.0f);
  EXPECT_EQ(x2, Vector2(1, 1));
}

TEST(VectorInt, ArithmeticAndBuilders) {
  Vector2Int a(1, 2), b(3, -4);
  EXPECT_EQ(a + b, Vector2Int(4, -2));
  EXPECT_EQ(a - b, Vector2Int(-2, 6));
  EXPECT_EQ(a * 3, Vector2Int(3, 6));
  EXPECT_EQ(Vector2Int::Scale(a, b), Vector2Int(3, -8));
  EXPECT_EQ(b.sqrMagnitude(), 25);
  EXPECT_FLOAT_EQ(b.magnitude(), 5.0f);
  Vector2 f = a;
  EXPECT_EQ(f, Vector2(1, 2));
  // Halves go to the even neighbour, so 2.5 becomes 2 and not 3.
  EXPECT_EQ(Vector2Int::RoundToInt(Vector2(2.5f, -1.6f)), Vector2Int(2, -2));
  // Floor goes towards negative infinity: -1.2 becomes -2, where a plain cast to int would give
  // -1.
  EXPECT_EQ(Vector2Int::FloorToInt(Vector2(2.5f, -1.2f)), Vector2Int(2, -2));
  EXPECT_EQ(Vector2Int::CeilToInt(Vector2(2.1f, -1.6f)), Vector2Int(3, -1));
  Vector3Int c(1, 2, 3);
  Vector3 g = c;
  EXPECT_EQ(g, Vector3(1, 2, 3));
  // Ties again go to even: 0.5 to 0, 1.5 to 2 and -2.5 to -2.
  EXPECT_EQ(Vector3Int::RoundToInt(Vector3(0.5f, 1.5f, -2.5f)), Vector3Int(0, 2, -2));
  EXPECT_EQ(c + Vector3Int::one(), Vector3Int(2, 3, 4));
  EXPECT_FALSE(c == Vector3Int(1, 2, 4));
}
