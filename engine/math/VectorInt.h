/*
 * Integer counterparts of the float vectors, with componentwise operators built on the compound
 * assignments, except division, which makes its result directly. Sums and products are plain int
 * arithmetic and can overflow, while magnitude multiplies in float. Vector2Int and Vector3Int
 * convert into each other only when asked to explicitly.
 */
#pragma once
// Integer vectors (board cells, grid coordinates, pixel sizes). == is exact.
// They convert implicitly to the float vectors; float vectors become integer ones only through
// the explicit RoundToInt / FloorToInt / CeilToInt builders.
#include <cmath>

#include "engine/math/MathFunctions.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector2Int {
  int x = 0, y = 0;

  constexpr Vector2Int() = default;
  constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
  // float holds every whole number exactly only up to 16777216 in size; 16777217, for example,
  // arrives as 16777216.
  constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }  // NOLINT

  static constexpr Vector2Int zero() { return {0, 0}; }
  static constexpr Vector2Int one() { return {1, 1}; }
  static constexpr Vector2Int up() { return {0, 1}; }
  static constexpr Vector2Int down() { return {0, -1}; }
  static constexpr Vector2Int left() { return {-1, 0}; }
  static constexpr Vector2Int right() { return {1, 0}; }

  // A Vector3 may be passed too: it converts to Vector2 first and its z is lost.
  static Vector2Int RoundToInt(const Vector2& v) { return {Math::RoundToInt(v.x), Math::RoundToInt(v.y)}; }
  static Vector2Int FloorToInt(const Vector2& v) { return {Math::FloorToInt(v.x), Math::FloorToInt(v.y)}; }
  static Vector2Int CeilToInt(const Vector2& v) { return {Math::CeilToInt(v.x), Math::CeilToInt(v.y)}; }

  int& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    math_detail::IndexOutOfRange("Vector2Int", i);
  }
  int operator[](int i) const { return const_cast<Vector2Int&>(*this)[i]; }

  void Set(int nx, int ny) { x = nx; y = ny; }
  // Computed in int, so the sum must stay within 2147483647: with y = 0, x = 46340 still fits and
  // 46341 overflows.
  int sqrMagnitude() const { return x * x + y * y; }
  // Casting the first factor makes each product a float one, so large components lose precision
  // instead of overflowing.
  float magnitude() const { return std::sqrt(static_cast<float>(x) * x + static_cast<float>(y) * y); }

  Vector2Int operator-() const { return {-x, -y}; }
  Vector2Int& operator+=(const Vector2Int& o) { x += o.x; y += o.y; return *this; }
  Vector2Int& operator-=(const Vector2Int& o) { x -= o.x; y -= o.y; return *this; }
  Vector2Int& operator*=(int s) { x *= s; y *= s; return *this; }
  Vector2Int& operator*=(const Vector2Int& o) { x *= o.x; y *= o.y; return *this; }
  friend Vector2Int operator+(Vector2Int a, const Vector2Int& b) { return a += b; }
  friend Vector2Int operator-(Vector2Int a, const Vector2Int& b) { return a -= b; }
  // A float factor is converted to int first, so v * 0.5f becomes v * 0; convert v to Vector2
  // before scaling by a fraction.
  friend Vector2Int operator*(Vector2Int a, int s) { return a *= s; }
  friend Vector2Int operator*(int s, Vector2Int a) { return a *= s; }
  friend Vector2Int operator*(Vector2Int a, const Vector2Int& b) { return a *= b; }
  // Integer division, truncating towards zero (dividing by zero is the caller's fault, as for int).
  friend Vector2Int operator/(const Vector2Int& a, int s) { return {a.x / s, a.y / s}; }
  // Against a Vector2 the other side's approximate == applies instead, since only the integer
  // vector converts implicitly.
  friend bool operator==(const Vector2Int& a, const Vector2Int& b) { return a.x == b.x && a.y == b.y; }

  static Vector2Int Scale(const Vector2Int& a, const Vector2Int& b) { return {a.x * b.x, a.y * b.y}; }
  static float Distance(const Vector2Int& a, const Vector2Int& b) { return (a - b).magnitude(); }
  static Vector2Int Min(const Vector2Int& a, const Vector2Int& b) { return {Math::Min(a.x, b.x), Math::Min(a.y, b.y)}; }
  static Vector2Int Max(const Vector2Int& a, const Vector2Int& b) { return {Math::Max(a.x, b.x), Math::Max(a.y, b.y)}; }
  // Both limits are inclusive, so a 10 by 10 board is kept with (0, 0) and (9, 9): (12, -3)
  // becomes (9, 0). min must not exceed max in either component.
  void Clamp(const Vector2Int& min, const Vector2Int& max) {
    x = Math::Clamp(x, min.x, max.x);
    y = Math::Clamp(y, min.y, max.y);
  }
};

