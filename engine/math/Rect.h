#pragma once
// An axis-aligned 2D rectangle given by its minimum corner (x, y) and its size.
// Contains() includes the minimum edges and excludes the maximum ones. == is exact.
#include "engine/math/MathFunctions.h"
#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}
  constexpr Rect(const Vector2& position, const Vector2& size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect zero() { return {}; }
  static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
    return {xmin, ymin, xmax - xmin, ymax - ymin};
  }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  Vector2 min() const { return {xMin(), yMin()}; }
  Vector2 max() const { return {xMax(), yMax()}; }

  // Setters that move one edge and keep the opposite one in place.
  void SetXMin(float v) { float oldMax = xMax(); x = v; width = oldMax - x; }
  void SetYMin(float v) { float oldMax = yMax(); y = v; height = oldMax - y; }
  void SetXMax(float v) { width = v - x; }
  void SetYMax(float v) { height = v - y; }
  void SetMin(const Vector2& v) { SetXMin(v.x); SetYMin(v.y); }
  void SetMax(const Vector2& v) { SetXMax(v.x); SetYMax(v.y); }
  void SetPosition(const Vector2& p) { x = p.x; y = p.y; }
  void SetSize(const Vector2& s) { width = s.x; height = s.y; }
  // Moves the rectangle so that its centre is at c (size unchanged).
  void SetCenter(const Vector2& c) { x = c.x - width * 0.5f; y = c.y - height * 0.5f; }
  void Set(float nx, float ny, float w, float h) { x = nx; y = ny; width = w; height = h; }

  // Min edges inclusive, max edges exclusive. With allowInverse, a negative width or height is
  // treated as the same rectangle measured the other way.
  bool Contains(const Vector2& p, bool allowInverse = false) const {
    float x0 = xMin(), x1 = xMax(), y0 = yMin(), y1 = yMax();
    if (allowInverse) {
      if (x1 < x0) { float t = x0; x0 = x1; x1 = t; }
      if (y1 < y0) { float t = y0; y0 = y1; y1 = t; }
    }
    return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
  }
  // True when the two rectangles share some area (touching edges do not count).
  bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  // The point at normalised coordinates (0..1 each, clamped) inside the rectangle.
  static Vector2 NormalizedToPoint(const Rect& r, const Vector2& normalized) {
    return {Math::Lerp(r.xMin(), r.xMax(), normalized.x), Math::Lerp(r.yMin(), r.yMax(), normalized.y)};
  }
  // The normalised coordinates (clamped to 0..1) of a point relative to the rectangle.
  static Vector2 PointToNormalized(const Rect& r, const Vector2& point) {
    return {Math::InverseLerp(r.xMin(), r.xMax(), point.x), Math::InverseLerp(r.yMin(), r.yMax(), point.y)};
  }

  friend bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
};

}  // namespace engine
