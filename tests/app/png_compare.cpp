// png_compare A.png B.png TOLERANCE: exit 0 when both pictures have one size and every pixel's
// colour channels differ by at most TOLERANCE; otherwise prints how they differ and exits 1
// (2 when a file cannot be read).
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
SDL_Surface* Load(const char* path) {
  SDL_Surface* raw = IMG_Load(path);
  if (!raw) {
    std::fprintf(stderr, "png_compare: cannot read %s: %s\n", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  return rgba;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_compare A.png B.png TOLERANCE\n");
    return 2;
  }
  const int tolerance = std::atoi(argv[3]);
  SDL_Surface* a = Load(argv[1]);
  SDL_Surface* b = Load(argv[2]);
  if (!a || !b) return 2;
  if (a->w != b->w || a->h != b->h) {
    std::printf("sizes differ: %dx%d and %dx%d\n", a->w, a->h, b->w, b->h);
    return 1;
  }
  long over = 0;
  int worst = 0, wx = 0, wy = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      const auto* p = static_cast<const unsigned char*>(a->pixels) + y * a->pitch + x * 4;
      const auto* q = static_cast<const unsigned char*>(b->pixels) + y * b->pitch + x * 4;
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(p[k] - q[k]));
      if (d > tolerance) ++over;
      if (d > worst) {
        worst = d;
        wx = x;
        wy = y;
      }
    }
  std::printf("%ldx%ld pixels, %ld differ by more than %d (largest difference %d at %d,%d)\n", static_cast<long>(a->w),
              static_cast<long>(a->h), over, tolerance, worst, wx, wy);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
  return over == 0 ? 0 : 1;
}
