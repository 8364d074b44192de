#pragma once
// Internal: the SDL back end (a window's renderer, or a software renderer on a surface).
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Surface;

namespace engine {
class Texture;
class RenderTexture;

namespace render_detail {

class Backend {
 public:
  static std::unique_ptr<Backend> Create(const RenderOptions& options, std::string* error);
  ~Backend();

  bool headless() const { return headless_; }
  std::string name() const { return name_; }
  SDL_Window* window() const { return window_; }
  // Output size in pixels (re-read each frame; the window may have been resized).
  void RefreshSize();
  int width() const { return width_; }
  int height() const { return height_; }

  void BeginFrame();
  void TargetScreen();
  void TargetRenderTexture(RenderTexture& rt);
  void ReadBack(RenderTexture& rt);
  // The world drawn at a lower resolution: a target of w x h, copied stretched to the screen.
  void TargetScaledWorld(int w, int h);
  void BlitScaledWorld();
  // Fills a rectangle (back-end pixels, y down; null = all) of the current target, alpha included.
  void Clear(const DrawList::ClipRect* r, const Color& c);
  void Execute(DrawList& list, RenderStats& stats);
  void EndFrame();
  bool ReadScreen(PixelBuffer& out);

 private:
  Backend() = default;
  struct Entry {
    SDL_Texture* tex = nullptr;
    uint64_t version = 0;
    int w = 0, h = 0;
    uint64_t lastUsed = 0;
    bool target = false;
  };
  SDL_Texture* TextureFor(const Texture* t);
  Entry* TargetEntry(RenderTexture& rt);
  void Evict();

  bool headless_ = true;
  bool ownsVideo_ = false;
  std::string name_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* screen_ = nullptr;  // windowed: the frame is drawn here, then shown
  int screenW_ = 0, screenH_ = 0;
  SDL_Texture* world_ = nullptr;
  int worldW_ = 0, worldH_ = 0;
  int width_ = 0, height_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, Entry> textures_;
  std::vector<uint32_t> order_;
  std::vector<int> batch_;
  std::vector<Color32> upload_;
};

}  // namespace render_detail
}  // namespace engine
