/*
 * Checks rotations mostly by what they do to vectors, or by the angle between two results, since q
 * and -q describe the same orientation and Euler triples are not unique. Angles are in degrees,
 * and positive yaw turns forward (+z) towards right (+x). The first test fixes the Euler order, on
 * which the expected values of later tests rest. Degenerate inputs such as zero axes, zero
 * directions and opposite vectors have defined results that are tested beside the ordinary cases.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Same orientation, whatever the sign of the quaternion.
::testing::AssertionResult SameRotation(const Quaternion& a, const Quaternion& b) {
  // The angle is the measure because comparing components would reject q against -q. The limit is
  // a hundredth of a degree.
  if (Quaternion::Angle(a, b) < 0.01f) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ", " << a.w << ") vs (" << b.x
                                       << ", " << b.y << ", " << b.z << ", " << b.w << ")";
}

::testing::AssertionResult Near(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  // The tolerance bounds the length of the difference, not each component separately.
  if ((a - b).magnitude() <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

}  // namespace

TEST(Quaternion, RotationOrderAndAxes) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, Vector3::forward(), Vector3::right()},
      {{90, 0, 0}, Vector3::forward(), Vector3::down()},
      {{0, 0, 90}, Vector3::right(), Vector3::up()},
      {{0, -90, 0}, Vector3::forward(), Vector3::left()},
      {{0, 180, 0}, Vector3::right(), Vector3::left()},
      // Roll first, then pitch, then yaw: right -roll-> up -pitch-> forward -yaw-> right.
      {{90, 90, 90}, Vector3::right(), Vector3::right()},
      // Any other order would send it elsewhere: up -roll-> left -pitch-> left -yaw-> forward.
      {{90, 90, 90}, Vector3::up(), Vector3::forward()},
      // forward -roll-> forward -pitch 90-> down -yaw-> down.
      {{90, 90, 0}, Vector3::forward(), Vector3::down()},
      // up -roll 90-> left -pitch-> left -yaw 90-> forward.
      {{30, 90, 90}, Vector3::up(), Vector3::forward()},
  };
  // Right angles send axes onto axes, so a wrong order or sign gives a clearly different vector
  // and not a small error.
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.in, c.out)) << c.euler.x << "," << c.euler.y << "," << c.euler.z;
  }
  // The same order spelled out as a product.
  Quaternion composed = Quaternion::AngleAxis(40, Vector3::up()) * Quaternion::AngleAxis(25, Vector3::right()) *
                        Quaternion::AngleAxis(-70, Vector3::forward());
  // The rightmost factor acts first, so this product reads roll -70, pitch 25, yaw 40.
  EXPECT_TRUE(SameRotation(Quaternion::Euler(25, 40, -70), composed));
}

TEST(Quaternion, EulerRoundTrips) {
  struct Case {
    Vector3 in, expected;  // expected eulerAngles(), each in [0, 360)
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{45, 0, 0}, {45, 0, 0}},
      {{0, 270, 0}, {0, 270, 0}},
      {{0, 0, 359}, {0, 0, 359}},
      {{80, 190, 5}, {80, 190, 5}},
      {{-80, 0, 120}, {280, 0, 120}},
      {{360, 720, -360}, {0, 0, 0}},
  };
  // Near does not wrap angles: a result of 359.999 where 0 is expected would fail, so values just
  // under a full turn have to come out as 0.
  for (const Case& c : cases) {
    Vector3 e = Quaternion::Euler(c.in).eulerAngles();
    EXPECT_TRUE(Near(e, c.expected, 2e-3f)) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
  // Angles outside the principal range come back as another triple of the same rotation.
  const Vector3 others[] = {{100, 0, 0}, {170, 30, 20}, {90, 30, 0}, {-90, 45, 10}, {89.99f, 10, 20}, {270, 10, 0}};
  // A pitch of 100 equals pitch 80 with yaw and roll of 180, so the angles themselves cannot be
  // compared. At a pitch of 90 or -90, yaw and roll turn about the same axis and many triples fit.
  for (const Vector3& in : others) {
    Quaternion q = Quaternion::Euler(in);
    Vector3 e = q.eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Building a rotation from the extracted angles shows that they are equivalent, whichever
    // triple was chosen.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q)) << in.x << "," << in.y << "," << in.z;
  }
  // A sweep over all three angles, pitch close to +-90 included.
  for (float x = -180; x <= 180; x += 29.99f)
    for (float y = -180; y <= 180; y += 41)
      for (float z = -180; z <= 180; z += 53) {
        // The odd step of 29.99 brings the pitch to -90.03 and 89.91, close to the poles without
        // landing on them.
        Quaternion q = Quaternion::Euler(x, y, z);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(q.eulerAngles()), q)) << x << "," << y << "," << z;
      }
}

TEST(Quaternion, AngleAxisAndToAngleAxis) {
  Quaternion q = Quaternion::AngleAxis(90, Vector3(0, 2, 0));  // axis need not be unit
  EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::right()));
  float angle = 0;
  Vector3 axis;
  q.ToAngleAxis(angle, axis);
  EXPECT_NEAR(angle, 90.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::up()));
  // A zero rotation has no axis of its own, and the result is defined as right with angle 0. This
  // call uses the pointer overload.
  Quaternion::identity().ToAngleAxis(&angle, &axis);
  EXPECT_NEAR(angle, 0.0f, 1e-3f);
  EXPECT_TRUE(Near(axis, Vector3::right()));
  // A zero axis cannot be normalised, so the rotation falls back to identity whatever the angle.
  EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(Quaternion, LookRotation) {
  struct Case {
    Vector3 forward, up;
    Vector3 expectForward, expectUp;
  } cases[] = {
      {Vector3::forward(), Vector3::up(), Vector3::forward(), Vector3::up()},
      {Vector3::right(), Vector3::up(), Vector3::right(), Vector3::up()},
      {Vector3(0, 0, -5), Vector3::up(), Vector3::back(), Vector3::up()},
      {Vector3(1, 0, 1), Vector3::up(), Vector3(1, 0, 1).normalized(), Vector3::up()},
      {Vector3::forward(), Vector3(0, 1, 1), Vector3::forward(), Vector3::up()},  // up only a hint
      {Vector3::down(), Vector3::forward(), Vector3::down(), Vector3::forward()},
      {Vector3::forward(), Vector3::right(), Vector3::forward(), Vector3::right()},
  };
  // Forward is met exactly apart from its length, and up is bent to be perpendicular to it: with
  // forward +z, the hint (0, 1, 1) loses its z part and becomes (0, 1, 0).
  for (const Case& c : cases) {
    Quaternion q = Quaternion::LookRotation(c.forward, c.up);
    EXPECT_TRUE(Near(q * Vector3::forward(), c.expectForward));
    EXPECT_TRUE(Near(q * Vector3::up(), c.expectUp));
  }
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
  // Up parallel to forward: still looks along forward.
  Quaternion q = Quaternion::LookRotation(Vector3::up(), Vector3::up());
  // Only forward is checked, because a parallel up leaves the roll about it undetermined.
  EXPECT_TRUE(Near(q * Vector3::forward(), Vector3::up()));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::forward()), Quaternion::Euler(0, 0, 0));
  EXPECT_EQ(Quaternion::LookRotation(Vector3::right()), Quaternion::Euler(0, 90, 0));
}

TEST(Quaternion, FromToRotation) {
  const Vector3 pairs[][2] = {{Vector3::up(), Vector3::right()},
                              {Vector3::forward(), Vector3(1, 1, 1)},
                              {Vector3::up(), Vector3::down()},
                              {Vector3::right(), Vector3::left()},
                              {Vector3(0, 0, 2), Vector3(0, 0, 7)}};
  // Lengths do not matter, so both sides are normalised before comparing. For opposite vectors the
  // cross product is zero and many axes would do, so the test checks where the vector ends up and
  // not which axis was used.
  for (const auto& p : pairs) {
    Quaternion q = Quaternion::FromToRotation(p[0], p[1]);
    EXPECT_TRUE(Near(q * p[0].normalized(), p[1].normalized()));
    // A dot product of 1 with itself means unit length, which rotating a vector relies on.
    EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
  }
  EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(Quaternion, SlerpClampsUnclampedExtrapolates) {
  Quaternion a = Quaternion::identity();
  Quaternion b = Quaternion::Euler(0, 90, 0);
  struct Case {
    float t;
    float clampedYaw, unclampedYaw;
  } cases[] = {{0.0f, 0, 0}, {0.5f, 45, 45}, {1.0f, 90, 90}, {1.5f, 90, 135}, {-0.5f, 0, -45}};
  // At t = 1.5 the clamped form stops at 90 while the other goes on to 90 * 1.5 = 135; at -0.5
  // they give 0 and -45.
  for (const Case& c : cases) {
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, c.t), Quaternion::Euler(0, c.clampedYaw, 0))) << c.t;
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, c.t), Quaternion::Euler(0, c.unclampedYaw, 0))) << c.t;
  }
  // The shorter arc: from 10 to 350 degrees of yaw goes through 0, not 180.
  Quaternion from = Quaternion::Euler(0, 10, 0), to = Quaternion::Euler(0, 350, 0);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, to, 0.5f), Quaternion::identity()));
  // Negating all four components keeps the rotation but flips the sign of the dot product with
  // from. One of the two targets therefore has a negative dot product, and without a sign
  // correction that one would take the long way round.
  Quaternion negTo(-to.x, -to.y, -to.z, -to.w);
  EXPECT_TRUE(SameRotation(Quaternion::Slerp(from, negTo, 0.5f), Quaternion::identity()));
  EXPECT_TRUE(SameRotation(Quaternion::Lerp(from, to, 0.5f), Quaternion::identity()));
  Quaternion l = Quaternion::LerpUnclamped(a, b, 0.5f);
  // The plain midpoint of these two has a squared length of about 0.854, so the linear blend has
  // to normalise its result.
  EXPECT_NEAR(Quaternion::Dot(l, l), 1.0f, 1e-5f);
}

TEST(Quaternion, AngleDotInverseRotateTowards) {
  struct Case {
    Quaternion a, b;
    float angle;
  } cases[] = {
      {Quaternion::identity(), Quaternion::Euler(0, 90, 0), 90},
      {Quaternion::Euler(30, 0, 0), Quaternion::Euler(-30, 0, 0), 60},
      {Quaternion::identity(), Quaternion::Euler(0, 180, 0), 180},
      {Quaternion::identity(), Quaternion::Euler(0, 270, 0), 90},
      {Quaternion::Euler(10, 20, 30), Quaternion::Euler(10, 20, 30), 0},
  };
  // The angle is the smaller one between the orientations, at most 180, so a yaw of 270 counts as
  // 90. The tolerance is wide because acos magnifies rounding error when its argument is close to
  // 1.
  for (const Case& c : cases) EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.angle, 0.05f);

  Quaternion q = Quaternion::Euler(20, 50, -10);
  EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::identity());
  // The inverse undoes the rotation on a vector too, not just in the product with q.
  EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * Vector3(1, 2, 3)), Vector3(1, 2, 3)));

  Quaternion step = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 30);
  EXPECT_TRUE(SameRotation(step, Quaternion::Euler(0, 30, 0)));
  // The step is a limit: 200 exceeds the remaining 90, so the rotation stops at the target and
  // does not overshoot.
  Quaternion done = Quaternion::RotateTowards(Quaternion::identity(), Quaternion::Euler(0, 90, 0), 200);
  EXPECT_TRUE(SameRotation(done, Quaternion::Euler(0, 90, 0)));
}

TEST(Quaternion, EqualityIsApproximateAndNormalising) {
  // A twentieth of a degree counts as equal and a whole degree does not. The EXPECT_EQ checks on
  // quaternions in the tests above therefore allow small rounding differences.
  EXPECT_TRUE(Quaternion::Euler(0, 10, 0) == Quaternion::Euler(0, 10.05f, 0));
  EXPECT_FALSE(Quaternion::Euler(0, 10, 0) == Quaternion::Euler(0, 11, 0));
  EXPECT_TRUE(Quaternion::Euler(0, 10, 0) != Quaternion::Euler(0, 11, 0));
  Quaternion big(0, 2, 0, 2);
  Quaternion n = big.normalized();
  EXPECT_NEAR(Quaternion::Dot(n, n), 1.0f, 1e-6f);
  // Zero length cannot be divided out, so identity is returned, which is still a valid rotation.
  EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
  // The default constructor gives w = 1 and not all zeros, so a fresh quaternion can be used as a
  // rotation at once.
  EXPECT_EQ(Quaternion(), Quaternion::identity());
}
