/*
 * Four-component float arithmetic, laid out as in the smaller vectors: compound assignments do the
 * work and the binary operators apply them to a copy of the left operand. w is treated like the
 * other three components in lengths, dot products, equality and interpolation; nothing here gives
 * it a homogeneous meaning or divides the others by it.
 */
#pragma once
// A 4D vector of floats (homogeneous points, packed shader parameters).
//
// == is approximate (difference shorter than 1e-5). Converts implicitly to and from Vector3 and
// Vector2 (missing components are 0, extra ones dropped).
#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr Vector4(float x_, float y_, float z_) : x(x_), y(y_), z(z_), w(0.0f) {}
  constexpr Vector4(float x_, float y_) : x(x_), y(y_), z(0.0f), w(0.0f) {}
  // w becomes 0, so a transform matrix would ignore translation for the result; a point needs w =
  // 1, set through the four-argument constructor or afterwards.
  constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}  // NOLINT: implicit by design
  constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT: implicit by design
  // x, y and z are copied as they are; a projected point must be divided by w before converting.
  constexpr operator Vector3() const { return {x, y, z}; }                   // NOLINT: implicit by design
  constexpr operator Vector2() const { return {x, y}; }                      // NOLINT: implicit by design

  static constexpr Vector4 zero() { return {0.0f, 0.0f, 0.0f, 0.0f}; }
  static constexpr Vector4 one() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
  static constexpr Vector4 positiveInfinity() {
    return {Math::Infinity, Math::Infinity, Math::Infinity, Math::Infinity};
  }
  static constexpr Vector4 negativeInfinity() {
    return {-Math::Infinity, -Math::Infinity, -Math::Infinity, -Math::Infinity};
  }

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    if (i == 3) return w;
    math_detail::IndexOutOfRange("Vector4", i);
  }
  float operator[](int i) const { return const_cast<Vector4&>(*this)[i]; }

  void Set(float nx, float ny, float nz, float nw) { x = nx; y = ny; z = nz; w = nw; }

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : zero();
  }
  void Normalize() { *this = normalized(); }

  Vector4 operator-() const { return {-x, -y, -z, -w}; }
  Vector4& operator+=(const Vector4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  Vector4& operator-=(const Vector4& o) { x -= o.x; y -= o.y; z -= o.z; w -= o.w; return *this; }
  Vector4& operator*=(float s) { x *= s; y *= s; z *= s; w *= s; return *this; }
  Vector4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }

  friend Vector4 operator+(Vector4 a, const Vector4& b) { return a += b; }
  friend Vector4 operator-(Vector4 a, const Vector4& b) { return a -= b; }
  // Scalars only: there is no vector-by-vector operator here as Vector2 has, so componentwise
  // products go through Scale.
  friend Vector4 operator*(Vector4 a, float s) { return a *= s; }
  friend Vector4 operator*(float s, Vector4 a) { return a *= s; }
  friend Vector4 operator/(Vector4 a, float s) { return a /= s; }
  // Compares the squared distance with 1e-5 squared, so no root is needed; w counts too.
  friend bool operator==(const Vector4& a, const Vector4& b) { return (a - b).sqrMagnitude() < 1e-10f; }

  static float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
  static Vector4 Scale(const Vector4& a, const Vector4& b) { return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w}; }
  void Scale(const Vector4& s) { x *= s.x; y *= s.y; z *= s.z; w *= s.w; }
  static float Distance(const Vector4& a, const Vector4& b) { return (a - b).magnitude(); }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return LerpUnclamped(a, b, Math::Clamp01(t)); }
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
  }
  static Vector4 MoveTowards(const Vector4& current, const Vector4& target, float maxDistanceDelta) {
    Vector4 d = target - current;
    float sq = d.sqrMagnitude();
    // Returning target here ends on it exactly and spares the division below a zero length. A
    // negative step skips the comparison and leads away from target. From zero() to (2, 2, 2, 2),
    // length 4, a step of 1 gives (0.5, 0.5, 0.5, 0.5).
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
  }
  static Vector4 ClampMagnitude(const Vector4& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
  }
  static Vector4 Min(const Vector4& a, const Vector4& b) {
    // Chosen per component, so the result may equal neither input: (1, 5, 0, 0) and (2, 3, 0, 0)
    // give (1, 3, 0, 0).
    return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z), Math::Min(a.w, b.w)};
  }
  static Vector4 Max(const Vector4& a, const Vector4& b) {
    return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z), Math::Max(a.w, b.w)};
  }
  static Vector4 Project(const Vector4& v, const Vector4& onNormal) {
    float sq = Dot(onNormal, onNormal);
    // A zero onNormal has no direction; without this the division would give NaN.
    if (sq < Math::Epsilon) return zero();
    // Dividing by the squared length lets onNormal have any other length: (3, 4, 0, 0) onto (2, 0,
    // 0, 0) is 6 / 4 = 1.5 times it, (3, 0, 0, 0).
    return onNormal * (Dot(v, onNormal) / sq);
  }
};

}  // namespace engine
