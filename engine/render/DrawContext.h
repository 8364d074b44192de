#pragma once
// The low-level drawing API: what renderers and other modules (the UI) draw with.
//
// A module registers a draw source with RenderSystem::AddDrawSource; each frame the source is
// called with a DrawContext, once per camera (DrawSpace::PerCamera, after that camera's
// renderers) or once in screen space after every camera (DrawSpace::Screen: overlay canvases).
//
// Coordinates are target pixels with y counting from the bottom, origin at the target's
// bottom-left corner, unless a transform is pushed: PushTransform maps the coordinates given to
// later calls (x, y, z = 0) through a matrix to target pixels; PushWorldTransform maps them to
// the world and then through the pass's camera (per-camera passes only).
//
// What a source draws is recorded and drawn at the end of the pass in sort-key order (stable:
// equal keys keep the order of the calls; sources are called in their registration order), so
// a source may draw its canvases in any order and give each its sort key. Textures given to
// the calls must stay alive until the end of the frame.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Font.h"

namespace engine {

class Camera;
class Sprite;
class Texture;

struct DrawVertex {
  Vector2 position;  // target pixels (or local coordinates under a pushed transform)
  Color color = Color::white();
  Vector2 uv;        // 0..1, v counting up
};

class DrawContext {
 public:
  DrawContext(DrawList& list, const Camera* camera, int targetWidth, int targetHeight);

  const Camera* camera() const { return camera_; }  // null in the screen pass
  int targetWidth() const { return width_; }
  int targetHeight() const { return height_; }
  // The pixel rectangle being drawn: the camera's viewport, or the whole target.
  Rect viewport() const { return viewport_; }
  // World point to target pixels (z = distance from the camera); the point itself in the screen pass.
  Vector3 WorldToScreen(const Vector3& world) const;

  // ---- state ----
  void SetSortKey(int key) { sortKey_ = key; }
  int sortKey() const { return sortKey_; }
  // Clip rectangles in target pixels; each push intersects with the current one.
  void PushClipRect(const Rect& r);
  void PopClipRect();
  Rect currentClipRect() const;
  void PushTransform(const Matrix4x4& localToTarget);
  void PushWorldTransform(const Matrix4x4& localToWorld);
  void PopTransform();

  // ---- primitives ----
  // A quad given by its corners: bottom-left, top-left, top-right, bottom-right. `uv` is the
  // texture rectangle (y up); a null texture draws the tint alone.
  void DrawQuad(const Vector2 corners[4], const Texture* texture, const Rect& uv, const Color& tint);
  void DrawQuad(const Rect& r, const Texture* texture, const Rect& uv, const Color& tint);
  void FillRect(const Rect& r, const Color& c) { DrawQuad(r, nullptr, Rect(0, 0, 1, 1), c); }
  // Quad corners in the world (per-camera passes).
  void DrawQuadWorld(const Vector3 corners[4], const Texture* texture, const Rect& uv, const Color& tint);
  // A sprite stretched over a rectangle / quad.
  void DrawSprite(const Sprite& sprite, const Rect& r, const Color& tint);
  void DrawSprite(const Sprite& sprite, const Vector2 corners[4], const Color& tint);
  // A 9-sliced sprite: the border keeps `borderScale` pixels per sprite pixel (shrunk when the
  // rectangle is smaller than the border), the middle stretches; `tileMiddle` repeats it instead.
  void DrawSliced(const Sprite& sprite, const Rect& r, const Color& tint, float borderScale = 1.0f,
                  bool tileMiddle = false);
  void DrawSliced(const Sprite& sprite, const Vector2 corners[4], const Color& tint, float borderScale = 1.0f,
                  bool tileMiddle = false);
  // Triangles (three indices each) with per-vertex colours; a null texture draws colours alone.
  void DrawTriangles(const DrawVertex* vertices, int vertexCount, const int* indices, int indexCount,
                     const Texture* texture);

  // Triangles in the world with a depth each (per-camera passes): between Begin and End, every
  // triangle is collected and drawn farthest first at End.
  void BeginDepthSortedGroup();
  void DrawWorldTriangle(const Vector3 world[3], const Color colors[3], const Vector2 uvs[3], const Texture* texture);
  void EndDepthSortedGroup();

  // ---- text ----
  // Draws one text (no rich text, no wrapping); `position` is the top of the text block, at its
  // left, centre or right by `alignment`. Returns the block's size (= MeasureText).
  Vector2 DrawText(const Font* font, float sizePx, std::string_view utf8, const Vector2& position, const Color& color,
                   TextAlignment alignment = TextAlignment::Left, bool bold = false);
  // Lays the text out inside `box`: settings.anchor places the block in the box, and lines wrap
  // at settings.wrapWidth when it is above 0.
  Vector2 DrawText(const TextSettings& settings, std::string_view utf8, const Rect& box);
  // Draws a laid-out block with its top-left corner at `topLeft` (in the current coordinates),
  // every glyph colour multiplied by `tint`.
  void DrawTextLayout(const TextLayout& layout, const Vector2& topLeft, const Color& tint);
  static Vector2 MeasureText(const Font* font, float sizePx, std::string_view utf8, bool bold = false) {
    return engine::MeasureText(font, sizePx, utf8, bold);
  }

  // Internal: the pass this context records into.
  DrawList& list() { return list_; }
  void SetViewport(const Rect& r) { viewport_ = r; }

 private:
  Vector2 Map(const Vector2& p) const;
  bool MapAll(const Vector2* in, Vector2* out, int n) const;

  void Emit(const Vector2* screen, const Color* colors, const Vector2* uvs, int n, const int* idx, int ni,
            const Texture* texture);
  void EmitClipInfo(bool& clipped, int clip[4]) const;

  DrawList& list_;
  const Camera* camera_ = nullptr;
  Matrix4x4 viewProj_;
  Vector3 camPos_, camFwd_;
  float near_ = 0;
  int width_ = 0, height_ = 0;
  Rect viewport_;
  int sortKey_ = 0;
  std::vector<Rect>& clips_;                           // the list's, emptied here
  std::vector<DrawList::Transform>& transforms_;      // the list's, emptied here
  bool inDepthGroup_ = false;
};

}  // namespace engine
