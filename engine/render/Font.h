#pragma once
// Fonts and text layout.
//
// A Font is a TrueType face held in memory (with an optional bold face beside it). Glyphs are
// rasterised per face and pixel size into a cached atlas; sizes are rounded to a few steps and
// the glyph quads scaled, so text that is tweened in size never re-rasterises every frame.
//
// Text is laid out in pixels with y counting up: a line is `lineHeight` tall, its baseline
// `ascent` below the line's top.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
// Where a text box's reference point lies (also a text's placement inside a rectangle).
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };

class Font {
 public:
  std::string name;

  // Loads a .ttf file (its bytes are kept); null and *error on failure.
  static std::shared_ptr<Font> Load(const std::string& path, std::string* error = nullptr);
  static std::shared_ptr<Font> FromMemory(std::vector<unsigned char> bytes, std::string name, std::string* error = nullptr);
  // DejaVu Sans, with DejaVu Sans Bold as its bold face: from the asset folder
  // (Resources/Fonts/), else the system's font folder. Process-wide; null when neither exists.
  static std::shared_ptr<Font> Default();

  // The face used for bold text: the bold face when there is one (else this face, emboldened).
  std::shared_ptr<Font> boldFace() const { return bold_; }
  void SetBoldFace(std::shared_ptr<Font> f) { bold_ = std::move(f); }
  const std::vector<unsigned char>& bytes() const { return *bytes_; }
  std::shared_ptr<const std::vector<unsigned char>> sharedBytes() const { return bytes_; }
  uint64_t fontId() const { return id_; }

  // Metrics at a pixel size (from the face; no rasterisation).
  float LineHeight(float sizePx) const;
  float Ascent(float sizePx) const;

 private:
  Font() = default;
  std::shared_ptr<const std::vector<unsigned char>> bytes_;
  std::shared_ptr<Font> bold_;
  uint64_t id_ = 0;
};

// How to lay out a text.
struct TextSettings {
  const Font* font = nullptr;  // null: Font::Default()
  float sizePx = 36.0f;
  Color color = Color::white();
  bool bold = false;
  bool italic = false;
  TextAlignment alignment = TextAlignment::Left;  // lines against each other
  TextAnchor anchor = TextAnchor::UpperLeft;      // the block inside its box or around its point
  float lineSpacing = 1.0f;  // times the font's line height
  float wrapWidth = 0.0f;    // > 0: break lines at spaces to fit this many pixels
  // Tags: <b>, <i>, <color=#RRGGBB(AA)> or <color=red>, <size=N>, <link=id>, each closed by
  // </b>, </i>, </color>, </size>, </link>. Unknown tags stay as text.
  bool richText = false;
};

// One glyph placed by the layout, relative to the block's top-left corner (y up, so glyph
// rectangles lie at negative y).
struct LaidOutGlyph {
  Rect rect;           // the glyph's picture, pixels
  Rect uv;             // in the atlas page
  int atlasPage = -1;  // -1: no picture (space)
  Color color;
  bool italic = false;  // drawn from the slanted face
  int charIndex = 0;   // byte offset in the source text
  int line = 0;
  int link = -1;       // index in TextLayout::links, -1 when outside a link
};

struct TextLayout {
  std::vector<LaidOutGlyph> glyphs;
  std::vector<std::string> links;  // ids of <link=...> tags
  std::vector<Rect> lineRects;     // each line's box, relative to the block's top-left
  Vector2 size;                    // the block: widest line x total height
  uint64_t atlasKey = 0;           // identifies the atlas the pages belong to
};

// Lays text out (the glyphs of its face are rasterised into the atlas as needed).
TextLayout LayoutText(const TextSettings& s, std::string_view utf8);
// The size of the laid-out block, in pixels.
Vector2 MeasureText(const TextSettings& s, std::string_view utf8);
Vector2 MeasureText(const Font* font, float sizePx, std::string_view utf8, bool bold = false);

}  // namespace engine
