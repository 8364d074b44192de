#pragma once
// A 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row]. Points are column
// vectors multiplied on the right (p' = M * p), so A * B applies B first.
//
// Projection convention: Ortho and Perspective build OpenGL-style clip-space matrices for a view
// space that is right-handed and looks along -z (clip z and w in -w..w, near plane -> -1, far -> +1).
// The engine's world and camera spaces are left-handed and look along +z, so the camera code
// builds its world-to-view matrix as Scale(1, 1, -1) * inverse(cameraLocalToWorld) before the
// projection.
//
// A default-constructed matrix is the identity.
#include <cmath>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  constexpr Matrix4x4() = default;
  // From four columns.
  Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3);

  static Matrix4x4 identity() { return Matrix4x4(); }
  static Matrix4x4 zero();

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }
  // Element by column-major index 0..15.
  float& operator[](int i);
  float operator[](int i) const { return const_cast<Matrix4x4&>(*this)[i]; }

  Vector4 GetColumn(int col) const;
  Vector4 GetRow(int row) const;
  void SetColumn(int col, const Vector4& v);
  void SetRow(int row, const Vector4& v);
  // The translation part (the fourth column).
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

  // --- Builders ---
  static Matrix4x4 Translate(const Vector3& v);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& s);
  // Translate(pos) * Rotate(rot) * Scale(scale).
  static Matrix4x4 TRS(const Vector3& pos, const Quaternion& rot, const Vector3& scale);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
  // fovDegrees is the vertical field of view; aspect = width / height.
  static Matrix4x4 Perspective(float fovDegrees, float aspect, float zNear, float zFar);
  // The local-to-world matrix of an object placed at `from` and facing `to` (its +z towards the
  // target, its +y as close to `up` as possible): TRS(from, LookRotation(to - from, up), one).
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  // --- Reading ---
  float determinant() const;
  // The inverse; the zero matrix when this one is singular.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  static Matrix4x4 Inverse(const Matrix4x4& a) { return a.inverse(); }
  static Matrix4x4 Transpose(const Matrix4x4& a) { return a.transpose(); }
  bool isIdentity() const;

  // Full transform with the perspective divide.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transform (rotation, scale, translation; the last row is ignored).
  Vector3 MultiplyPoint3x4(const Vector3& p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  }
  // Direction transform (no translation).
  Vector3 MultiplyVector(const Vector3& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
  }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
  }
  // Exact elementwise comparison.
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    for (int i = 0; i < 16; ++i)
      if (a.m[i] != b.m[i]) return false;
    return true;
  }
};

}  // namespace engine
