/*
 * Lays out text and draws it in its object's plane, rasterised at the size it has on screen. Draw
 * projects one em to find the pixel size, fetches a layout for it and scales that layout back to
 * local units. Bounds take a separate path: they measure the text at a fixed reference size, so
 * they need no camera. Both results are cached in mutable members and recomputed when the text or
 * a style key changes.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"

namespace engine {

namespace {
constexpr float kReferencePx = 100.0f;

// Top-left corner of the block relative to the anchor point, in layout pixels (y up).
Vector2 AnchorOffset(TextAnchor a, const Vector2& size) {
  // The value splits into column (value % 3) and row (value / 3). Value 4 is column 1, row 1, so a
  // 200x60 block starts at (-100, 30), which centres it on the anchor.
  int col = static_cast<int>(a) % 3, row = static_cast<int>(a) / 3;
  float x = col == 0 ? 0.0f : col == 1 ? -size.x * 0.5f : -size.x;
  float y = row == 0 ? 0.0f : row == 1 ? size.y * 0.5f : size.y;
  return {x, y};
}
}  // namespace

std::shared_ptr<Material> TextMesh::DefaultMaterial() const { return DefaultMaterials::Text(); }

float TextMesh::lineHeightUnits() const {
  return characterSize * static_cast<float>(fontSize > 0 ? fontSize : 13) / 10.0f;
}

TextSettings TextMesh::Settings(float sizePx) const {
  TextSettings s;
  s.font = font ? font.get() : nullptr;
  s.sizePx = sizePx;
  s.color = color;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.richText = richText;
  return s;
}

// Packs the settings that shape the layout into one number. Font size and character size are left
// out because they are applied as a scale afterwards; a new setting that affects layout must be
// added here or the caches go stale.
static uint64_t StyleKey(const TextMesh& t) {
  uint64_t k = static_cast<uint64_t>(t.fontStyle) | (static_cast<uint64_t>(t.alignment) << 4) |
               (static_cast<uint64_t>(t.richText) << 8) | (t.font ? t.font->fontId() << 16 : 0);
  uint32_t ls;
  static_assert(sizeof(float) == 4);
  std::memcpy(&ls, &t.lineSpacing, 4);
  return k ^ (static_cast<uint64_t>(ls) * 0x9E3779B97F4A7C15ull);
}

const TextLayout& TextMesh::LayoutAt(float sizePx) const {
  uint64_t style = StyleKey(*this);
  Color32 c(color);
  // Colour is part of this key, as the layout is built with it, but not of the one in LocalSize,
  // so a recolour does not measure again.
  style ^= (static_cast<uint64_t>(c.r) << 40) ^ (static_cast<uint64_t>(c.g) << 48) ^ (static_cast<uint64_t>(c.b) << 56) ^
           (static_cast<uint64_t>(c.a) << 32);
  if (layoutPx_ != sizePx || layoutStyle_ != style || layoutText_ != text) {
    layout_ = LayoutText(Settings(sizePx), text);
    layoutPx_ = sizePx;
    layoutStyle_ = style;
    layoutText_ = text;
  }
  // The reference points at the cache and its content is replaced by the next call with another
  // size, style or text.
  return layout_;
}

Vector2 TextMesh::LocalSize() const {
  uint64_t style = StyleKey(*this);
  if (sizeStyle_ != style || sizeText_ != text) {
    localSize_ = MeasureText(Settings(kReferencePx), text);
    sizeStyle_ = style;
    sizeText_ = text;
  }
  // The cached size is for an em of 100 pixels. With an em of 1.3 units, a measured width of 400
  // becomes 5.2.
  return localSize_ * (lineHeightUnits() / kReferencePx);
}

Bounds TextMesh::bounds() const {
  Vector2 sz = LocalSize();
  Vector2 tl = AnchorOffset(anchor, sz);
  Matrix4x4 m = transform().localToWorldMatrix();
  Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  for (int i = 0; i < 4; ++i) {
    Vector3 p(tl.x + ((i & 1) ? sz.x : 0), tl.y - ((i & 2) ? sz.y : 0), 0);
    Vector3 w = m.MultiplyPoint3x4(p);
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
  }
  Bounds b;
  b.SetMinMax(lo, hi);
  return b;
}

void TextMesh::Draw(DrawContext& ctx) {
  if (text.empty() || !ctx.camera()) return;
  Color tint = materialTint();
  Matrix4x4 m = transform().localToWorldMatrix();
  float em = lineHeightUnits();
  // Written as a negation so that NaN is rejected along with zero and negative sizes.
  if (!(em > 0)) return;
  // Rasterise at the size the text has on screen.
  Vector3 a = ctx.WorldToScreen(m.MultiplyPoint3x4(Vector3::zero()));
  Vector3 b = ctx.WorldToScreen(m.MultiplyPoint3x4(Vector3(0, em, 0)));
  float px = Vector2::Distance(a, b);
  if (!(px > 0.5f)) return;
  // Rounding to half pixels lets small camera movements reuse the cached layout: 23.3 becomes
  // 23.5.
  px = std::clamp(std::round(px * 2.0f) * 0.5f, 4.0f, 512.0f);
  const TextLayout& layout = LayoutAt(px);
  float k = em / px;  // local units per layout pixel
  ctx.PushWorldTransform(m * Matrix4x4::Scale(Vector3(k, k, 1)));
  ctx.DrawTextLayout(layout, AnchorOffset(anchor, layout.size), tint);
  ctx.PopTransform();
}

void TextMesh::Reflect(Reflector<TextMesh>& r) {
  ENGINE_FIELDS(r, text, font, fontSize, characterSize, lineSpacing, anchor, alignment, fontStyle, color,
                richText);
  r.Limit(&TextMesh::fontSize, 0, 1000);
}

ENGINE_REGISTER_ENUM(engine::FontStyle)
ENGINE_REGISTER_ENUM(engine::TextAnchor)
ENGINE_REGISTER_ENUM(engine::TextAlignment)
ENGINE_REGISTER_COMPONENT(engine::TextMesh, engine::Renderer)

}  // namespace engine
