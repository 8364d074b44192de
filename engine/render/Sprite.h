#pragma once
// Sprites: a rectangle of a picture with a pivot, a size in world units and a 9-slice border.
//
// Sprite values are in sprite pixels: for an image those are its texels, for vector art (SVG) the
// units of its viewBox. 1 world unit = pixelsPerUnit sprite pixels (100 by default, so a 100 px
// viewBox is one unit). Vector sprites are rasterised once per screen density (see
// SetRasterDensity) and the result is cached in the sprite: drawing a sprite at another size, or
// tweening its scale, never rasterises again.
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
 public:
  std::string name;

  // A sprite on a rectangle of an image (rect in texels, pivot normalised 0..1, border in texels:
  // left, bottom, right, top).
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                        const Vector4& border = {});
  // A vector sprite from SVG text. Its size is the viewBox (or width/height); null and *error
  // when the text is not an SVG document with a size.
  static std::shared_ptr<Sprite> FromSvg(std::string svgText, std::string name, float pixelsPerUnit = 100.0f,
                                         const Vector4& border = {}, const Vector2& pivot = {0.5f, 0.5f},
                                         std::string* error = nullptr);

  Rect rect() const { return rect_; }                  // sprite pixels
  Vector2 pivot() const;                               // sprite pixels from the rect's bottom-left
  Vector2 normalizedPivot() const { return pivot_; }   // 0..1
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  Vector4 border() const { return border_; }           // left, bottom, right, top (sprite pixels)
  // Size in world units (rect / pixelsPerUnit).
  Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }
  // Local bounds in world units, around the pivot (z extent 0).
  Bounds bounds() const;
  bool isVector() const { return !svg_.empty(); }

  void SetPivot(const Vector2& normalized) { pivot_ = normalized; }
  void SetBorder(const Vector4& b) { border_ = b; }
  void SetPixelsPerUnit(float ppu) { if (ppu > 0) pixelsPerUnit_ = ppu; }

  // The picture to draw: an image sprite's texture, or the vector sprite rasterised at the
  // current density (rasterised on first use at that density, then cached).
  std::shared_ptr<Texture2D> texture() const;
  // The sprite's rectangle in texels of texture(), and the same as normalised coordinates
  // (y from the bottom).
  Rect textureRect() const;
  Rect uv() const;

  // Density: texels per sprite pixel for vector art. Set by the render system from the screen
  // (one world unit of a size-10 camera on screen / pixelsPerUnit), so that a sprite drawn at
  // its size is copied texel for pixel; with keepNear a density within 10 % of the current one
  // keeps it (and the cache), so that small window changes rasterise nothing; process-wide.
  static void SetRasterDensity(float texelsPerSpritePixel, bool keepNear = false);
  static float rasterDensity();
  // The density SetRasterDensity(d) would set: d clamped to 0.25..4 and rounded to 1/1000.
  static float QuantizeDensity(float d);
  // Number of vector rasterisations made by this process (for tests and statistics).
  static uint64_t rasterizationCount();

 private:
  Sprite() = default;
  std::shared_ptr<Texture2D> RasterizeAt(float density) const;

  std::shared_ptr<Texture2D> texture_;  // image sprites
  std::string svg_;                     // vector sprites
  mutable std::map<float, std::shared_ptr<Texture2D>> rasters_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
  Vector4 border_;
};

// Loads a sprite from a file: .svg (vector) or .png (image). An SVG root may carry
// data-border="l b r t", data-pivot="x y" and data-ppu="100"; beside a PNG, "<file>.json" may
// give {"pixelsPerUnit": 100, "border": [l, b, r, t], "pivot": [x, y], "filterMode": "Point"}.
// Null and *error (naming the file) on failure.
std::shared_ptr<Sprite> LoadSpriteFile(const std::string& path, std::string* error = nullptr);
std::shared_ptr<Texture2D> LoadTextureFile(const std::string& path, std::string* error = nullptr);

}  // namespace engine
