/*
 * Draws lines and motion trails as flat ribbons of triangles in screen space. Both renderers
 * gather world points with a 0 to 1 position for each, then pass them to DrawRibbon with callbacks
 * for width and colour; it projects the points, offsets them sideways and adds caps and corner
 * discs. A line measures position by distance along it, a trail by age. TrailRenderer collects
 * points in LateUpdate and drops old ones in Expire. The scratch vectors are reused between draws,
 * so their contents last only until the next one.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"

namespace engine {

namespace {
// Scratch buffers of the ribbon builder (main thread only).
std::vector<DrawVertex>& VertexScratch() {
  static std::vector<DrawVertex> v;
  return v;
}
std::vector<int>& IndexScratch() {
  static std::vector<int> v;
  return v;
}
std::vector<Vector2>& ScreenScratch() {
  static std::vector<Vector2> v;
  return v;
}
std::vector<float>& WidthScratch() {
  static std::vector<float> v;
  return v;
}

Vector2 Perp(const Vector2& d) { return {-d.y, d.x}; }

// Screen pixels per world unit at a point, for the pass's camera.
float PixelsPerUnit(const DrawContext& ctx, const Vector3& world) {
  const Camera* cam = ctx.camera();
  if (!cam) return 1.0f;
  float h = ctx.viewport().height;
  // A view twice orthographicSize tall fills the viewport: height 1080 and size 5 give 108 pixels
  // per unit.
  if (cam->orthographic) return h / (2.0f * std::max(1e-6f, cam->orthographicSize));
  // Depth is measured along the camera's forward axis and held to at least the near plane, so a
  // point behind the camera does not turn the scale negative. At 90 degrees, depth 10 and height
  // 1080 the result is 1080 / 20 = 54.
  float z = std::max(cam->nearClipPlane, Vector3::Dot(world - cam->transform().position(), cam->transform().forward()));
  return h / (2.0f * std::tan(cam->fieldOfView * 0.5f * Math::Deg2Rad) * z);
}

// Draws a ribbon through world points; width(i) in world units, colour(i) per point.
template <class WidthFn, class ColorFn>
void DrawRibbon(DrawContext& ctx, const std::vector<Vector3>& pts, bool loop, int capVertices, int cornerVertices,
                WidthFn width, ColorFn color) {
  const int n = static_cast<int>(pts.size());
  if (n < 2 || !ctx.camera()) return;
  auto& s = ScreenScratch();
  auto& w = WidthScratch();
  s.resize(static_cast<size_t>(n));
  w.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    Vector3 p = ctx.WorldToScreen(pts[static_cast<size_t>(i)]);
    // With a perspective camera, one point nearer than the near plane drops the whole ribbon;
    // points are not clipped.
    if (!ctx.camera()->orthographic && p.z < ctx.camera()->nearClipPlane) return;
    s[static_cast<size_t>(i)] = p;
    w[static_cast<size_t>(i)] = width(i) * PixelsPerUnit(ctx, pts[static_cast<size_t>(i)]) * 0.5f;
  }
  auto& v = VertexScratch();
  auto& idx = IndexScratch();
  v.clear();
  idx.clear();
  auto segDir = [&](int a, int b) { return (s[static_cast<size_t>(b)] - s[static_cast<size_t>(a)]).normalized(); };
  for (int i = 0; i < n; ++i) {
    Vector2 dir;
    int prev = i - 1, next = i + 1;
    if (loop) {
      prev = (i - 1 + n) % n;
      next = (i + 1) % n;
    }
    Vector2 din = prev >= 0 ? segDir(prev, i) : Vector2::zero();
    Vector2 dout = next < n ? segDir(i, next) : Vector2::zero();
    // An end of an open line, or a neighbour at the same spot, gives no direction of its own, so
    // the one from the other side is borrowed.
    if (din.sqrMagnitude() < 1e-12f) din = dout;
    if (dout.sqrMagnitude() < 1e-12f) dout = din;
    dir = (din + dout).normalized();
    // The directions cancel when the line doubles back on itself; the outgoing one is used then,
    // or the x axis if there is none.
    if (dir.sqrMagnitude() < 1e-12f) dir = dout.sqrMagnitude() > 0 ? dout : Vector2(1, 0);
    Vector2 nrm = Perp(dir);
    float miter = 1.0f;
    if (din.sqrMagnitude() > 0) {
      // d is the cosine of half the turn. A right angle gives 0.707 and a factor of 1.414, which
      // keeps the ribbon's width constant around the bend. The factor stops at 2, reached at a 120
      // degree turn, so sharp bends do not grow long spikes.
      float d = Vector2::Dot(nrm, Perp(din));
      miter = d > 0.5f ? 1.0f / d : 2.0f;
    }
    float half = w[static_cast<size_t>(i)] * miter;
    Color c = color(i);
    const Vector2& p = s[static_cast<size_t>(i)];
    // Point i owns vertices 2i and 2i + 1, the two sides of the ribbon; the index loop below
    // relies on this order.
    v.push_back({p + nrm * half, c, {0, 1}});
    v.push_back({p - nrm * half, c, {0, 0}});
  }
  int segs = loop ? n : n - 1;
  for (int i = 0; i < segs; ++i) {
    int a = 2 * i, b = 2 * ((i + 1) % n);
    idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
  }
  // Adds a centre and steps + 2 rim vertices, making steps + 1 triangles. For k, rim vertices k -
  // 1 and k sit at ci + k and ci + k + 1.
  auto fan = [&](int at, const Vector2& from, float startAngle, float sweep, int steps) {
    if (steps <= 0) return;
    Color c = color(at);
    const Vector2& center = s[static_cast<size_t>(at)];
    float r = w[static_cast<size_t>(at)];
    int ci = static_cast<int>(v.size());
    v.push_back({center, c, {0.5f, 0.5f}});
    (void)from;
    for (int k = 0; k <= steps + 1; ++k) {
      float a = startAngle + sweep * static_cast<float>(k) / static_cast<float>(steps + 1);
      v.push_back({center + Vector2(std::cos(a), std::sin(a)) * r, c, {0.5f, 0.5f}});
      if (k > 0) idx.insert(idx.end(), {ci, ci + k, ci + k + 1});
    }
  };
  if (!loop && capVertices > 0) {
    Vector2 d0 = segDir(0, 1), d1 = segDir(n - 2, n - 1);
    // The start cap turns from the ribbon's left side through the backward direction; the end cap
    // turns from the right side through the forward one.
    fan(0, d0, std::atan2(d0.y, d0.x) + Math::PI * 0.5f, Math::PI, capVertices);
    fan(n - 1, d1, std::atan2(d1.y, d1.x) - Math::PI * 0.5f, Math::PI, capVertices);
  }
  // Full discs at the joints round off the corners; an open line leaves out its ends, which belong
  // to the caps.
  if (cornerVertices > 0)
    for (int i = loop ? 0 : 1; i < (loop ? n : n - 1); ++i) fan(i, {}, 0, 2 * Math::PI, std::max(4, cornerVertices * 4));
  ctx.DrawTriangles(v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()), nullptr);
}

Bounds PointsBounds(const std::vector<Vector3>& pts, float maxWidth) {
  if (pts.empty()) return Bounds();
  Vector3 lo = pts[0], hi = pts[0];
  for (auto& p : pts) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  b.Expand(maxWidth);
  return b;
}

// A curve with keys replaces the start and end widths altogether. Negative results become 0, which
// keeps the ribbon's sides from swapping.
float WidthOf(const Curve& curve, float start, float end, float mul, float t) {
  float w = curve.keys.empty() ? start + (end - start) * Math::Clamp01(t) : curve.Evaluate(t);
  return std::max(0.0f, w * mul);
}
}  // namespace

void Gradient::Reflect(Reflector<Gradient>& r) {
  ENGINE_FIELDS(r, startColor, endColor);
}

// ---- LineRenderer ----

LineRenderer::LineRenderer() : positions_{Vector3(0, 0, 0), Vector3(0, 0, 1)} {}

std::shared_ptr<Material> LineRenderer::DefaultMaterial() const { return DefaultMaterials::Line(); }

void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n)), Vector3::zero()); }

void LineRenderer::SetPosition(int index, const Vector3& p) {
  if (index < 0 || index >= positionCount()) {
    LogError("LineRenderer.SetPosition: index " + std::to_string(index) + " is out of bounds (" +
             std::to_string(positionCount()) + " points)");
    return;
  }
  positions_[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return positions_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) { positions_ = points; }

float LineRenderer::WidthAt(float t) const { return WidthOf(widthCurve, startWidth, endWidth, widthMultiplier, t); }

Bounds LineRenderer::bounds() const {
  scratch_ = positions_;
  if (!useWorldSpace) {
    Matrix4x4 m = transform().localToWorldMatrix();
    for (auto& p : scratch_) p = m.MultiplyPoint3x4(p);
  }
  float maxW = std::max({WidthAt(0), WidthAt(1), widthMultiplier * std::max(startWidth, endWidth)});
  return PointsBounds(scratch_, maxW);
}

void LineRenderer::Draw(DrawContext& ctx) {
  if (positions_.size() < 2) return;
  scratch_ = positions_;
  if (!useWorldSpace) {
    Matrix4x4 m = transform().localToWorldMatrix();
    for (auto& p : scratch_) p = m.MultiplyPoint3x4(p);
  }
  // The first point is repeated so that the closing side counts towards the length. On a unit
  // square the points get 0, 0.25, 0.5 and 0.75; the copy is removed before DrawRibbon, which
  // closes the loop itself.
  if (loop) scratch_.push_back(scratch_.front());
  // Position along the line by distance.
  const int n = static_cast<int>(scratch_.size());
  static std::vector<float> along;
  along.assign(static_cast<size_t>(n), 0.0f);
  float total = 0;
  for (int i = 1; i < n; ++i) {
    total += Vector3::Distance(scratch_[static_cast<size_t>(i - 1)], scratch_[static_cast<size_t>(i)]);
    along[static_cast<size_t>(i)] = total;
  }
  for (auto& a : along) a = total > 0 ? a / total : 0.0f;
  if (loop) scratch_.pop_back();
  Color tint = materialTint();
  DrawRibbon(
      ctx, scratch_, loop, numCapVertices, numCornerVertices,
      [&](int i) { return WidthAt(along[static_cast<size_t>(i)]); },
      [&](int i) { return Color::Lerp(startColor, endColor, along[static_cast<size_t>(i)]) * tint; });
}

void LineRenderer::Reflect(Reflector<LineRenderer>& r) {
  r.Property("positions", &LineRenderer::positionsCopy, &LineRenderer::SetPositionsValue);
  ENGINE_FIELDS(r, startWidth, endWidth, widthMultiplier, widthCurve, startColor, endColor, useWorldSpace,
                loop, numCapVertices, numCornerVertices);
  r.Method("SetPositionCount", &LineRenderer::SetPositionCount);
}

// ---- TrailRenderer ----

TrailRenderer::TrailRenderer() = default;

std::shared_ptr<Material> TrailRenderer::DefaultMaterial() const { return DefaultMaterials::Line(); }

void TrailRenderer::Clear() { points_.clear(); }

void TrailRenderer::AddPosition(const Vector3& p) { points_.push_back({p, Time::time()}); }

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return Vector3::zero();
  return points_[static_cast<size_t>(index)].position;
}

void TrailRenderer::Expire() {
  // Points are appended with the current time and so lie oldest first: the expired ones form a
  // prefix, and the scan stops at the first that is still young enough.
  double now = Time::time();
  size_t drop = 0;
  while (drop < points_.size() && now - points_[drop].born > static_cast<double>(time) + 1e-9) ++drop;
  if (drop) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
}

void TrailRenderer::OnEnable() {
  Renderer::OnEnable();
  // Restarts the autodestruct wait, so time spent disabled does not count.
  lastMoveTime_ = Time::time();
}

void TrailRenderer::LateUpdate() {
  Expire();
  Vector3 pos = transform().position();
  if (emitting) {
    if (points_.empty() || Vector3::Distance(points_.back().position, pos) >= minVertexDistance) {
      points_.push_back({pos, Time::time()});
      lastMoveTime_ = Time::time();
    }
  }
  // Needs both a trail down to at most one point and more than `time` seconds since the last point
  // was added here.
  if (autodestruct && points_.size() <= 1 && Time::time() - lastMoveTime_ > static_cast<double>(time)) Destroy(&gameObject());
}

Bounds TrailRenderer::bounds() const {
  scratch_.clear();
  for (auto& p : points_) scratch_.push_back(p.position);
  // The current position belongs to the box because Draw may extend the trail to it.
  scratch_.push_back(transform().position());
  return PointsBounds(scratch_, widthMultiplier * std::max(startWidth, endWidth));
}

void TrailRenderer::Draw(DrawContext& ctx) {
  if (points_.empty()) return;
  double now = Time::time();
  scratch_.clear();
  scratchT_.clear();
  for (auto& p : points_) {
    scratch_.push_back(p.position);
    // Age as a share of the lifetime: with time = 2, a point born half a second ago gets 0.25. New
    // points thus take startColor and old ones approach endColor.
    scratchT_.push_back(time > 0 ? static_cast<float>((now - p.born) / static_cast<double>(time)) : 1.0f);
  }
  Vector3 head = transform().position();
  // LateUpdate adds a point only after a move of minVertexDistance, so the live position closes
  // the gap to the object. A head on top of the last point is left out, as it would add a segment
  // without direction.
  if (emitting && Vector3::Distance(scratch_.back(), head) > 1e-5f) {
    scratch_.push_back(head);
    scratchT_.push_back(0.0f);
  }
  if (scratch_.size() < 2) return;
  Color tint = materialTint();
  DrawRibbon(
      ctx, scratch_, false, numCapVertices, numCornerVertices,
      [&](int i) { return WidthOf(widthCurve, startWidth, endWidth, widthMultiplier, scratchT_[static_cast<size_t>(i)]); },
      [&](int i) { return Color::Lerp(startColor, endColor, scratchT_[static_cast<size_t>(i)]) * tint; });
}

void TrailRenderer::Reflect(Reflector<TrailRenderer>& r) {
  ENGINE_FIELDS(r, time, startWidth, endWidth, widthMultiplier, widthCurve, startColor, endColor, emitting,
                minVertexDistance, numCapVertices, numCornerVertices, autodestruct);
  r.Method("Clear", &TrailRenderer::Clear);
}

ENGINE_REGISTER_TYPE(engine::Gradient)
ENGINE_REGISTER_COMPONENT(engine::LineRenderer, engine::Renderer)
ENGINE_REGISTER_COMPONENT(engine::TrailRenderer, engine::Renderer)

}  // namespace engine
