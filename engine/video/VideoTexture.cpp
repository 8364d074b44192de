/*
 * Shows opaque black until Swap exchanges in a frame of exactly the texture's size, which also
 * raises the version.
 */
#include "engine/video/VideoTexture.h"

namespace engine {

VideoTexture::VideoTexture(int width, int height) : Texture(width, height) {
  pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32(0, 0, 0, 255));
}

void VideoTexture::Swap(std::vector<Color32>& pixels) {
  if (pixels.size() != pixels_.size()) return;
  pixels_.swap(pixels);
  ++version_;
}

}  // namespace engine
