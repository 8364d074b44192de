/*
 * Lays out a string inside a rectangle, caches the result and draws it with its shadows and
 * outlines. Drawing and link lookup go through EnsureLayout, which resolves the font size, builds
 * the settings and lays the text out again when they differ from the cached ones. blockTopLeft
 * then places that block in the rectangle. The results sit in one Cache object that const methods
 * write to, so merely reading a size or a link can trigger a layout.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Effects.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
// The inputs of a layout, kept so that it is redone when one of them changes. valid starts false,
// so a key that was never filled matches nothing, not even another empty one.
struct LayoutKey {
  std::string text;
  const Font* font = nullptr;
  float size = 0, wrap = 0, lineSpacing = 0;
  Color color;
  FontStyle style = FontStyle::Normal;
  TextAlignment align = TextAlignment::Left;
  bool rich = false;
  bool valid = false;
  bool operator==(const LayoutKey& o) const {
    return valid && o.valid && font == o.font && size == o.size && wrap == o.wrap && lineSpacing == o.lineSpacing &&
           color == o.color && style == o.style && align == o.align && rich == o.rich && text == o.text;
  }
};

// Takes just the horizontal part of the anchor; blockTopLeft deals with the vertical part.
TextAlignment AlignmentOf(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
      return TextAlignment::Center;
    case TextAnchor::UpperRight:
    case TextAnchor::MiddleRight:
    case TextAnchor::LowerRight:
      return TextAlignment::Right;
    default:
      return TextAlignment::Left;
  }
}

// Keeps the lines that fit `height` (at least none); returns the kept block height.
void Truncate(TextLayout& l, float height) {
  int keep = 0;
  for (const Rect& r : l.lineRects) {
    if (-r.yMin() > height + 1e-3f) break;
    ++keep;
  }
  if (keep == static_cast<int>(l.lineRects.size())) return;
  std::erase_if(l.glyphs, [keep](const LaidOutGlyph& g) { return g.line >= keep; });
  l.lineRects.resize(static_cast<size_t>(keep));
  // The width is measured again from the kept lines, because blockTopLeft aligns the block by its
  // size.
  float w = 0;
  for (const Rect& r : l.lineRects) w = std::max(w, r.width);
  l.size = Vector2(w, keep > 0 ? -l.lineRects.back().yMin() : 0.0f);
}
}  // namespace

struct Text::Cache {
  LayoutKey localKey;
  TextLayout local;  // local units
  Vector2 localRectSize;
  VerticalWrapMode localVertical = VerticalWrapMode::Overflow;
  LayoutKey drawKey;
  TextLayout drawn;  // pixels, drawn scaled back to local units
  TextLayout plain;  // `drawn` (or `local`) with every glyph white, for shadows
  const TextLayout* plainOf = nullptr;
  // The versions count rebuilds; drawnForLocal is the localVersion that `drawn` was made from.
  uint64_t plainVersion = 0, drawnVersion = 0, localVersion = 0, drawnForLocal = 0;
  // Best fit.
  LayoutKey fitKey;
  Vector2 fitRect;
  int fitMin = 0, fitMax = 0;
  int fitSize = 0;
  // Preferred sizes.
  LayoutKey prefWKey, prefHKey;
  float prefW = 0, prefH = 0;
};

// The Cache is allocated with the box, so the methods below use cache_ without a null check.
Text::CacheBox::CacheBox() : std::shared_ptr<Cache>(std::make_shared<Cache>()) {}
Text::Text() = default;
const Font* Text::ActiveFont() const {
  if (font) return font.get();
  // The default font is fetched once and shared by Texts without a font; the static keeps the
  // returned raw pointer valid.
  static std::shared_ptr<Font> def;
  if (!def) def = Font::Default();
  return def.get();
}

TextSettings Text::Settings(float size, float wrapWidth) const {
  TextSettings s;
  s.font = ActiveFont();
  s.sizePx = size;
  s.color = color;
  s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
  s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
  s.alignment = AlignmentOf(alignment);
  // The layout itself stays at the upper left, as blockTopLeft moves the finished block to the
  // wanted anchor.
  s.anchor = TextAnchor::UpperLeft;
  s.lineSpacing = lineSpacing;
  s.wrapWidth = wrapWidth;
  s.richText = supportRichText;
  return s;
}

namespace {
// Whether a cached layout was made from these settings (no copy of the text made).
bool SameKey(const LayoutKey& k, const TextSettings& s, const std::string& text, FontStyle style) {
  // The text is compared last, so a difference in a cheaper field ends the test before the string
  // is read.
  return k.valid && k.font == s.font && k.size == s.sizePx && k.wrap == s.wrapWidth && k.lineSpacing == s.lineSpacing &&
         k.color == s.color && k.style == style && k.align == s.alignment && k.rich == s.richText && k.text == text;
}

LayoutKey KeyOf(const TextSettings& s, const std::string& text, FontStyle style) {
  LayoutKey k;
  k.text = text;
  k.font = s.font;
  k.size = s.sizePx;
  k.wrap = s.wrapWidth;
  k.lineSpacing = s.lineSpacing;
  k.color = s.color;
  k.style = style;
  k.align = s.alignment;
  k.rich = s.richText;
  k.valid = true;
  return k;
}
}  // namespace

int Text::cachedFontSize() const {
  if (!resizeTextForBestFit) return fontSize;
  RectTransform* rt = rectTransform();
  Vector2 rs = rt ? rt->rect().size() : Vector2();
  Cache& c = *cache_;
  // The size is what the search finds, so the key holds a fixed size of 1 and no wrap width; the
  // rectangle and the limits are compared beside it.
  TextSettings unit = Settings(1, 0);
  if (SameKey(c.fitKey, unit, text, fontStyle) && c.fitRect == rs && c.fitMin == resizeTextMinSize &&
      c.fitMax == resizeTextMaxSize)
    return c.fitSize;
  LayoutKey k = KeyOf(unit, text, fontStyle);
  // Swapped or zero limits still give a usable range: a minimum of 50 with a maximum of 40
  // searches just 40, and 0 with 0 searches just 1.
  int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize)), hi = std::max(lo, resizeTextMaxSize);
  auto fits = [&](int size) {
    // A wrap width of 0 means no wrapping, so a rectangle without width gets a tiny one instead.
    float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rs.x, 1e-3f) : 0.0f;
    Vector2 m = LayoutText(Settings(static_cast<float>(size), wrap), text).size;
    return m.x <= rs.x + 1e-3f && m.y <= rs.y + 1e-3f;
  };
  int best = lo;
  // Binary search, which relies on smaller sizes fitting whenever a larger one does. For 10 to 40
  // with 18 as the largest fit it tries 25, 17, 21, 19 and 18. When nothing fits, best stays at
  // the lower limit.
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  c.fitKey = k;
  c.fitRect = rs;
  c.fitMin = resizeTextMinSize;
  c.fitMax = resizeTextMaxSize;
  c.fitSize = best;
  return best;
}

void Text::EnsureLayout() const {
  RectTransform* rt = rectTransform();
  Vector2 rs = rt ? rt->rect().size() : Vector2();
  float size = static_cast<float>(cachedFontSize());
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap ? std::max(rs.x, 1e-3f) : 0.0f;
  TextSettings s = Settings(size, wrap);
  Cache& c = *cache_;
  // The rectangle and the vertical mode are compared apart from the key, since truncation depends
  // on them but LayoutText does not see them.
  if (SameKey(c.localKey, s, text, fontStyle) && c.localRectSize == rs && c.localVertical == verticalOverflow) return;
  c.localKey = KeyOf(s, text, fontStyle);
  c.localRectSize = rs;
  c.localVertical = verticalOverflow;
  // Tells Render that its scaled layout is out of date, even when the text settings are the same
  // and just the kept lines differ.
  ++c.localVersion;
  c.local = LayoutText(s, text);
  if (verticalOverflow == VerticalWrapMode::Truncate) Truncate(c.local, rs.y);
}

// The reference points into the cache, and a later rebuild replaces its contents.
const TextLayout& Text::layout() const {
  EnsureLayout();
  return cache_->local;
}

Vector2 Text::blockTopLeft() const {
  const TextLayout& l = layout();
  RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect();
  float w = l.size.x, h = l.size.y;
  float x = r.xMin(), top = r.yMax();
  // The block moves as a whole by its width: one 40 wide, centred on x 0, starts at -20.
  switch (AlignmentOf(alignment)) {
    case TextAlignment::Center: x = r.center().x - w * 0.5f; break;
    case TextAlignment::Right: x = r.xMax() - w; break;
    default: break;
  }
  switch (alignment) {
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
      // y points up, so the top lies half the block's height above the middle: at 15 for a block
      // 30 high around 0.
      top = r.center().y + h * 0.5f;
      break;
    case TextAnchor::LowerLeft:
    case TextAnchor::LowerCenter:
    case TextAnchor::LowerRight:
      top = r.yMin() + h;
      break;
    default:
      break;
  }
  return Vector2(x, top);
}

// Measures at fontSize, not at the best fit size, and has its own key so that measuring does not
// push out the layout used for drawing.
float Text::preferredWidth() const {
  TextSettings s = Settings(static_cast<float>(fontSize), 0);
  Cache& c = *cache_;
  if (!SameKey(c.prefWKey, s, text, fontStyle)) {
    c.prefWKey = KeyOf(s, text, fontStyle);
    c.prefW = LayoutText(s, text).size.x;
  }
  return c.prefW;
}

float Text::preferredHeight() const {
  RectTransform* rt = rectTransform();
  float wrap = horizontalOverflow == HorizontalWrapMode::Wrap && rt ? std::max(rt->rect().width, 1e-3f) : 0.0f;
  TextSettings s = Settings(static_cast<float>(fontSize), wrap);
  Cache& c = *cache_;
  if (!SameKey(c.prefHKey, s, text, fontStyle)) {
    c.prefHKey = KeyOf(s, text, fontStyle);
    c.prefH = LayoutText(s, text).size.y;
  }
  return c.prefH;
}

void Text::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  // With both anchors on one point the size delta is the full size, so the measured text size can
  // be written straight into it.
  rt->SetAnchorMax(rt->anchorMin());
  Vector2 m = LayoutText(Settings(static_cast<float>(fontSize), 0), text).size;
  rt->SetSizeDelta(m);
}

int Text::FindLinkIndexAtPoint(Vector2 screenPoint, const Camera* camera) const {
  RectTransform* rt = rectTransform();
  if (!rt) return -1;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screenPoint, camera, local)) return -1;
  const TextLayout& l = layout();
  if (l.links.empty()) return -1;
  // Relative to the block's top left, the space of the line and glyph rectangles: y is 0 at the
  // top and negative below.
  Vector2 p = local - blockTopLeft();
  // Each link's extent on each line: from its first to its last glyph, the line's full height.
  for (size_t li = 0; li < l.lineRects.size(); ++li) {
    const Rect& line = l.lineRects[li];
    if (p.y < line.yMin() || p.y > line.yMax()) continue;
    for (int link = 0; link < static_cast<int>(l.links.size()); ++link) {
      // The bounds start inverted, so a link with no glyph on this line fails the x0 <= x1 test.
      float x0 = 1e30f, x1 = -1e30f;
      for (const LaidOutGlyph& g : l.glyphs) {
        if (g.line != static_cast<int>(li) || g.link != link) continue;
        x0 = std::min(x0, g.rect.xMin());
        x1 = std::max(x1, g.rect.xMax());
      }
      if (x0 <= x1 && p.x >= x0 && p.x <= x1) return link;
    }
  }
  return -1;
}

std::string Text::FindLinkAtPoint(Vector2 screenPoint, const Camera* camera) const {
  int i = FindLinkIndexAtPoint(screenPoint, camera);
  return i < 0 ? std::string() : layout().links[static_cast<size_t>(i)];
}

// Truncate leaves the links alone, so a link whose lines were dropped is still listed.
std::vector<std::string> Text::linkIds() const { return layout().links; }

void Text::Render(DrawContext& ctx, float inheritedAlpha, float pixelsPerUnit) {
  if (text.empty()) return;
  const TextLayout& local = layout();
  if (local.glyphs.empty()) return;
  Vector2 topLeft = blockTopLeft();
  // Laid out again at the drawn pixel size (a few steps), so the glyphs stay sharp.
  float scale = std::max(0.05f, std::round(pixelsPerUnit * 32.0f) / 32.0f);
  Cache& c = *cache_;
  const TextLayout* drawn = &local;
  // The scale moves in steps of 1/32: 1.51 pixels per unit becomes 48/32 = 1.5, so small zoom
  // changes reuse the cached layout. At 1 the local layout serves as it is.
  if (std::fabs(scale - 1.0f) > 1e-3f) {
    const LayoutKey& lk = c.localKey;
    // Size and wrap width grow together to keep the line breaks alike: 20 and 200 at scale 1.5
    // become 30 and 300. The size comes from the local key, so best fit is already in it.
    TextSettings s = Settings(lk.size * scale, lk.wrap > 0 ? lk.wrap * scale : 0.0f);
    // The version is checked too, because a new rectangle height can change the kept lines without
    // changing this key.
    if (!SameKey(c.drawKey, s, text, fontStyle) || c.drawnForLocal != c.localVersion) {
      c.drawKey = KeyOf(s, text, fontStyle);
      c.drawnForLocal = c.localVersion;
      ++c.drawnVersion;
      c.drawn = LayoutText(s, text);
      // Keep the lines the local layout kept.
      int lines = static_cast<int>(local.lineRects.size());
      std::erase_if(c.drawn.glyphs, [lines](const LaidOutGlyph& g) { return g.line >= lines; });
    }
    drawn = &c.drawn;
  }
  Color tint = RenderTint(inheritedAlpha);
  const bool world = ctx.camera() != nullptr;
  const Matrix4x4 toWorld = transform().localToWorldMatrix();
  auto draw = [&](const TextLayout& l, Vector2 offset, const Color& t) {
    // Read from the right: shrink the pixel layout back to local units, move it to the block's
    // corner plus the effect's offset, then go to world space.
    Matrix4x4 m = toWorld * Matrix4x4::Translate(Vector3(topLeft.x + offset.x, topLeft.y + offset.y, 0)) *
                  Matrix4x4::Scale(Vector3(1.0f / scale, 1.0f / scale, 1.0f));
    if (world) ctx.PushWorldTransform(m);
    else ctx.PushTransform(m);
    ctx.DrawTextLayout(l, Vector2(0, 0), t);
    ctx.PopTransform();
  };
  // Shadows and outlines first, behind the text, in their own colour.
  for (Component* comp : gameObject().components()) {
    auto* fx = dynamic_cast<Shadow*>(comp);
    if (!fx || !fx->enabled()) continue;
    // Even numbers stand for the local layout and odd ones for the scaled one, so version 3 of
    // each gives 6 and 7 and they cannot be confused.
    uint64_t version = drawn == &local ? c.localVersion * 2 : c.drawnVersion * 2 + 1;
    if (c.plainOf != drawn || c.plainVersion != version || c.plain.glyphs.size() != drawn->glyphs.size()) {
      c.plain = *drawn;
      for (LaidOutGlyph& g : c.plain.glyphs) g.color = Color(1, 1, 1, fx->useGraphicAlpha ? g.color.a : 1.0f);
      c.plainOf = drawn;
      c.plainVersion = version;
    }
    Color fc = fx->effectColor;
    if (fx->useGraphicAlpha) fc.a *= tint.a;
    for (int k = 0; k < fx->copyCount(); ++k) draw(c.plain, fx->copyOffset(k), fc);
  }
  draw(*drawn, Vector2(0, 0), tint);
}

void Text::Reflect(Reflector<Text>& r) {
  ENGINE_FIELDS(r, text, font, fontSize, fontStyle, alignment, alignByGeometry, lineSpacing, supportRichText,
                horizontalOverflow, verticalOverflow, resizeTextForBestFit, resizeTextMinSize,
                resizeTextMaxSize);
  // The limits belong to the reflected fields; code can assign the public members freely, so
  // cachedFontSize clamps its range itself.
  r.Limit(&Text::fontSize, 1, 1000).Limit(&Text::resizeTextMinSize, 1, 1000).Limit(&Text::resizeTextMaxSize, 1, 1000);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::HorizontalWrapMode)
ENGINE_REGISTER_ENUM(engine::VerticalWrapMode)
ENGINE_REGISTER_COMPONENT(engine::Text, engine::Graphic)
