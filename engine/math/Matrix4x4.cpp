/*
 * Builds, combines and inverts 4x4 transforms stored column by column, element (row, col) being
 * m[col * 4 + row]. Points are column vectors multiplied from the right, so translation sits in
 * m[12] to m[14]. Translate, Rotate, Scale and Ortho write only the elements that differ from a
 * default-made matrix and so rely on that being the identity. Both determinant and inverse go
 * through Adjugate, which works in double.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4::Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3) {
  SetColumn(0, c0);
  SetColumn(1, c1);
  SetColumn(2, c2);
  SetColumn(3, c3);
}

Matrix4x4 Matrix4x4::zero() {
  Matrix4x4 r;
  for (float& v : r.m) v = 0.0f;
  return r;
}

float& Matrix4x4::operator[](int i) {
  // IndexOutOfRange throws, so a bad index never reaches the array; the row and column accessors
  // work the same way.
  if (i < 0 || i >= 16) math_detail::IndexOutOfRange("Matrix4x4", i);
  return m[i];
}

Vector4 Matrix4x4::GetColumn(int col) const {
  if (col < 0 || col > 3) math_detail::IndexOutOfRange("Matrix4x4 column", col);
  return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
  if (row < 0 || row > 3) math_detail::IndexOutOfRange("Matrix4x4 row", row);
  // A row is spread over the columns in steps of four: row 1 is m[1], m[5], m[9], m[13].
  return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, const Vector4& v) {
  if (col < 0 || col > 3) math_detail::IndexOutOfRange("Matrix4x4 column", col);
  m[col * 4] = v.x;
  m[col * 4 + 1] = v.y;
  m[col * 4 + 2] = v.z;
  m[col * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int row, const Vector4& v) {
  if (row < 0 || row > 3) math_detail::IndexOutOfRange("Matrix4x4 row", row);
  m[row] = v.x;
  m[4 + row] = v.y;
  m[8 + row] = v.z;
  m[12 + row] = v.w;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& v) {
  Matrix4x4 r;
  r.m[12] = v.x;
  r.m[13] = v.y;
  r.m[14] = v.z;
  return r;
}

// Expects a unit quaternion, as nothing here normalises it. Each column is the image of one axis:
// for 90 degrees about z, z and w are both about 0.7071, so zz and wz are 1 and column 0 becomes
// (0, 1, 0), turning x into y.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r(0, 0) = 1.0f - (yy + zz);
  r(1, 0) = xy + wz;
  r(2, 0) = xz - wy;
  r(0, 1) = xy - wz;
  r(1, 1) = 1.0f - (xx + zz);
  r(2, 1) = yz + wx;
  r(0, 2) = xz + wy;
  r(1, 2) = yz - wx;
  r(2, 2) = 1.0f - (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

// Equals Translate * Rotate * Scale without the two products: a point is scaled first, then
// rotated, then moved.
Matrix4x4 Matrix4x4::TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale) {
  Matrix4x4 r = Rotate(rot);
  for (int row = 0; row < 3; ++row) {
    // Scaling whole columns applies the scale before the rotation; scaling rows would apply it
    // after and skew rotated objects.
    r(row, 0) *= scale.x;
    r(row, 1) *= scale.y;
    r(row, 2) *= scale.z;
  }
  r.m[12] = pos.x;
  r.m[13] = pos.y;
  r.m[14] = pos.z;
  return r;
}

// Maps the box to -1..1 on each axis, looking down negative z: z = -zNear goes to -1 and z = -zFar
// to 1. With left 0 and right 10, x = 10 gives 2 - 1 = 1. Opposite bounds must differ, as each
// pair's difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (zFar - zNear);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(zFar + zNear) / (zFar - zNear);
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float zNear, float zFar) {
  // The angle is the full vertical one, since y is scaled by f and only x by the aspect; 90
  // degrees gives f = 1.
  float f = 1.0f / std::tan(fovDegrees * Math::Deg2Rad * 0.5f);
  // Starts from zero because the identity's 1 at (3, 3) would be added to w.
  Matrix4x4 r = zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With zNear 1 and zFar 3 the two z terms are -2 and -3: z = -1 gives -1 with w = 1, and z = -3
  // gives 3 with w = 3, so depth after the divide runs from -1 to 1.
  r(2, 2) = (zFar + zNear) / (zNear - zFar);
  r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
  // Puts -z into w, which makes the later divide shrink things with distance.
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  // This is the transform of an object standing at `from`; a view matrix, which takes `from` to
  // the origin, would be its inverse.
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one());
}

// The product applies b first, then a. It is built in a separate matrix, so assigning it back to
// an operand is fine.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r = Matrix4x4::zero();
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float s = 0.0f;
      for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
      r(row, col) = s;
    }
  return r;
}

namespace {

// Cofactor expansion in double: inv receives the adjugate (column-major), returns the determinant.
double Adjugate(const float* mf, double* inv) {
  // Widened to double because the cofactors subtract products of similar size, where float would
  // lose many digits.
  double m[16];
  for (int i = 0; i < 16; ++i) m[i] = mf[i];
  // Each cofactor is stored at its transposed place, so dividing by the determinant is all that
  // inverse has left to do. For a diagonal of 2, 4, 5, 1, inv[0] is 4 * 5 * 1 = 20, the
  // determinant is 2 * 20 = 40, and the inverse element is 0.5.
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
           m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
           m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
           m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
            m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
            m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
  // Expands along the first column, reusing four cofactors, so it must follow the assignments
  // above.
  return m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
  double inv[16];
  return static_cast<float>(Adjugate(m, inv));
}

Matrix4x4 Matrix4x4::inverse() const {
  double inv[16];
  double det = Adjugate(m, inv);
  // The zero matrix tells the caller there is no inverse; NaN or infinite elements that spoil the
  // determinant end here too. The test is for exact zero because small scales are still
  // invertible: a uniform scale of 0.001 has a determinant of only about 1e-9.
  if (det == 0.0 || !std::isfinite(det)) return zero();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(inv[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  // Filled from the untouched source; swapping in place with these full loops would exchange each
  // pair twice.
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

bool Matrix4x4::isIdentity() const { return *this == Matrix4x4(); }

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  // w = 1 makes the translation column count.
  Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
  // For matrices from TRS, w stays 1 and the divide changes nothing; after Perspective it is the
  // depth in front of the camera. A point with w = 0 comes back with infinite or NaN coordinates.
  float inv = 1.0f / r.w;
  return {r.x * inv, r.y * inv, r.z * inv};
}

}  // namespace engine
