/*
 * Two-component float arithmetic in layers: the compound assignments hold the componentwise maths,
 * and the binary operators apply them to a copy of their left operand. MoveTowards and
 * ClampMagnitude compare squared lengths first and take a root only when they have to scale.
 * IndexOutOfRange, declared here, also serves the index operators of the other vector types.
 */
#pragma once
// A 2D vector of floats (positions on the plane, UI sizes, texture coordinates).
//
// == is approximate: two vectors are equal when their difference is shorter than 1e-5.
// Normalising a vector shorter than 1e-5 gives the zero vector.
#include <cmath>

#include "engine/math/MathFunctions.h"

namespace engine {

namespace math_detail {
// Being noreturn, it lets each operator[] end without a return value after its last check fails.
[[noreturn]] void IndexOutOfRange(const char* type, int index);
}

struct Vector2 {
  float x = 0.0f, y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }
  static constexpr Vector2 positiveInfinity() { return {Math::Infinity, Math::Infinity}; }
  static constexpr Vector2 negativeInfinity() { return {-Math::Infinity, -Math::Infinity}; }

  float& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    math_detail::IndexOutOfRange("Vector2", i);
  }
  // Reuses the checks of the non-const version; casting const away does no harm because the
  // component is only read and returned by value.
  float operator[](int i) const { return const_cast<Vector2&>(*this)[i]; }

  void Set(float nx, float ny) { x = nx; y = ny; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(x * x + y * y); }
  Vector2 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : zero();
  }
  void Normalize() { *this = normalized(); }

  Vector2 operator-() const { return {-x, -y}; }
  Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
  Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
  Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
  // s is passed by value, so v /= v.x divides both components by the original x. Zero is not
  // checked: the result is then infinite or NaN.
  Vector2& operator/=(float s) { x /= s; y /= s; return *this; }
  // Componentwise, as Scale.
  Vector2& operator*=(const Vector2& o) { x *= o.x; y *= o.y; return *this; }
  Vector2& operator/=(const Vector2& o) { x /= o.x; y /= o.y; return *this; }

  friend Vector2 operator+(Vector2 a, const Vector2& b) { return a += b; }
  friend Vector2 operator-(Vector2 a, const Vector2& b) { return a -= b; }
  friend Vector2 operator*(Vector2 a, float s) { return a *= s; }
  friend Vector2 operator*(float s, Vector2 a) { return a *= s; }
  friend Vector2 operator/(Vector2 a, float s) { return a /= s; }
  friend Vector2 operator*(Vector2 a, const Vector2& b) { return a *= b; }
  friend Vector2 operator/(Vector2 a, const Vector2& b) { return a /= b; }
  friend bool operator==(const Vector2& a, const Vector2& b) {
    float dx = a.x - b.x, dy = a.y - b.y;
    // 1e-10 is 1e-5 squared, which saves the root. Equality is not transitive: x values 0, 0.8e-5
    // and 1.6e-5 match their neighbours, but the first does not match the last.
    return dx * dx + dy * dy < 1e-10f;
  }

  static float Dot(const Vector2& a, const Vector2& b) { return a.x * b.x + a.y * b.y; }
  static Vector2 Scale(const Vector2& a, const Vector2& b) { return {a.x * b.x, a.y * b.y}; }
  void Scale(const Vector2& s) { x *= s.x; y *= s.y; }
  static float Distance(const Vector2& a, const Vector2& b) { return (a - b).magnitude(); }
  static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
    return LerpUnclamped(a, b, Math::Clamp01(t));
  }
  static Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
    Vector2 d = target - current;
    float sq = d.sqrMagnitude();
    // Within reach the target itself is returned, without rounding; sq == 0 also keeps the
    // division below from dividing by zero. Squaring would hide a negative step's sign, hence the
    // >= 0 test: such a step moves away from the target. From (0, 0) to (3, 4) with step 2, 25 > 4
    // gives (1.2, 1.6).
    if (sq == 0.0f || (maxDistanceDelta >= 0.0f && sq <= maxDistanceDelta * maxDistanceDelta)) return target;
    return current + d / std::sqrt(sq) * maxDistanceDelta;
  }
  static Vector2 ClampMagnitude(const Vector2& v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
  }
  static Vector2 Min(const Vector2& a, const Vector2& b) { return {Math::Min(a.x, b.x), Math::Min(a.y, b.y)}; }
  static Vector2 Max(const Vector2& a, const Vector2& b) { return {Math::Max(a.x, b.x), Math::Max(a.y, b.y)}; }
  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(const Vector2& from, const Vector2& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1 or -1, where acos would return NaN.
    return std::acos(Math::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Math::Rad2Deg;
  }
  // Angle in degrees, positive when `to` lies counter-clockwise of `from`.
  static float SignedAngle(const Vector2& from, const Vector2& to) {
    // The sign comes from the 2D cross product: from (1, 0) to (0, 1) it is 1, giving +90.
    return Angle(from, to) * Math::Sign(from.x * to.y - from.y * to.x);
  }
  static Vector2 Reflect(const Vector2& direction, const Vector2& normal) {
    // Mirrors direction only if normal has length 1, which is not enforced. (1, -1) on (0, 1): the
    // dot is -1, so the result is (1, 1).
    return direction - 2.0f * Dot(normal, direction) * normal;
  }
  // The vector rotated 90 degrees counter-clockwise.
  static Vector2 Perpendicular(const Vector2& v) { return {-v.y, v.x}; }
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2& velocity, float smoothTime,
                            float maxSpeed, float deltaTime);
  static Vector2 SmoothDamp(const Vector2& current, const Vector2& target, Vector2* velocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    return SmoothDamp(current, target, *velocity, smoothTime, maxSpeed, deltaTime);
  }
};

}  // namespace engine
