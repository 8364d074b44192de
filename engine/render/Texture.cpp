/*
 * Holds texture pixels on the CPU and samples, edits and copies them. Each texture takes a
 * process-wide id at construction and keeps a content version. Pixel writes leave the version
 * alone, so a caller edits first and then calls Apply, while Reinitialize and Clear raise it
 * themselves. Pixels are stored row by row, at index y * width + x, and sizes are kept at 1 or
 * more.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Atomic, so textures made on different threads get different ids. Counting starts at 1, which
// leaves 0 as the member's unset value.
std::atomic<uint64_t> g_nextTextureId{1};

int WrapCoord(int v, int n, TextureWrapMode mode) {
  switch (mode) {
    case TextureWrapMode::Repeat: {
      int m = v % n;
      // The remainder keeps the sign of v, so negatives are shifted up: for n = 4, v = -1 gives 3.
      return m < 0 ? m + n : m;
    }
    case TextureWrapMode::Mirror: {
      int period = 2 * n;
      int m = v % period;
      if (m < 0) m += period;
      // The second half of the period runs backwards: for n = 4, v = 5 gives 2 and v = -1 gives 0.
      return m < n ? m : period - 1 - m;
    }
    case TextureWrapMode::MirrorOnce: {
      // Reflects once about the left edge, so -1 maps to 0 and -3 to 2, then clamps.
      int m = v < 0 ? -v - 1 : v;
      return std::clamp(m, 0, n - 1);
    }
    case TextureWrapMode::Clamp:
    default:
      return std::clamp(v, 0, n - 1);
  }
}
}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)), id_(g_nextTextureId++) {}

Color32 Texture::GetPixel32(int x, int y) const {
  if (pixels_.empty()) return {};
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

Color Texture::GetPixel(int x, int y) const { return Color(GetPixel32(x, y)); }

Color Texture::GetPixelBilinear(float u, float v) const {
  if (pixels_.empty()) return Color::clear();
  // Texel centres lie at half positions, hence the 0.5. With width 4 and u = 0.5, fx is 1.5, an
  // equal blend of texels 1 and 2.
  float fx = u * static_cast<float>(width_) - 0.5f;
  float fy = v * static_cast<float>(height_) - 0.5f;
  // Floor rather than a plain cast, which would round negative coordinates towards zero and make
  // the blend weight negative.
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  auto at = [&](int x, int y) {
    int wx = WrapCoord(x, width_, wrapMode), wy = WrapCoord(y, height_, wrapMode);
    return Color(pixels_[static_cast<size_t>(wy) * static_cast<size_t>(width_) + static_cast<size_t>(wx)]);
  };
  Color a = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
  Color b = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
  return Color::LerpUnclamped(a, b, ty);
}

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, Color32 fill) : Texture(width, height) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
}

Texture2D::Texture2D(int width, int height, std::vector<Color32> pixels, float pixelScale) : Texture(width, height) {
  pixels_ = std::move(pixels);
  // Forces the width * height length that indexing relies on: extra pixels are dropped and absent
  // ones are default colours.
  pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
}

void Texture2D::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32(c)); }

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

void Texture2D::SetPixels32(const std::vector<Color32>& p) {
  if (p.size() != pixels_.size()) {
    LogError("Texture2D.SetPixels32: expected " + std::to_string(pixels_.size()) + " pixels, got " +
             std::to_string(p.size()));
    return;
  }
  pixels_ = p;
}

void Texture2D::Apply() { ++version_; }

void Texture2D::Reinitialize(int width, int height, Color32 fill) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill);
  // The id stays the same, so the version is what tells the back end about the new size and
  // pixels.
  ++version_;
}

// Copies pixel by pixel and skips those outside either texture, leaving their destination
// unchanged. With source x = -2, width 5 and destX = 0, columns 0 and 1 are skipped and 2 to 4
// land at x 2 to 4. Call Apply afterwards to publish the result.
void Texture2D::ReadPixels(const RenderTexture& target, const Rect& source, int destX, int destY) {
  int sx = static_cast<int>(std::floor(source.x)), sy = static_cast<int>(std::floor(source.y));
  int sw = static_cast<int>(std::lround(source.width)), sh = static_cast<int>(std::lround(source.height));
  const auto& src = target.pixels();
  for (int y = 0; y < sh; ++y) {
    int ty = sy + y, dy = destY + y;
    if (ty < 0 || ty >= target.height() || dy < 0 || dy >= height_) continue;
    for (int x = 0; x < sw; ++x) {
      int tx = sx + x, dx = destX + x;
      if (tx < 0 || tx >= target.width() || dx < 0 || dx >= width_) continue;
      pixels_[static_cast<size_t>(dy) * static_cast<size_t>(width_) + static_cast<size_t>(dx)] =
          src[static_cast<size_t>(ty) * static_cast<size_t>(target.width()) + static_cast<size_t>(tx)];
    }
  }
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  // Built once on first use; all callers share this object, so an edit would show everywhere.
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(1, 1, Color32(255, 255, 255, 255));
    t->name = "White";
    return t;
  }();
  return white;
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depth) : Texture(width, height), depth_(depth) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 0));
}

void RenderTexture::Clear(const Color& c) {
  std::fill(pixels_.begin(), pixels_.end(), Color32(c));
  backendDirty_ = true;
  ++version_;
}

}  // namespace engine
