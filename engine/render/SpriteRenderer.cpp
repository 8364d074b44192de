/*
 * Draws sprites with tint, flipping and screen-rectangle masking, and keeps the lists of masks and
 * sorting groups that the render world reads. Masks and groups enter those lists in OnEnable and
 * leave them in OnDisable. A masked draw walks the mask list, turns each usable mask's world
 * bounds into a screen rectangle, and redraws the sprite under matching clip rectangles. Drawing
 * and bounds share the same pivot-based local rectangle, so a change to one size rule has to be
 * made in both.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/SortingLayer.h"

namespace engine {

namespace {
// Transforms the four corners and takes their minimum and maximum, so a rotated sprite gets the
// axis-aligned box around it. A 1x1 square turned 45 degrees about z gives a box about 1.41 wide.
Bounds WorldBounds(const Matrix4x4& m, const Rect& local) {
  Vector3 c[4] = {m.MultiplyPoint3x4(Vector3(local.xMin(), local.yMin(), 0)),
                  m.MultiplyPoint3x4(Vector3(local.xMin(), local.yMax(), 0)),
                  m.MultiplyPoint3x4(Vector3(local.xMax(), local.yMax(), 0)),
                  m.MultiplyPoint3x4(Vector3(local.xMax(), local.yMin(), 0))};
  Vector3 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

// Places the rectangle so that the pivot falls on the local origin. A 2x1 sprite with pivot (0.5,
// 0.5) starts at (-1, -0.5).
Rect LocalRect(const Sprite& s, Vector2 size) {
  Vector2 p = s.normalizedPivot();
  return Rect(-p.x * size.x, -p.y * size.y, size.x, size.y);
}

// The screen rectangle covered by world bounds in the pass's camera.
Rect ScreenRect(const DrawContext& ctx, const Bounds& b) {
  Vector3 mn = b.min(), mx = b.max();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (int i = 0; i < 8; ++i) {
    // The three low bits of i choose minimum or maximum per axis, which visits all eight corners:
    // i = 5 (binary 101) takes max x, min y, max z.
    Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    Vector3 s = ctx.WorldToScreen(p);
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}
}  // namespace

// ---- SpriteRenderer ----

Vector2 SpriteRenderer::size() const {
  // A size that was set wins even without a sprite; otherwise the sprite's own size applies, and
  // 1x1 stands in when there is none.
  if (hasSize_) return size_;
  return sprite ? sprite->size() : Vector2(1, 1);
}

void SpriteRenderer::SetSize(Vector2 s) {
  size_ = s;
  hasSize_ = true;
}

std::shared_ptr<Material> SpriteRenderer::DefaultMaterial() const { return DefaultMaterials::Sprite(); }

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Bounds(transform().position(), Vector3::zero());
  // Simple mode ignores a size that was set. Draw makes the same choice.
  Vector2 sz = drawMode == SpriteDrawMode::Simple ? sprite->size() : size();
  return WorldBounds(transform().localToWorldMatrix(), LocalRect(*sprite, sz));
}

void SpriteRenderer::Draw(DrawContext& ctx) {
  if (!sprite) return;
  Color tint = color * materialTint();
  // A fully transparent tint returns here, before any transform is pushed.
  if (tint.a <= 0.0f) return;
  Matrix4x4 m = transform().localToWorldMatrix();
  // The scale is multiplied on the right, so it mirrors in local space before the object's
  // transform, about the pivot at the origin.
  if (flipX || flipY) m = m * Matrix4x4::Scale(Vector3(flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f, 1.0f));
  Vector2 sz = drawMode == SpriteDrawMode::Simple ? sprite->size() : size();
  Rect local = LocalRect(*sprite, sz);
  // Converts sprite pixels to local units: at 100 pixels per unit the factor is 0.01.
  float borderScale = 1.0f / sprite->pixelsPerUnit();

  ctx.PushWorldTransform(m);
  auto draw = [&] {
    switch (drawMode) {
      case SpriteDrawMode::Simple: ctx.DrawSprite(*sprite, local, tint); break;
      case SpriteDrawMode::Sliced: ctx.DrawSliced(*sprite, local, tint, borderScale, false); break;
      case SpriteDrawMode::Tiled: ctx.DrawSliced(*sprite, local, tint, borderScale, true); break;
    }
  };
  if (maskInteraction == SpriteMaskInteraction::None) {
    draw();
  } else {
    auto* w = render_detail::FindWorld();
    std::vector<Rect> rects;
    // Disabled masks and masks without a sprite contribute no rectangle. With no rectangles at
    // all, VisibleInsideMask draws nothing and VisibleOutsideMask draws the whole sprite.
    if (w)
      for (SpriteMask* mk : w->masks)
        if (mk->isActiveAndEnabled() && mk->sprite) rects.push_back(ScreenRect(ctx, mk->bounds()));
    if (maskInteraction == SpriteMaskInteraction::VisibleInsideMask) {
      for (const Rect& r : rects) {
        ctx.PushClipRect(r);
        draw();
        ctx.PopClipRect();
      }
    } else if (rects.empty()) {
      draw();
    } else {
      const Rect& r = rects.front();
      const float W = static_cast<float>(ctx.targetWidth()), H = static_cast<float>(ctx.targetHeight());
      // Four bands that surround r without overlapping, so a translucent sprite is not blended
      // twice. For a 100x80 target and r spanning x 20..60, y 10..50: left is x 0..20 and right x
      // 60..100, both at full height; below is y 0..10 and above y 50..80, both within x 20..60.
      const Rect parts[4] = {Rect::MinMaxRect(0, 0, r.xMin(), H), Rect::MinMaxRect(r.xMax(), 0, W, H),
                             Rect::MinMaxRect(r.xMin(), 0, r.xMax(), r.yMin()), Rect::MinMaxRect(r.xMin(), r.yMax(), r.xMax(), H)};
      for (const Rect& p : parts) {
        // A band has no area when r touches or passes that edge of the target.
        if (p.width <= 0 || p.height <= 0) continue;
        ctx.PushClipRect(p);
        draw();
        ctx.PopClipRect();
      }
    }
  }
  ctx.PopTransform();
}

void SpriteRenderer::Reflect(Reflector<SpriteRenderer>& r) {
  ENGINE_FIELDS(r, sprite, color, flipX, flipY, drawMode, maskInteraction);
  r.Property("size", &SpriteRenderer::size, &SpriteRenderer::SetSize);
}

// ---- SpriteMask ----

Bounds SpriteMask::bounds() const {
  if (!sprite) return Bounds(transform().position(), Vector3::zero());
  return WorldBounds(transform().localToWorldMatrix(), LocalRect(*sprite, sprite->size()));
}

void SpriteMask::OnEnable() {
  auto& w = render_detail::World();
  // The list holds raw pointers; the search keeps a mask from being entered twice.
  if (std::find(w.masks.begin(), w.masks.end(), this) == w.masks.end()) w.masks.push_back(this);
}

void SpriteMask::OnDisable() {
  if (auto* w = render_detail::FindWorld()) std::erase(w->masks, this);
}

void SpriteMask::Reflect(Reflector<SpriteMask>& r) { ENGINE_FIELDS(r, sprite); }

// ---- SortingGroup ----

std::string SortingGroup::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerId_); }
void SortingGroup::SetSortingLayerName(std::string name) { sortingLayerId_ = SortingLayer::NameToID(name); }
// An unknown id falls back to layer 0.
void SortingGroup::SetSortingLayerID(int id) { sortingLayerId_ = SortingLayer::IsValid(id) ? id : 0; }

void SortingGroup::OnEnable() {
  auto& w = render_detail::World();
  if (std::find(w.groups.begin(), w.groups.end(), this) == w.groups.end()) w.groups.push_back(this);
}

void SortingGroup::OnDisable() {
  if (auto* w = render_detail::FindWorld()) std::erase(w->groups, this);
}

void SortingGroup::Reflect(Reflector<SortingGroup>& r) {
  // Both properties write sortingLayerId_, so if both are set the later one decides.
  r.Property("sortingLayerName", &SortingGroup::sortingLayerName, &SortingGroup::SetSortingLayerName)
      .Property("sortingLayerID", &SortingGroup::sortingLayerID, &SortingGroup::SetSortingLayerID);
  ENGINE_FIELDS(r, sortingOrder);
}

ENGINE_REGISTER_ENUM(engine::SpriteDrawMode)
ENGINE_REGISTER_ENUM(engine::SpriteMaskInteraction)
ENGINE_REGISTER_COMPONENT(engine::SpriteRenderer, engine::Renderer)
ENGINE_REGISTER_COMPONENT(engine::SpriteMask, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::SortingGroup, engine::Component)

}  // namespace engine
