/*
 * Turns sprites and textures into triangles for Graphic::Render, reports their natural sizes, and
 * tests pointer hits against sprite alpha. OnPopulateMesh picks a mesh builder by image type, and
 * DrawingRect gives both the builders and the hit test the same rectangle, so what is drawn and
 * what is hit agree on aspect. Builders cut positions and texture coordinates by matching
 * fractions. A static object at the end also lets animation clips drive the sprite.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// Limit on tiled quads for one SlicedMesh call, at most 16384 vertices from tiles. On reaching it
// the whole mesh ends there, including cells not yet built.
constexpr int kMaxTiles = 4096;

// The part of `a` between two pairs of fractions. Applying the same fractions to a rectangle and
// to its uv keeps the texture in place while it is cut.
Rect Lerp(const Rect& a, float x0, float y0, float x1, float y1) {
  return Rect::MinMaxRect(a.xMin() + a.width * x0, a.yMin() + a.height * y0, a.xMin() + a.width * x1,
                          a.yMin() + a.height * y1);
}
}  // namespace

bool Image::hasBorder() const {
  const Sprite* s = activeSprite();
  if (!s) return false;
  Vector4 b = s->border();
  return b.x > 0 || b.y > 0 || b.z > 0 || b.w > 0;
}

// Sprite pixels per local unit, relative to the canvas: a sprite at 200 on a canvas with reference
// 100 gives 2, so 64 pixels span 32 units. A reference of zero or less gives 1, which keeps the
// divisions by this value away from it.
float Image::pixelsPerUnit() const {
  float spritePpu = 100.0f;
  if (const Sprite* s = activeSprite()) spritePpu = s->pixelsPerUnit();
  float reference = 100.0f;
  if (Canvas* c = canvas()) reference = c->referencePixelsPerUnit;
  return reference > 0 ? spritePpu / reference : 1.0f;
}

float Image::preferredWidth() const {
  const Sprite* s = activeSprite();
  if (!s) return 0;
  // Sliced and tiled images can stretch or repeat their middle, so only the borders need room:
  // borders of 10 and 10 pixels at 2 pixels per unit ask for 10 units.
  if (type == ImageType::Sliced || type == ImageType::Tiled) return (s->border().x + s->border().z) / pixelsPerUnit();
  return s->rect().width / pixelsPerUnit();
}

float Image::preferredHeight() const {
  const Sprite* s = activeSprite();
  if (!s) return 0;
  if (type == ImageType::Sliced || type == ImageType::Tiled) return (s->border().y + s->border().w) / pixelsPerUnit();
  return s->rect().height / pixelsPerUnit();
}

void Image::SetNativeSize() {
  const Sprite* s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  float ppu = pixelsPerUnit();
  Vector2 size(s->rect().width / ppu, s->rect().height / ppu);
  // With both anchors at one point the size delta is the full size; with anchors apart it would be
  // added to their span.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

const Texture* Image::mainTexture() const {
  const Sprite* s = activeSprite();
  if (!s) return nullptr;
  return s->texture().get();
}

// Fits the sprite's aspect inside the rectangle and places the spare room by the pivot. A 2:1
// sprite in a 100 x 100 rectangle becomes 50 high, and pivot.y 0.5 moves it up by 25. Zero heights
// return the rectangle unchanged, since both ratios divide by height.
Rect Image::DrawingRect(bool shouldPreserveAspect) const {
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  const Sprite* s = activeSprite();
  if (!shouldPreserveAspect || !s || s->rect().height <= 0 || r.height == 0) return r;
  float spriteRatio = s->rect().width / s->rect().height;
  float rectRatio = r.width / r.height;
  Vector2 pivot = rt ? rt->pivot() : Vector2(0.5f, 0.5f);
  if (spriteRatio > rectRatio) {
    float oldH = r.height;
    r.height = r.width / spriteRatio;
    r.y += (oldH - r.height) * pivot.y;
  } else {
    float oldW = r.width;
    r.width = r.height * spriteRatio;
    r.x += (oldW - r.width) * pivot.x;
  }
  return r;
}

void Image::SimpleMesh(VertexHelper& vh, const Rect& r, const Rect& uv, Color c) const { vh.AddRect(r, c, uv); }

// Builds a 3 x 3 grid from four x and four y lines. The sprite is used without a null check, so
// callers must have one, as OnPopulateMesh ensures.
void Image::SlicedMesh(VertexHelper& vh, const Rect& r, Color c, bool tiled) const {
  const Sprite* s = activeSprite();
  Rect outer = s->uv();
  Rect sr = s->rect();
  Vector4 b = s->border();
  float ppu = pixelsPerUnit() * (pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1.0f);
  // Borders in local units, shrunk when the rectangle is smaller than both borders together.
  float bl = b.x / ppu, bb = b.y / ppu, br = b.z / ppu, bt = b.w / ppu;
  float w = std::fabs(r.width), h = std::fabs(r.height);
  // Borders of 20 and 40 in a width of 30 are scaled by 0.5 to 10 and 20. The middle column then
  // has no width and is skipped below.
  if (bl + br > w && bl + br > 0) {
    float k = w / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > h && bb + bt > 0) {
    float k = h / (bb + bt);
    bb *= k;
    bt *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + bl, r.xMax() - br, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bb, r.yMax() - bt, r.yMax()};
  // Texture coordinates per sprite pixel. The uv borders use the unshrunk pixel sizes, so a shrunk
  // border squeezes its art instead of cropping it.
  float uw = sr.width > 0 ? outer.width / sr.width : 0, vh_ = sr.height > 0 ? outer.height / sr.height : 0;
  const float us[4] = {outer.xMin(), outer.xMin() + b.x * uw, outer.xMax() - b.z * uw, outer.xMax()};
  const float vs[4] = {outer.yMin(), outer.yMin() + b.y * vh_, outer.yMax() - b.w * vh_, outer.yMax()};
  // Tile size of the stretchable middle, in local units.
  float tileW = (sr.width - b.x - b.z) / ppu, tileH = (sr.height - b.y - b.w) / ppu;
  int tiles = 0;
  for (int ix = 0; ix < 3; ++ix) {
    for (int iy = 0; iy < 3; ++iy) {
      if (ix == 1 && iy == 1 && !fillCenter) continue;
      Rect cell = Rect::MinMaxRect(xs[ix], ys[iy], xs[ix + 1], ys[iy + 1]);
      Rect cuv = Rect::MinMaxRect(us[ix], vs[iy], us[ix + 1], vs[iy + 1]);
      if (cell.width <= 0 || cell.height <= 0) continue;
      // Only the middle column repeats along x and only the middle row along y, so corners are
      // drawn once and edges repeat along their length. A tile size near zero falls back to
      // stretching, as its steps would hardly advance the loops.
      bool tileX = tiled && ix == 1 && tileW > 1e-4f, tileY = tiled && iy == 1 && tileH > 1e-4f;
      if (!tileX && !tileY) {
        vh.AddRect(cell, c, cuv);
        continue;
      }
      float stepX = tileX ? tileW : cell.width, stepY = tileY ? tileH : cell.height;
      // The small margin stops rounding from adding a sliver of a tile at the far edge.
      for (float y = cell.yMin(); y < cell.yMax() - 1e-5f; y += stepY) {
        float y1 = std::min(y + stepY, cell.yMax());
        for (float x = cell.xMin(); x < cell.xMax() - 1e-5f; x += stepX) {
          float x1 = std::min(x + stepX, cell.xMax());
          if (++tiles > kMaxTiles) return;
          Rect part = Rect::MinMaxRect(x, y, x1, y1);
          // The last tile is cut, not squeezed: in a cell 50 wide with tiles of 20, the third is
          // 10 wide and takes the left half of the uv.
          Rect puv = Lerp(cuv, 0, 0, (x1 - x) / stepX, (y1 - y) / stepY);
          vh.AddRect(part, c, puv);
        }
      }
    }
  }
}

namespace {
// A filled sector in a frame where the rectangle is [fx0, fx1] x [fy0, fy1] around the sector's
// centre at the origin (so its corners sit at 45 degrees in the square frames).
void AddSector(VertexHelper& vh, const Rect& r, const Rect& uv, Color c, float fx0, float fx1, float fy0, float fy1,
               float startDeg, float sweepDeg) {
  // Maps a point of the sector's frame to the same relative place in the rectangle and in the uv,
  // which is how a sector drawn in a square frame fits any aspect.
  auto toLocal = [&](Vector2 f, Vector2& pos, Vector2& tex) {
    float tx = (f.x - fx0) / (fx1 - fx0), ty = (f.y - fy0) / (fy1 - fy0);
    pos = Vector2(r.xMin() + r.width * tx, r.yMin() + r.height * ty);
    tex = Vector2(uv.xMin() + uv.width * tx, uv.yMin() + uv.height * ty);
  };
  // Follows a ray from the origin to the nearest side it meets. In the frame [-1, 1] x [-1, 1], 45
  // degrees gives t of about 1.414 and the point (1, 1). A direction component within 1e-7 of zero
  // is left out, so nothing is divided by it.
  auto boundary = [&](float deg) {
    float a = deg * Math::Deg2Rad;
    Vector2 d(std::cos(a), std::sin(a));
    float t = 1e30f;
    if (d.x > 1e-7f) t = std::min(t, fx1 / d.x);
    if (d.x < -1e-7f) t = std::min(t, fx0 / d.x);
    if (d.y > 1e-7f) t = std::min(t, fy1 / d.y);
    if (d.y < -1e-7f) t = std::min(t, fy0 / d.y);
    if (t > 1e29f) t = 0;
    return Vector2(d.x * t, d.y * t);
  };
  float dir = sweepDeg < 0 ? -1.0f : 1.0f;
  float span = std::fabs(sweepDeg);
  // Sweep offsets of the corners passed on the way.
  float offs[6];
  // Six slots suffice: the start, at most four corners and the end.
  int n = 0;
  offs[n++] = 0;
  const Vector2 corners[4] = {{fx0, fy0}, {fx0, fy1}, {fx1, fy1}, {fx1, fy0}};
  for (const Vector2& k : corners) {
    // A corner lying on the centre, as in the Radial90 frames, has no direction.
    if (k.sqrMagnitude() < 1e-12f) continue;
    float phi = std::atan2(k.y, k.x) * Math::Rad2Deg;
    // Degrees travelled from the start to this corner in the sweep's direction. Adding 720 keeps
    // the value positive for fmod: start 90, clockwise, corner at 45 gives 765, then 45. Corners
    // at either end are dropped, as they would only add empty triangles.
    float delta = std::fmod((phi - startDeg) * dir + 720.0f, 360.0f);
    if (delta > 1e-4f && delta < span - 1e-4f) offs[n++] = delta;
  }
  // The corners were collected in a fixed order, but the fan needs them as the sweep passes them.
  // Slot 0 stays the start.
  std::sort(offs + 1, offs + n);
  offs[n++] = span;
  Vector2 cp, ct;
  toLocal(Vector2(0, 0), cp, ct);
  int centre = vh.currentVertCount();
  vh.AddVert(cp, c, ct);
  for (int i = 0; i < n; ++i) {
    Vector2 p, t;
    toLocal(boundary(startDeg + dir * offs[i]), p, t);
    vh.AddVert(p, c, t);
    // A fan around the centre vertex. Radial90 from the bottom-left, clockwise at 0.75, has
    // offsets 0, 45 and 67.5, hence two triangles.
    if (i > 0) vh.AddTriangle(centre, centre + i, centre + i + 1);
  }
}
}  // namespace

void Image::FilledMesh(VertexHelper& vh, const Rect& r, const Rect& uv, Color c) const {
  float amount = Math::Clamp01(fillAmount);
  // The mesh stays empty, and Render then draws neither the graphic nor its shadows.
  if (amount < 0.001f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect pr = r, pu = uv;
    // Only origin 1 fills from the right or top; other values fill from the left or bottom. Amount
    // 0.25 from the right keeps x from 0.75 to 1 in both rectangle and uv.
    bool fromEnd = fillOrigin == 1;
    if (fillMethod == FillMethod::Horizontal) {
      pr = fromEnd ? Lerp(r, 1 - amount, 0, 1, 1) : Lerp(r, 0, 0, amount, 1);
      pu = fromEnd ? Lerp(uv, 1 - amount, 0, 1, 1) : Lerp(uv, 0, 0, amount, 1);
    } else {
      pr = fromEnd ? Lerp(r, 0, 1 - amount, 1, 1) : Lerp(r, 0, 0, 1, amount);
      pu = fromEnd ? Lerp(uv, 0, 1 - amount, 1, 1) : Lerp(uv, 0, 0, 1, amount);
    }
    vh.AddRect(pr, c, pu);
    return;
  }
  // A nearly full image is a plain quad, which spares the fan a full turn whose start and end
  // coincide.
  if (amount >= 0.999f) {
    vh.AddRect(r, c, uv);
    return;
  }
  // Angles grow counter-clockwise, so a clockwise fill sweeps by a negative angle.
  float sign = fillClockwise ? -1.0f : 1.0f;
  // Wraps any value into the four table rows, negative ones too: -1 becomes 3.
  int origin = ((fillOrigin % 4) + 4) % 4;
  switch (fillMethod) {
    case FillMethod::Radial90: {
      // The corner the sector turns about, and the frame with the rectangle away from it.
      static const float frames[4][4] = {{0, 1, 0, 1}, {0, 1, -1, 0}, {-1, 0, -1, 0}, {-1, 0, 0, 1}};
      static const float lowAngle[4] = {0, 270, 180, 90};
      const float* f = frames[origin];
      // The visible quarter spans lowAngle to lowAngle + 90; a clockwise fill starts at its upper
      // end and sweeps down.
      float start = fillClockwise ? lowAngle[origin] + 90 : lowAngle[origin];
      AddSector(vh, r, uv, c, f[0], f[1], f[2], f[3], start, sign * 90 * amount);
      break;
    }
    case FillMethod::Radial180: {
      // Origin edges: bottom, left, top, right; the sector's centre is that edge's middle.
      static const float frames[4][4] = {{-1, 1, 0, 1}, {0, 1, -1, 1}, {-1, 1, -1, 0}, {-1, 0, -1, 1}};
      static const float inward[4] = {90, 0, 270, 180};
      const float* f = frames[origin];
      // Starts along the origin edge, a quarter turn from the inward direction. For the bottom
      // edge, clockwise, that is 180, and amount 0.5 ends at 90, straight up.
      float start = inward[origin] + (fillClockwise ? 90.0f : -90.0f);
      AddSector(vh, r, uv, c, f[0], f[1], f[2], f[3], start, sign * 180 * amount);
      break;
    }
    default: {
      // Origins: bottom, right, top, left.
      static const float startAngle[4] = {270, 0, 90, 180};
      AddSector(vh, r, uv, c, -1, 1, -1, 1, startAngle[origin], sign * 360 * amount);
      break;
    }
  }
}

void Image::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  const Sprite* s = activeSprite();
  Rect uv = s ? s->uv() : Rect(0, 0, 1, 1);
  switch (type) {
    case ImageType::Simple:
      SimpleMesh(vh, DrawingRect(preserveAspect), uv, color);
      break;
    case ImageType::Sliced:
    case ImageType::Tiled:
      // Slicing without borders would give a single stretched cell, so it takes the simple path.
      // Tiling works without borders, the whole sprite being the tile, but still needs a sprite.
      if (s && (hasBorder() || type == ImageType::Tiled))
        SlicedMesh(vh, DrawingRect(false), color, type == ImageType::Tiled);
      else
        SimpleMesh(vh, DrawingRect(false), uv, color);
      break;
    case ImageType::Filled:
      FilledMesh(vh, DrawingRect(preserveAspect), uv, color);
      break;
  }
}

bool Image::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  // Zero or less turns the alpha test off; above 1 no alpha could pass, so every point is refused
  // without sampling.
  if (alphaHitTestMinimumThreshold <= 0) return true;
  if (alphaHitTestMinimumThreshold > 1) return false;
  const Sprite* s = activeSprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, eventCamera, local)) return false;
  // Preserves aspect only for the types that OnPopulateMesh draws that way, so the empty bands
  // beside a fitted sprite aren't hit.
  Rect r = DrawingRect(preserveAspect && (type == ImageType::Simple || type == ImageType::Filled));
  if (r.width == 0 || r.height == 0) return false;
  float tx = (local.x - r.xMin()) / r.width, ty = (local.y - r.yMin()) / r.height;
  if (tx < 0 || tx > 1 || ty < 0 || ty > 1) return false;
  auto tex = s->texture();
  // Without a texture there is no alpha to compare, so the point counts as a hit once it lies
  // inside the drawn rectangle.
  if (!tex) return true;
  Rect uv = s->uv();
  Color px = tex->GetPixelBilinear(uv.xMin() + uv.width * tx, uv.yMin() + uv.height * ty);
  return px.a >= alphaHitTestMinimumThreshold;
}

void Image::Reflect(Reflector<Image>& r) {
  ENGINE_FIELDS(r, sprite, overrideSprite);
  // Reflection knows this field as imageType, not by its member name.
  r.Field("imageType", &Image::type);
  ENGINE_FIELDS(r, preserveAspect, fillCenter, fillMethod, fillAmount, fillClockwise, fillOrigin,
                pixelsPerUnitMultiplier, alphaHitTestMinimumThreshold);
}

// ---- RawImage ----

void RawImage::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!texture || !rt) return;
  // Sized by the part of the texture shown, one unit per pixel: 256 pixels wide with uvRect.width
  // 0.5 gives 128.
  Vector2 size(static_cast<float>(texture->width()) * uvRect.width, static_cast<float>(texture->height()) * uvRect.height);
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
  vh.Clear();
  if (RectTransform* rt = rectTransform()) vh.AddRect(rt->rect(), color, uvRect);
}

void RawImage::Reflect(Reflector<RawImage>& r) {
  ENGINE_FIELDS(r, texture, uvRect);
}

namespace {
// Sprite keys of animation clips drive Image.sprite too.
struct ImageSpriteCurves {
  ImageSpriteCurves() {
    RegisterSpriteProperty("Image", [](Component& c) {
      AnimatedProperty p;
      auto* img = dynamic_cast<Image*>(&c);
      // For another component type the property goes back without its sprite accessors.
      if (!img) return p;
      // The accessors hold a Ref, not the raw pointer, so they can outlive the image: setting then
      // does nothing and getting returns null. Writes go to `sprite` and leave overrideSprite
      // alone.
      Ref<Image> ref(img);
      p.kind = AnimatedProperty::Kind::Sprite;
      p.setSprite = [ref](const std::shared_ptr<Sprite>& s) { if (Image* x = ref.get()) x->sprite = s; };
      p.getSprite = [ref]() -> std::shared_ptr<Sprite> { Image* x = ref.get(); return x ? x->sprite : nullptr; };
      return p;
    });
  }
};
// Its constructor does the registration during static initialisation, so RegisterSpriteProperty
// has to work that early.
ImageSpriteCurves g_imageSpriteCurves;
}  // namespace

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::ImageType)
ENGINE_REGISTER_ENUM(engine::FillMethod)
ENGINE_REGISTER_COMPONENT(engine::Image, engine::Graphic)
ENGINE_REGISTER_COMPONENT(engine::RawImage, engine::Graphic)
