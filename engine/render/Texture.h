#pragma once
// Pictures the renderers draw: CPU-side textures (images and rasterised vector art) and render
// targets. Pixels are kept on the CPU, bottom row first (y counts from the bottom, as screen
// pixels do); the back end uploads a texture when its content version changes and keys its copy
// on the texture's id, so a texture never holds a back-end pointer and may outlive the renderer.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

class Texture {
 public:
  virtual ~Texture() = default;
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  int width() const { return width_; }
  int height() const { return height_; }
  Vector2 texelSize() const { return {1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_)}; }
  // Unique in the process; the back ends key their uploaded copies on it.
  uint64_t textureId() const { return id_; }
  // Changes whenever the CPU pixels change (Apply, a render into a target).
  uint64_t contentVersion() const { return version_; }
  // Texels per sprite pixel: 1 for images, the rasterisation scale for vector art.
  float pixelScale() const { return pixelScale_; }

  const std::vector<Color32>& pixels() const { return pixels_; }  // bottom row first
  // Clamped to the edges; (0, 0) is the bottom-left texel.
  Color GetPixel(int x, int y) const;
  Color32 GetPixel32(int x, int y) const;
  // Bilinear sample at normalised coordinates (0..1, wrapped or clamped by wrapMode).
  Color GetPixelBilinear(float u, float v) const;

 protected:
  Texture(int width, int height);
  int width_ = 0, height_ = 0;
  uint64_t id_ = 0;
  uint64_t version_ = 1;
  float pixelScale_ = 1.0f;
  std::vector<Color32> pixels_;
};

class RenderTexture;

class Texture2D : public Texture {
 public:
  // A width x height texture filled with `fill` (sizes below 1 become 1).
  Texture2D(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
  // Adopts pixels (bottom row first, width * height of them).
  Texture2D(int width, int height, std::vector<Color32> pixels, float pixelScale = 1.0f);

  void SetPixel(int x, int y, const Color& c);  // outside the texture: ignored
  void SetPixel32(int x, int y, Color32 c);
  std::vector<Color32> GetPixels32() const { return pixels_; }
  void SetPixels32(const std::vector<Color32>& p);  // must hold width * height pixels
  // Makes SetPixel changes visible to the renderer.
  void Apply();
  // New size; the pixels become `fill`.
  void Reinitialize(int width, int height, Color32 fill = Color32(0, 0, 0, 0));
  // Copies `source` (in the render target's pixels, y from the bottom) to (destX, destY).
  void ReadPixels(const RenderTexture& target, const Rect& source, int destX, int destY);

  // A 1x1 white texture shared by the process (for untextured quads that want a texture).
  static const std::shared_ptr<Texture2D>& whiteTexture();
};

// A render target: a camera with targetTexture set draws into it instead of the screen. What was
// drawn is kept between frames (a camera whose clearFlags is Nothing accumulates) and read back
// to the CPU after each render, so pixels() and ReadPixels() always give the last picture.
class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height, int depth = 0);
  int depth() const { return depth_; }
  std::vector<Color32> ReadPixels() const { return pixels_; }
  // Fills the target with a colour (as a clear would) on the CPU and on the back end.
  void Clear(const Color& c);

  // For the back end: the CPU copy to fill after drawing into the target (bottom row first),
  // then MarkRendered.
  std::vector<Color32>& backendPixels() { return pixels_; }
  void MarkRendered() { ++version_; }
  bool backendDirty() const { return backendDirty_; }  // CPU content newer than the back end's
  void MarkBackendSynced() { backendDirty_ = false; }

 private:
  int depth_ = 0;
  bool backendDirty_ = true;
};

}  // namespace engine
