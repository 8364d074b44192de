#pragma once
// Rotations as unit quaternions (x, y, z imaginary, w real).
//
// Conventions: left-handed axes (x right, y up, z forward); angles in degrees; a positive angle
// about an axis turns clockwise when looking from the axis's tip towards the origin, so that
// AngleAxis(90, up) * forward = right. Euler angles (x, y, z) are applied roll about z first,
// then pitch about x, then yaw about y: Euler(x, y, z) = AngleAxis(y, up) * AngleAxis(x, right) *
// AngleAxis(z, forward). eulerAngles() gives each angle in [0, 360).
//
// a * b is the rotation that applies b first, then a. == is approximate (same orientation within
// about 0.16 degrees and the same sign); a default-constructed quaternion is the identity.
#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quaternion identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    math_detail::IndexOutOfRange("Quaternion", i);
  }
  float operator[](int i) const { return const_cast<Quaternion&>(*this)[i]; }
  void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

  // --- Builders ---
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Rotation of `degrees` about `axis` (any length; a zero axis gives the identity).
  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  // The rotation whose forward axis points along `forward` and whose up axis lies in the plane of
  // forward and `up`. A zero forward gives the identity; an up parallel to forward is replaced by
  // the shortest turn from the world forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());
  // The shortest rotation that turns direction `from` onto direction `to` (identity if either is zero).
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  // --- Reading ---
  Vector3 eulerAngles() const;
  void SetEulerAngles(const Vector3& degrees) { *this = Euler(degrees); }
  // Angle in degrees (0..360) and unit axis; the identity gives angle 0 and axis right.
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  void ToAngleAxis(float* degrees, Vector3* axis) const { ToAngleAxis(*degrees, *axis); }
  Quaternion normalized() const;
  void Normalize() { *this = normalized(); }

  // --- Interpolation ---
  // Spherical interpolation along the shorter arc. Slerp clamps t to 0..1; SlerpUnclamped
  // continues past both ends.
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Componentwise blend along the shorter arc, normalised.
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Turns from towards to by at most maxDegreesDelta (a negative value turns away).
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

  // --- Relations ---
  static Quaternion Inverse(const Quaternion& q);
  static float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  // Angle in degrees between the two orientations (0..180).
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Normalize(const Quaternion& q) { return q.normalized(); }

  friend Quaternion operator*(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  Quaternion& operator*=(const Quaternion& b) { return *this = *this * b; }
  // The vector rotated by q.
  friend Vector3 operator*(const Quaternion& q, const Vector3& v) {
    // v + 2w(u x v) + 2u x (u x v), with u the vector part.
    float tx = 2.0f * (q.y * v.z - q.z * v.y);
    float ty = 2.0f * (q.z * v.x - q.x * v.z);
    float tz = 2.0f * (q.x * v.y - q.y * v.x);
    return {v.x + q.w * tx + (q.y * tz - q.z * ty), v.y + q.w * ty + (q.z * tx - q.x * tz),
            v.z + q.w * tz + (q.x * ty - q.y * tx)};
  }
  friend bool operator==(const Quaternion& a, const Quaternion& b) { return Dot(a, b) > 1.0f - 1e-6f; }
};

}  // namespace engine
