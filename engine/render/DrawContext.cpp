/*
 * Turns quads, sprites, text and triangles into the vertices, indices and clip rectangles that a
 * DrawList records for a pass. Rectangle, sprite and text calls come down to DrawQuad, which maps
 * corners through the top transform and hands them to Emit; the world calls project through the
 * camera instead. Positions stay y up until MakeVertex and EmitClipInfo flip them for the back
 * end. Pushed clips and transforms affect later calls until popped, so pushes and pops must pair
 * up. Triangles of a depth-sorted group wait in the list until the group ends.
 */
#include "engine/render/DrawContext.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
DrawList::Vertex MakeVertex(const Vector2& p, const Color& c, const Vector2& uv, int targetH) {
  Color32 c32(c);
  // Both axes flip: on a target 600 high, y = 0 becomes 600, and v = 0 becomes 1.
  return DrawList::Vertex{p.x, static_cast<float>(targetH) - p.y, c32.r, c32.g, c32.b, c32.a, uv.x, 1.0f - uv.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rectangles that do not meet give a zero size instead of a negative one, which Emit then
  // recognises as nothing to draw.
  return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// One piece of a sliced axis, with the texture range that is spread over it.
struct Segment {
  float p0, p1;  // position along the axis (0..total)
  float u0, u1;  // texture coordinate
};

// Splits one axis of a 9-sliced quad: border, middle (stretched or tiled), border.
int SliceAxis(float total, float b0, float b1, float srcTotal, float uvMin, float uvMax, float scale, bool tile,
              Segment* out, int maxOut) {
  if (total <= 0 || srcTotal <= 0) return 0;
  float s0 = std::max(0.0f, b0) * scale, s1 = std::max(0.0f, b1) * scale;
  // Borders that do not fit shrink by the same factor: 20 and 40 in a total of 30 become 10 and
  // 20, leaving no middle. Their texture ranges stay whole, so the border image is squeezed and
  // not cut.
  if (s0 + s1 > total && s0 + s1 > 0) {
    float k = total / (s0 + s1);
    s0 *= k;
    s1 *= k;
  }
  float uvSize = uvMax - uvMin;
  // Border widths are source pixels, turned into a share of the sprite's own texture range: 8 of
  // 32 pixels in 0.5..1 ends at 0.625.
  float ub0 = uvMin + std::max(0.0f, b0) / srcTotal * uvSize;
  float ub1 = uvMax - std::max(0.0f, b1) / srcTotal * uvSize;
  int n = 0;
  auto add = [&](float p0, float p1, float u0, float u1) {
    // Pieces without length are left out, so a zero border adds no segment, and the caller's array
    // is not overrun.
    if (p1 - p0 > 1e-6f && n < maxOut) out[n++] = {p0, p1, u0, u1};
  };
  add(0, s0, uvMin, ub0);
  float m0 = s0, m1 = total - s1;
  float tileLen = (srcTotal - std::max(0.0f, b0) - std::max(0.0f, b1)) * scale;
  // Falls back to one stretched piece when a tile has no length or too many would be needed. With
  // 64 slots at most 61 tile lengths are accepted, leaving room for both borders.
  if (!tile || tileLen <= 1e-6f || (m1 - m0) / tileLen > static_cast<float>(maxOut - 3)) {
    add(m0, m1, ub0, ub1);
  } else {
    for (float p = m0; p < m1 - 1e-6f; p += tileLen) {
      float e = std::min(m1, p + tileLen);
      // The last tile is cut along with its texture range: with tiles of 16 and 4 left, it shows
      // the first quarter of the middle.
      add(p, e, ub0, ub0 + (ub1 - ub0) * (e - p) / tileLen);
    }
  }
  add(total - s1, total, ub1, uvMax);
  return n;
}
}  // namespace

DrawContext::DrawContext(DrawList& list, const Camera* camera, int targetWidth, int targetHeight)
    : list_(list), camera_(camera), width_(targetWidth), height_(targetHeight), clips_(list.clipStack),
      transforms_(list.transformStack) {
  list_.targetHeight = targetHeight;
  // The stacks belong to the list, so making a second context on the same list empties those of
  // the first.
  clips_.clear();
  transforms_.clear();
  viewport_ = Rect(0, 0, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
  if (camera_) {
    const Rect& r = camera_->rect;
    float x0 = Math::Clamp01(r.x), y0 = Math::Clamp01(r.y);
    float x1 = Math::Clamp01(r.x + r.width), y1 = Math::Clamp01(r.y + r.height);
    // The same cut as Camera::pixelRect(), but measured on the target size passed in.
    viewport_ = Rect(x0 * static_cast<float>(targetWidth), y0 * static_cast<float>(targetHeight),
                     std::max(0.0f, x1 - x0) * static_cast<float>(targetWidth),
                     std::max(0.0f, y1 - y0) * static_cast<float>(targetHeight));
    // The view matrix acts first, then the projection. Matrices, position and near distance are
    // taken once, so moving the camera later does not change this context.
    viewProj_ = camera_->projectionMatrix() * camera_->worldToCameraMatrix();
    camPos_ = camera_->transform().position();
    camFwd_ = camera_->transform().forward();
    near_ = camera_->nearClipPlane;
  }
}

Vector3 DrawContext::WorldToScreen(const Vector3& p) const {
  if (!camera_) return p;
  Vector4 c = viewProj_ * Vector4(p.x, p.y, p.z, 1.0f);
  float w = std::fabs(c.w) < 1e-12f ? 1e-12f : c.w;
  float nx = c.x / w, ny = c.y / w;
  // Maps -1..1 onto the viewport: nx = 0.5 with x 100 and width 400 gives 400. The z is distance
  // along the view direction, not clip depth, so it can be compared with near_ and used for
  // sorting.
  return {viewport_.x + (nx + 1) * 0.5f * viewport_.width, viewport_.y + (ny + 1) * 0.5f * viewport_.height,
          Vector3::Dot(p - camPos_, camFwd_)};
}

// ---- state ----

void DrawContext::PushClipRect(const Rect& r) { clips_.push_back(clips_.empty() ? r : Intersect(clips_.back(), r)); }
void DrawContext::PopClipRect() {
  if (!clips_.empty()) clips_.pop_back();
}
Rect DrawContext::currentClipRect() const {
  // The viewport is applied here and not at the push, so SetViewport also affects clips already on
  // the stack.
  Rect base = camera_ ? viewport_ : Rect(0, 0, static_cast<float>(width_), static_cast<float>(height_));
  return clips_.empty() ? base : Intersect(base, clips_.back());
}
// Matrices are not multiplied with the one below: the new one replaces it until popped, so nested
// callers must combine theirs first.
void DrawContext::PushTransform(const Matrix4x4& m) { transforms_.push_back({m, false}); }
void DrawContext::PushWorldTransform(const Matrix4x4& m) { transforms_.push_back({m, true}); }
void DrawContext::PopTransform() {
  if (!transforms_.empty()) transforms_.pop_back();
}

Vector2 DrawContext::Map(const Vector2& p) const {
  if (transforms_.empty()) return p;
  const DrawList::Transform& t = transforms_.back();
  Vector3 q = t.m.MultiplyPoint3x4(Vector3(p.x, p.y, 0));
  if (t.world) return WorldToScreen(q);
  return q;
}

// Maps all points or reports failure. On false, out may be partly written and must not be drawn.
bool DrawContext::MapAll(const Vector2* in, Vector2* out, int n) const {
  if (transforms_.empty()) {
    for (int i = 0; i < n; ++i) out[i] = in[i];
    return true;
  }
  const DrawList::Transform& t = transforms_.back();
  for (int i = 0; i < n; ++i) {
    Vector3 q = t.m.MultiplyPoint3x4(Vector3(in[i].x, in[i].y, 0));
    if (t.world) {
      if (!camera_) return false;
      Vector3 s = WorldToScreen(q);
      // A shape with one corner before the near plane is dropped whole, not cut, because a point
      // behind the camera would project mirrored.
      if (!camera_->orthographic && s.z < near_) return false;
      out[i] = s;
    } else {
      out[i] = q;
    }
  }
  return true;
}

void DrawContext::EmitClipInfo(bool& clipped, int clip[4]) const {
  // A camera pass is clipped even with no pushed rectangle, since its viewport is a limit too.
  // When nothing clips, clip keeps the caller's values.
  clipped = camera_ != nullptr || !clips_.empty();
  if (!clipped) return;
  Rect r = currentClipRect();
  // Rounding the edges and not the size lets adjoining rectangles share a pixel edge: 10.4..20.6
  // becomes 10..21, width 11.
  int x0 = static_cast<int>(std::lround(r.xMin())), x1 = static_cast<int>(std::lround(r.xMax()));
  // The flip swaps the edges, so yMax gives the top: on a height of 600, 100..300 becomes
  // 300..500.
  int y0 = static_cast<int>(std::lround(static_cast<float>(height_) - r.yMax()));
  int y1 = static_cast<int>(std::lround(static_cast<float>(height_) - r.yMin()));
  clip[0] = x0;
  clip[1] = y0;
  clip[2] = x1 - x0;
  clip[3] = y1 - y0;
}

void DrawContext::Emit(const Vector2* screen, const Color* colors, const Vector2* uvs, int n, const int* idx, int ni,
                       const Texture* texture) {
  bool clipped;
  int c[4] = {0, 0, 0, 0};
  EmitClipInfo(clipped, c);
  // An empty clip returns before any vertex is added, so no unused ones pile up in the list.
  if (clipped && (c[2] <= 0 || c[3] <= 0)) return;
  // Must be read before the vertices are appended, since idx counts from the caller's first
  // vertex. AddIndices then extends the last command if key, texture and clip match.
  uint32_t base = static_cast<uint32_t>(list_.vertices.size());
  for (int i = 0; i < n; ++i) list_.vertices.push_back(MakeVertex(screen[i], colors[i], uvs[i], height_));
  list_.AddIndices(idx, ni, base, sortKey_, texture, clipped, DrawList::ClipRect{c[0], c[1], c[2], c[3]});
}

// ---- primitives ----

void DrawContext::DrawQuad(const Vector2 corners[4], const Texture* texture, const Rect& uv, const Color& tint) {
  if (tint.a <= 0.0f) return;
  Vector2 s[4];
  if (!MapAll(corners, s, 4)) return;
  const Color cols[4] = {tint, tint, tint, tint};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
  // Two triangles sharing the diagonal from bottom-left to top-right.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Emit(s, cols, uvs, 4, idx, 6, texture);
}

void DrawContext::DrawQuad(const Rect& r, const Texture* texture, const Rect& uv, const Color& tint) {
  const Vector2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  DrawQuad(c, texture, uv, tint);
}

// The corners are already in the world, so the transform stack is ignored.
void DrawContext::DrawQuadWorld(const Vector3 corners[4], const Texture* texture, const Rect& uv, const Color& tint) {
  if (!camera_ || tint.a <= 0.0f) return;
  Vector2 s[4];
  for (int i = 0; i < 4; ++i) {
    Vector3 p = WorldToScreen(corners[i]);
    if (!camera_->orthographic && p.z < near_) return;
    s[i] = p;
  }
  const Color cols[4] = {tint, tint, tint, tint};
  const Vector2 uvs[4] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  Emit(s, cols, uvs, 4, idx, 6, texture);
}

void DrawContext::DrawSprite(const Sprite& sprite, const Rect& r, const Color& tint) {
  // Holds the texture for this call only. The list records a bare pointer, so another owner must
  // keep the texture alive until it is drawn.
  auto tex = sprite.texture();
  DrawQuad(r, tex.get(), sprite.uv(), tint);
}

void DrawContext::DrawSprite(const Sprite& sprite, const Vector2 corners[4], const Color& tint) {
  auto tex = sprite.texture();
  DrawQuad(corners, tex.get(), sprite.uv(), tint);
}

void DrawContext::DrawSliced(const Sprite& sprite, const Rect& r, const Color& tint, float borderScale, bool tileMiddle) {
  const Vector2 c[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  DrawSliced(sprite, c, tint, borderScale, tileMiddle);
}

void DrawContext::DrawSliced(const Sprite& sprite, const Vector2 corners[4], const Color& tint, float borderScale,
                             bool tileMiddle) {
  if (tint.a <= 0.0f) return;
  auto tex = sprite.texture();
  Rect uv = sprite.uv();
  Vector4 b = sprite.border();
  Rect src = sprite.rect();
  // Measured along the bottom and left edges before any pushed transform, so border sizes are in
  // the caller's coordinates and scale with that transform.
  float w = (corners[3] - corners[0]).magnitude(), h = (corners[1] - corners[0]).magnitude();
  constexpr int kMax = 64;
  Segment xs[kMax], ys[kMax];
  int nx = SliceAxis(w, b.x, b.z, src.width, uv.xMin(), uv.xMax(), borderScale, tileMiddle, xs, kMax);
  int ny = SliceAxis(h, b.y, b.w, src.height, uv.yMin(), uv.yMax(), borderScale, tileMiddle, ys, kMax);
  // Blends between the four corners, s from left to right and t from bottom to top, so rotated or
  // skewed quads slice correctly too.
  auto at = [&](float s, float t) {
    Vector2 bottom = Vector2::LerpUnclamped(corners[0], corners[3], s);
    Vector2 top = Vector2::LerpUnclamped(corners[1], corners[2], s);
    return Vector2::LerpUnclamped(bottom, top, t);
  };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // No division by zero: SliceAxis returns no pieces for an axis without length, and the loops
      // then do not run.
      float s0 = xs[i].p0 / w, s1 = xs[i].p1 / w, t0 = ys[j].p0 / h, t1 = ys[j].p1 / h;
      const Vector2 q[4] = {at(s0, t0), at(s0, t1), at(s1, t1), at(s1, t0)};
      DrawQuad(q, tex.get(), Rect::MinMaxRect(xs[i].u0, ys[j].u0, xs[i].u1, ys[j].u1), tint);
    }
}

void DrawContext::DrawTriangles(const DrawVertex* vertices, int vertexCount, const int* indices, int indexCount,
                                const Texture* texture) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  // All indices are checked before anything is recorded, so one out of range drops the whole call.
  for (int i = 0; i < indexCount; ++i)
    if (indices[i] < 0 || indices[i] >= vertexCount) return;
  bool clipped;
  int c[4] = {0, 0, 0, 0};
  EmitClipInfo(clipped, c);
  if (clipped && (c[2] <= 0 || c[3] <= 0)) return;
  uint32_t base = static_cast<uint32_t>(list_.vertices.size());
  for (int i = 0; i < vertexCount; ++i) {
    Vector2 p;
    if (!MapAll(&vertices[i].position, &p, 1)) {
      // Takes back the vertices added so far; no index refers to them yet.
      list_.vertices.resize(base);
      return;
    }
    list_.vertices.push_back(MakeVertex(p, vertices[i].color, vertices[i].uv, height_));
  }
  list_.AddIndices(indices, indexCount, base, sortKey_, texture, clipped, DrawList::ClipRect{c[0], c[1], c[2], c[3]});
}

// ---- depth-sorted triangles ----

void DrawContext::BeginDepthSortedGroup() {
  // Groups do not nest: a second Begin discards the triangles collected so far.
  inDepthGroup_ = true;
  list_.triangles.clear();
}

void DrawContext::DrawWorldTriangle(const Vector3 world[3], const Color colors[3], const Vector2 uvs[3],
                                    const Texture* texture) {
  if (!camera_) return;
  DrawList::Triangle t;
  float depth = 0;
  for (int i = 0; i < 3; ++i) {
    Vector3 s = WorldToScreen(world[i]);
    if (!camera_->orthographic && s.z < near_) return;
    depth += s.z;
    t.v[i] = MakeVertex(s, colors[i], uvs[i], height_);
  }
  // Sorting uses the mean distance of the three corners: 4, 5 and 9 give 6.
  t.depth = depth / 3.0f;
  t.order = static_cast<uint32_t>(list_.triangles.size());
  t.texture = texture;
  // A collected triangle keeps its projected vertices but no clip or sort key; the whole group
  // takes those in force at End.
  if (inDepthGroup_) {
    list_.triangles.push_back(t);
    return;
  }
  bool clipped;
  int c[4] = {0, 0, 0, 0};
  EmitClipInfo(clipped, c);
  uint32_t base = static_cast<uint32_t>(list_.vertices.size());
  for (auto& v : t.v) list_.vertices.push_back(v);
  static const int idx[3] = {0, 1, 2};
  list_.AddIndices(idx, 3, base, sortKey_, texture, clipped, DrawList::ClipRect{c[0], c[1], c[2], c[3]});
}

void DrawContext::EndDepthSortedGroup() {
  inDepthGroup_ = false;
  auto& tris = list_.triangles;
  std::sort(tris.begin(), tris.end(), [](const DrawList::Triangle& a, const DrawList::Triangle& b) {
    // Farther triangles come first so nearer ones cover them. std::sort is not stable, so the call
    // order settles ties: depths 5, 9, 5 draw as 9, first 5, second 5.
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
  });
  bool clipped;
  int c[4] = {0, 0, 0, 0};
  EmitClipInfo(clipped, c);
  static const int idx[3] = {0, 1, 2};
  for (auto& t : tris) {
    uint32_t base = static_cast<uint32_t>(list_.vertices.size());
    for (auto& v : t.v) list_.vertices.push_back(v);
    list_.AddIndices(idx, 3, base, sortKey_, t.texture, clipped, DrawList::ClipRect{c[0], c[1], c[2], c[3]});
  }
  tris.clear();
}

// ---- text ----

void DrawContext::DrawTextLayout(const TextLayout& layout, const Vector2& topLeft, const Color& tint) {
  for (const LaidOutGlyph& g : layout.glyphs) {
    const Texture2D* page = render_detail::GlyphPage(g.atlasPage);
    // A glyph without a page is skipped and the rest of the text still draws.
    if (!page) continue;
    float x0 = topLeft.x + g.rect.xMin(), x1 = topLeft.x + g.rect.xMax();
    // Glyph offsets are added with y up, so parts below the block's top have a negative y.
    float y0 = topLeft.y + g.rect.yMin(), y1 = topLeft.y + g.rect.yMax();
    const Vector2 q[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    DrawQuad(q, page, g.uv, g.color * tint);
  }
}

Vector2 DrawContext::DrawText(const Font* font, float sizePx, std::string_view utf8, const Vector2& position,
                              const Color& color, TextAlignment alignment, bool bold) {
  TextSettings s;
  s.font = font;
  s.sizePx = sizePx;
  s.color = color;
  s.bold = bold;
  s.alignment = alignment;
  TextLayout layout = LayoutText(s, utf8);
  float x = position.x;
  // The x given is the block's centre or right edge: at 300 with a width of 100, the left edge
  // becomes 250 or 200.
  if (alignment == TextAlignment::Center) x -= layout.size.x * 0.5f;
  else if (alignment == TextAlignment::Right) x -= layout.size.x;
  // The colour already went in through the settings, so the white tint leaves it unchanged.
  DrawTextLayout(layout, Vector2(x, position.y), Color::white());
  return layout.size;
}

Vector2 DrawContext::DrawText(const TextSettings& settings, std::string_view utf8, const Rect& box) {
  TextLayout layout = LayoutText(settings, utf8);
  int a = static_cast<int>(settings.anchor);
  // The anchor's value is read as a grid of three columns, with row 0 at the top: 5 gives column
  // 2, row 1, the right edge at middle height.
  int col = a % 3, row = a / 3;
  float x = col == 0 ? box.xMin() : col == 1 ? box.x + (box.width - layout.size.x) * 0.5f : box.xMax() - layout.size.x;
  // This is the block's top edge: a block 20 high centred in a box from 0 to 100 starts at 60 and
  // reaches down to 40. A block larger than the box sticks out.
  float top = row == 0 ? box.yMax() : row == 1 ? box.y + (box.height + layout.size.y) * 0.5f : box.yMin() + layout.size.y;
  DrawTextLayout(layout, Vector2(x, top), Color::white());
  return layout.size;
}

}  // namespace engine
