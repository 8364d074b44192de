#pragma once
// Internal: the back end. Every frame is drawn by the engine's rasteriser (Raster.h) into an image
// in memory; a window shows that image through the renderer SDL gives it, a headless run keeps it.
// So the window and a headless run of one scene draw the same pixels, and a screenshot of either
// holds what a player sees.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Raster.h"
#include "engine/render/RenderSystem.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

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
    RasterTexture tex;        // what draws sample
    RasterImage image;        // a render target's picture
    uint64_t version = 0;     // of tex
    uint64_t lastUsed = 0;
    bool target = false;
  };
  const RasterTexture* TextureFor(const Texture* t);
  Entry* TargetEntry(RenderTexture& rt);
  void Evict();
  // Reads the window's presented picture (the streamed frame as its renderer draws it).
  bool ReadWindow(PixelBuffer& out);

  bool headless_ = true;
  bool ownsVideo_ = false;
  std::string name_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // windowed: shows the frame
  SDL_Texture* shown_ = nullptr;      // windowed: the frame, streamed each frame
  int shownW_ = 0, shownH_ = 0;
  RasterImage screen_;
  RasterImage world_;  // the world at a lower resolution
  Rasterizer raster_;
  PrescaleCache prescaled_;
  // A pass's draws, in order, drawn band by band on the threads.
  struct Batch {
    const RasterTexture* tex;
    const DrawList::ClipRect* clip;  // null: none
    size_t first, last;              // into order_
  };
  // Draws the whole pass (band < 0, on this thread) or one band of it, on `thread`.
  static void DrawBand(void* backend, int thread, int band);
  // Fills asked of the current target and not yet made: the next pass makes them band by band,
  // just before drawing there; anything else that reads or leaves the target makes them first.
  struct Fill {
    bool whole;
    DrawList::ClipRect rect;
    uint32_t rgba;
  };
  std::vector<Fill> fills_;
  void FlushFills();
  int bandRows_ = 64;  // rows of one band of a pass drawn on the threads
  std::unique_ptr<RasterThreads> threads_;
  std::vector<Rasterizer> stripes_;  // one for each thread
  std::vector<Batch> batches_;
  const DrawList* executing_ = nullptr;
  int width_ = 0, height_ = 0;
  uint64_t frame_ = 0;
  std::unordered_map<uint64_t, Entry> textures_;
  std::vector<uint32_t> order_;
};

}  // namespace render_detail
}  // namespace engine
