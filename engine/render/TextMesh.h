#pragma once
// Text in the world, drawn in its object's plane at its transform. The font's em is
// characterSize * fontSize / 10 local units (fontSize 0 means 13), so the defaults give 1.3.
// The anchor places the text block around the object's position.
#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Renderer.h"

namespace engine {

class TextMesh : public Renderer {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: Font::Default()
  int fontSize = 0;            // 0: 13
  float characterSize = 1.0f;
  float lineSpacing = 1.0f;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAlignment alignment = TextAlignment::Left;
  FontStyle fontStyle = FontStyle::Normal;
  Color color = Color::white();
  bool richText = true;

  // Height of one line in local units.
  float lineHeightUnits() const;
  Bounds bounds() const override;
  void Draw(DrawContext& ctx) override;
  static void Reflect(Reflector<TextMesh>& r);

 protected:
  std::shared_ptr<Material> DefaultMaterial() const override;

 private:
  TextSettings Settings(float sizePx) const;
  const TextLayout& LayoutAt(float sizePx) const;
  Vector2 LocalSize() const;  // the block in local units
  mutable TextLayout layout_;
  mutable std::string layoutText_;
  mutable float layoutPx_ = -1;
  mutable uint64_t layoutStyle_ = 0;
  mutable Vector2 localSize_;
  mutable std::string sizeText_;
  mutable uint64_t sizeStyle_ = ~0ull;
};

}  // namespace engine
