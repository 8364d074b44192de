#pragma once
// Text in the UI, laid out inside its RectTransform's rectangle.
//
// Sizes are canvas units (pixels at the reference resolution). Rich text (supportRichText):
// <b>, <i>, <color=#RRGGBB(AA)>, <size=N>, <link="id"> (or <link=id>) ... </link>.
// Overflow: Wrap breaks lines at the rectangle's width, Overflow lets them run; vertical Truncate
// drops the lines that do not fit the rectangle's height, Overflow draws them all. Best fit picks
// the largest size between resizeTextMinSize and resizeTextMaxSize whose text fits the rectangle.
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  Text();

  std::string text;
  std::shared_ptr<Font> font;  // null: DejaVu Sans (Font::Default())
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool alignByGeometry = false;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // The text's own size at fontSize: the unwrapped width, and the height wrapped at the
  // rectangle's width (Wrap) or unwrapped (Overflow).
  float preferredWidth() const;
  float preferredHeight() const;
  // The size in use after best fit (fontSize without it).
  int cachedFontSize() const;

  // The id of the link under a screen point (the camera of the canvas, null for overlay
  // canvases); "" when the point is on no link.
  std::string FindLinkAtPoint(Vector2 screenPoint, const Camera* camera) const;
  // The index of that link in the layout's links, -1 when none.
  int FindLinkIndexAtPoint(Vector2 screenPoint, const Camera* camera) const;
  // The link ids of the text, in order.
  std::vector<std::string> linkIds() const;

  // The layout as drawn, in local units, glyphs relative to `blockTopLeft`.
  const TextLayout& layout() const;
  Vector2 blockTopLeft() const;

  void SetNativeSize() override;
  void Render(DrawContext& ctx, float inheritedAlpha, float pixelsPerUnit) override;

  static void Reflect(Reflector<Text>& r);

 private:
  struct Cache;
  TextSettings Settings(float size, float wrapWidth) const;
  const Font* ActiveFont() const;
  void EnsureLayout() const;
  // Layout cache: every Text (a copy too) starts with its own, empty one.
  struct CacheBox : std::shared_ptr<Cache> {
    CacheBox();
  };
  engine::ResetOnCopy<CacheBox> cache_;
};

}  // namespace engine
