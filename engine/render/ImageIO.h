#pragma once
// Internal: decoding pictures into textures (SDL_image) and small helpers shared by the module.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Texture2D;
namespace render_detail {

// Decodes PNG (or any format SDL_image reads) from bytes; bottom row first.
bool DecodeImage(const unsigned char* bytes, size_t size, int& w, int& h, std::vector<Color32>& out, std::string* error);
// Rasterises SVG text at exactly w x h pixels; bottom row first.
bool RasterizeSvg(const std::string& svg, int w, int h, std::vector<Color32>& out, std::string* error);
// Gives fully transparent texels the colour of their visible neighbours, so that filtering at
// the edges of a shape blends towards the shape's colour rather than black.
void BleedAlpha(std::vector<Color32>& px, int w, int h, int passes = 2);
bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& out);
// The built asset folder: the engine's assetsDir, else $LUDO_ASSETS, else <exe>/../assets,
// else ./assets.
std::string AssetRoot();

}  // namespace render_detail
}  // namespace engine
