/*
 * Decodes pictures and SVG text into RGBA pixels with the bottom row first, and provides file
 * reading and the asset folder lookup. Both decoders let SDL_image produce a surface, which
 * SurfaceToPixels converts and flips; BleedAlpha works in place on such a pixel array. Failures
 * return false, and the decoders add a message where an error pointer is passed.
 */
#include "engine/render/ImageIO.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"

namespace engine::render_detail {

namespace {
void EnsureImageInit() {
  static bool done = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)done;
}

// Leaves s to the caller and frees just its own converted copy. Copying row by row flips the
// picture, with surface row 0 going to row h - 1, and skips padding, since pitch may exceed w * 4.
bool SurfaceToPixels(SDL_Surface* s, int& w, int& h, std::vector<Color32>& out, std::string* error) {
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  if (!conv) {
    if (error) *error = SDL_GetError();
    return false;
  }
  w = conv->w;
  h = conv->h;
  out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_LockSurface(conv);
  for (int y = 0; y < h; ++y) {
    const auto* row = static_cast<const unsigned char*>(conv->pixels) + static_cast<size_t>(y) * static_cast<size_t>(conv->pitch);
    std::memcpy(&out[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)], row, static_cast<size_t>(w) * 4);
  }
  SDL_UnlockSurface(conv);
  SDL_FreeSurface(conv);
  return true;
}
}  // namespace

bool DecodeImage(const unsigned char* bytes, size_t size, int& w, int& h, std::vector<Color32>& out, std::string* error) {
  EnsureImageInit();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
  // The 1 hands the stream to SDL_image, which closes it even on failure.
  SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!s) {
    if (error) *error = std::string("not a readable image (") + IMG_GetError() + ")";
    return false;
  }
  bool ok = SurfaceToPixels(s, w, h, out, error);
  SDL_FreeSurface(s);
  return ok;
}

bool RasterizeSvg(const std::string& svg, int w, int h, std::vector<Color32>& out, std::string* error) {
  EnsureImageInit();
  SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  // Unlike IMG_Load_RW, the sized SVG loader takes no flag for closing the stream, so it is closed
  // here.
  if (rw) SDL_RWclose(rw);
  if (!s) {
    if (error) *error = std::string("the SVG could not be rasterised (") + IMG_GetError() + ")";
    return false;
  }
  int rw_ = 0, rh = 0;
  bool ok = SurfaceToPixels(s, rw_, rh, out, error);
  SDL_FreeSurface(s);
  if (ok && (rw_ != w || rh != h)) {
    // The rasteriser keeps the aspect of the drawing; place what it made in the requested size.
    std::vector<Color32> fit(static_cast<size_t>(w) * static_cast<size_t>(h), Color32(0, 0, 0, 0));
    // Rows count from the bottom, so a 64 x 32 result in a 64 x 64 request fills rows 0 to 31 and
    // leaves the rest transparent. A result 8 rows too tall loses its 8 lowest rows.
    for (int y = 0; y < std::min(h, rh); ++y)
      for (int x = 0; x < std::min(w, rw_); ++x)
        fit[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
            out[static_cast<size_t>(y + std::max(0, rh - h)) * static_cast<size_t>(rw_) + static_cast<size_t>(x)];
    out = std::move(fit);
  }
  return ok;
}

void BleedAlpha(std::vector<Color32>& px, int w, int h, int passes) {
  std::vector<Color32> src;
  for (int p = 0; p < passes; ++p) {
    // Reading from a copy limits each pass to one texel of growth; reading px itself would smear
    // colours along the scan order.
    src = px;
    bool changed = false;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        Color32& d = px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        if (d.a != 0) continue;
        int r = 0, g = 0, b = 0, n = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const Color32& s = src[static_cast<size_t>(ny) * static_cast<size_t>(w) + static_cast<size_t>(nx)];
            // A transparent texel counts only once it has a colour, which is how the second pass
            // builds on the first. Transparent black is taken as having none.
            if (s.a == 0 && (s.r | s.g | s.b) == 0) continue;
            r += s.r;
            g += s.g;
            b += s.b;
            ++n;
          }
        if (n) {
          d = Color32(static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 0);
          changed = true;
        }
      }
    if (!changed) break;
  }
}

bool ReadFileBytes(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  f.seekg(0, std::ios::end);
  auto n = f.tellg();
  if (n < 0) return false;
  f.seekg(0, std::ios::beg);
  out.resize(static_cast<size_t>(n));
  if (n > 0) f.read(reinterpret_cast<char*>(out.data()), n);
  return static_cast<bool>(f) || f.eof();
}

std::string AssetRoot() {
  namespace fs = std::filesystem;
  if (Engine* e = Engine::CurrentOrNull())
    if (!e->options().assetsDir.empty()) return e->options().assetsDir;
  if (const char* env = std::getenv("LUDO_ASSETS"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // An executable at /opt/app/bin/game gives /opt/app/assets. Only this candidate is checked for
    // existence; the others are returned as they are.
    fs::path p = exe.parent_path().parent_path() / "assets";
    if (fs::is_directory(p, ec)) return p.string();
  }
  return "assets";
}

}  // namespace engine::render_detail
