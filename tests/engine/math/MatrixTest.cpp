/*
 * Checks 4x4 matrices from storage up to projection. The tests first fix the element layout, then
 * show that composed transforms, inverses and products agree with applying the steps one at a
 * time. Points are column vectors on the right of the matrix, so the rightmost factor of a product
 * acts first. Points pick up the translation and vectors do not, and the full point transform also
 * divides by w, which matters for perspective.
 */
#include <gtest/gtest.h>

#include "engine/math/Matrix4x4.h"

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

namespace {

void ExpectMatrixNear(const Matrix4x4& a, const Matrix4x4& b, float tol = 1e-4f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(a(r, c), b(r, c), tol) << "(" << r << ", " << c << ")";
}

}  // namespace

TEST(Matrix4x4, LayoutIsColumnMajor) {
  Matrix4x4 t = Matrix4x4::Translate(Vector3(1, 2, 3));
  // The index is column * 4 + row, so row 0 of column 3 lands at 12. Operator () takes the row
  // first.
  EXPECT_EQ(t.m[12], 1.0f);
  EXPECT_EQ(t(0, 3), 1.0f);
  EXPECT_EQ(t(2, 3), 3.0f);
  EXPECT_EQ(t.GetColumn(3), Vector4(1, 2, 3, 1));
  EXPECT_EQ(t.GetRow(0), Vector4(1, 0, 0, 1));
  EXPECT_EQ(t.GetPosition(), Vector3(1, 2, 3));
  EXPECT_TRUE(Matrix4x4().isIdentity());
  EXPECT_EQ(Matrix4x4::identity(), Matrix4x4());
}

TEST(Matrix4x4, TrsMatchesComposedTransforms) {
  // The scale differs on each axis, so applying it after the rotation would give another matrix.
  Vector3 pos(1, -2, 3), scale(2, 3, 0.5f);
  Quaternion rot = Quaternion::Euler(30, 45, 60);
  Matrix4x4 trs = Matrix4x4::TRS(pos, rot, scale);
  ExpectMatrixNear(trs, Matrix4x4::Translate(pos) * Matrix4x4::Rotate(rot) * Matrix4x4::Scale(scale));
  Vector3 p(0.5f, 1, -2);
  EXPECT_EQ(trs.MultiplyPoint3x4(p), pos + rot * Vector3::Scale(scale, p));
  // The two agree here because the last row of a TRS matrix is 0, 0, 0, 1 and w stays 1. With a
  // projection they would differ.
  EXPECT_EQ(trs.MultiplyPoint(p), trs.MultiplyPoint3x4(p));
  // Directions get the rotation and scale, while pos has no effect.
  EXPECT_EQ(trs.MultiplyVector(p), rot * Vector3::Scale(scale, p));
  EXPECT_EQ(Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0)).MultiplyVector(Vector3::forward()), Vector3::right());
}

TEST(Matrix4x4, InverseRoundTrip) {
  const Matrix4x4 cases[] = {
      Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3(1, 2, 3)),
      Matrix4x4::TRS(Vector3(-5, 0, 9), Quaternion::Euler(-80, 170, 5), Vector3(0.1f, 4, 1)),
      Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
      Matrix4x4::Ortho(-4, 4, -3, 3, 0.1f, 100),
  };
  for (const Matrix4x4& m : cases) {
    // Both orders are tested, with a looser tolerance than the helper's default because inversion
    // adds rounding error.
    ExpectMatrixNear(m * m.inverse(), Matrix4x4::identity(), 1e-3f);
    ExpectMatrixNear(m.inverse() * m, Matrix4x4::identity(), 1e-3f);
  }
  Matrix4x4 trs = cases[0];
  Vector3 p(3, -1, 2);
  EXPECT_EQ(trs.inverse().MultiplyPoint3x4(trs.MultiplyPoint3x4(p)), p);
  // Singular matrices give the zero matrix.
  EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::zero());
  // The determinant of a scale is the product of its factors, 2 * 3 * 4. A factor of 0 makes it 0,
  // which is the singular case above.
  EXPECT_FLOAT_EQ(Matrix4x4::Scale(Vector3(2, 3, 4)).determinant(), 24.0f);
}

TEST(Matrix4x4, TransposeAndProductOrder) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, 2, 3), Quaternion::Euler(10, 20, 30), Vector3::one());
  Matrix4x4 t = m.transpose();
  // Exact comparison works because transposing moves elements without computing anything.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(t(r, c), m(c, r));
  // A * B applies B first.
  Matrix4x4 moveThenScale = Matrix4x4::Scale(Vector3(2, 2, 2)) * Matrix4x4::Translate(Vector3(1, 0, 0));
  // The origin moves to x = 1 and is then doubled to 2. In the other order it would end at 1.
  EXPECT_EQ(moveThenScale.MultiplyPoint(Vector3::zero()), Vector3(2, 0, 0));
}

TEST(Matrix4x4, Projections) {
  // OpenGL-style: view space looks along -z; near maps to -1 and far to +1.
  Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1.0f, 10.0f);
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -1)).z, -1.0f, 1e-5f);
  // At depth 10 the clip-space z is 110/9 - 20/9 = 10 and w is 10, so the result is 1 only after
  // the divide by w.
  EXPECT_NEAR(p.MultiplyPoint(Vector3(0, 0, -10)).z, 1.0f, 1e-5f);
  // The 90 degrees are the vertical field of view: at depth 1 the half height is 1 and the half
  // width 2, so this point is the top right corner.
  Vector3 corner = p.MultiplyPoint(Vector3(2, 1, -1));  // tan(45) * near * aspect
  EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
  EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
  Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.5f, 10.5f);
  // Near and far are positive distances, so the near plane at 0.5 lies at z = -0.5.
  EXPECT_EQ(o.MultiplyPoint(Vector3(4, 3, -0.5f)), Vector3(1, 1, -1));
  EXPECT_EQ(o.MultiplyPoint(Vector3(-4, -3, -10.5f)), Vector3(-1, -1, 1));
}

TEST(Matrix4x4, LookAtPlacesAndOrientsAnObject) {
  Matrix4x4 m = Matrix4x4::LookAt(Vector3(1, 0, 0), Vector3(1, 0, 5), Vector3::up());
  // The matrix maps local space to world space: the origin goes to the eye point and +z turns
  // towards the target. A view matrix would be the inverse direction.
  EXPECT_EQ(m.MultiplyPoint3x4(Vector3::zero()), Vector3(1, 0, 0));
  EXPECT_EQ(m.MultiplyVector(Vector3::forward()), Vector3::forward());
  Matrix4x4 side = Matrix4x4::LookAt(Vector3::zero(), Vector3(3, 0, 0), Vector3::up());
  EXPECT_EQ(side.MultiplyVector(Vector3::forward()), Vector3::right());
  EXPECT_EQ(side.MultiplyVector(Vector3::up()), Vector3::up());
}
