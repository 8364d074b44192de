#pragma once
// The picture a video player shows: a texture whose pixels are replaced whole, frame after frame,
// by swapping buffers (no copy on the main thread); the renderer uploads each new version.
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class VideoTexture : public Texture {
 public:
  // Black, width x height.
  VideoTexture(int width, int height);
  // Takes `pixels` (width * height, bottom row first) as the new picture and hands the previous
  // one back in it. A buffer of another size is ignored.
  void Swap(std::vector<Color32>& pixels);
};

}  // namespace engine