struct Vector3Int {
  int x = 0, y = 0, z = 0;

  constexpr Vector3Int() = default;
  constexpr Vector3Int(int x_, int y_, int z_ = 0) : x(x_), y(y_), z(z_) {}
  explicit constexpr Vector3Int(const Vector2Int& v) : x(v.x), y(v.y), z(0) {}
  // Leads to Vector3 only: C++ chains no second user-defined conversion implicitly, so passing a
  // Vector3Int where a Vector2 is expected does not compile.
  constexpr operator Vector3() const {  // NOLINT: implicit by design
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
  }
  // Drops z; being explicit, it cannot happen unnoticed in a call or an assignment.
  explicit constexpr operator Vector2Int() const { return {x, y}; }

  static constexpr Vector3Int zero() { return {0, 0, 0}; }
  static constexpr Vector3Int one() { return {1, 1, 1}; }
  static constexpr Vector3Int up() { return {0, 1, 0}; }
  static constexpr Vector3Int down() { return {0, -1, 0}; }
  static constexpr Vector3Int left() { return {-1, 0, 0}; }
  static constexpr Vector3Int right() { return {1, 0, 0}; }
  static constexpr Vector3Int forward() { return {0, 0, 1}; }
  static constexpr Vector3Int back() { return {0, 0, -1}; }

  static Vector3Int RoundToInt(const Vector3& v) {
    return {Math::RoundToInt(v.x), Math::RoundToInt(v.y), Math::RoundToInt(v.z)};
  }
  static Vector3Int FloorToInt(const Vector3& v) {
    return {Math::FloorToInt(v.x), Math::FloorToInt(v.y), Math::FloorToInt(v.z)};
  }
  static Vector3Int CeilToInt(const Vector3& v) {
    return {Math::CeilToInt(v.x), Math::CeilToInt(v.y), Math::CeilToInt(v.z)};
  }

  int& operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    if (i == 2) return z;
    math_detail::IndexOutOfRange("Vector3Int", i);
  }
  int operator[](int i) const { return const_cast<Vector3Int&>(*this)[i]; }

  void Set(int nx, int ny, int nz) { x = nx; y = ny; z = nz; }
  // Overflows sooner than in two dimensions: three components of 26754 still fit into int, three
  // of 26755 do not.
  int sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const {
    // Converted before multiplying, so that the squares cannot overflow int.
    float fx = static_cast<float>(x), fy = static_cast<float>(y), fz = static_cast<float>(z);
    return std::sqrt(fx * fx + fy * fy + fz * fz);
  }

  Vector3Int operator-() const { return {-x, -y, -z}; }
  Vector3Int& operator+=(const Vector3Int& o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vector3Int& operator-=(const Vector3Int& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vector3Int& operator*=(int s) { x *= s; y *= s; z *= s; return *this; }
  Vector3Int& operator*=(const Vector3Int& o) { x *= o.x; y *= o.y; z *= o.z; return *this; }
  friend Vector3Int operator+(Vector3Int a, const Vector3Int& b) { return a += b; }
  friend Vector3Int operator-(Vector3Int a, const Vector3Int& b) { return a -= b; }
  friend Vector3Int operator*(Vector3Int a, int s) { return a *= s; }
  friend Vector3Int operator*(int s, Vector3Int a) { return a *= s; }
  friend Vector3Int operator*(Vector3Int a, const Vector3Int& b) { return a *= b; }
  // Truncates towards zero: (-3, 3, 5) / 2 is (-1, 1, 2). For mapping cells to larger blocks this
  // means that -1 / 4 and 1 / 4 both land in block 0. s must not be 0.
  friend Vector3Int operator/(const Vector3Int& a, int s) { return {a.x / s, a.y / s, a.z / s}; }
  friend bool operator==(const Vector3Int& a, const Vector3Int& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  }

  static Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(const Vector3Int& a, const Vector3Int& b) { return (a - b).magnitude(); }
  // With Max this gives the corners of the box around two cells: (1, 5, 0) and (3, 2, 0) give (1,
  // 2, 0) and (3, 5, 0).
  static Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
    return {Math::Min(a.x, b.x), Math::Min(a.y, b.y), Math::Min(a.z, b.z)};
  }
  static Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
    return {Math::Max(a.x, b.x), Math::Max(a.y, b.y), Math::Max(a.z, b.z)};
  }
  // Each axis is limited on its own, ends included, and min must not exceed max on any of them.
  void Clamp(const Vector3Int& min, const Vector3Int& max) {
    x = Math::Clamp(x, min.x, max.x);
    y = Math::Clamp(y, min.y, max.y);
    z = Math::Clamp(z, min.z, max.z);
  }
};

}  // namespace engine
