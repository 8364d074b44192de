#pragma once
// The render system: the window or the headless surface, and the frame.
//
// Init opens an SDL window (portrait, resizable, high-DPI aware) or, headless, an image in memory.
// Both draw through the engine's own rasteriser, on threads beside the main one when a pass is
// large; the window shows the finished image, so a headless run and a window draw the same
// pixels. Each frame (Phase::Render) it:
//   1. clears the screen with the background colour of the first camera drawing to it;
//   2. draws every enabled camera by depth (render-target cameras first): clear by its
//      clearFlags, its renderers in sorting order (see Renderer.h), then the PerCamera draw sources;
//   3. the Screen draw sources (UI canvases) in their order;
//   4. the immediate-mode overlay (Component::OnOverlay, Overlay::Label), last.
// Visibility callbacks run in the same phase, with or without a back end.
//
// A window shows every frame. A headless back end draws the screen picture only of the frames
// whose picture is asked for: the frame after RequestFrame, every frame when
// RenderOptions::drawEveryFrame is set, and, when ReadPixels or SaveScreenshot come after a frame
// that was not drawn, the scene as it stands at that call. Everything the game reads from drawing
// stays as when every frame is drawn: visibility callbacks, bounds, and cameras with a target
// texture, which draw and read back every frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class DrawContext;
class Object;

struct RenderOptions {
  bool headless = true;
  int width = 540;    // logical window size (portrait)
  int height = 960;
  std::string title = "Ludoverra";
  bool resizable = true;
  bool highDpi = true;
  bool vsync = true;
  bool drawEveryFrame = false;  // headless: draw the screen picture of every frame, asked for or not
};

enum class DrawSpace { Screen, PerCamera };
using DrawSourceId = uint64_t;

// Pixels read back from a frame or a target: bottom row first.
struct PixelBuffer {
  int width = 0, height = 0;
  std::vector<Color32> pixels;
  bool empty() const { return pixels.empty(); }
  Color32 At(int x, int y) const;  // (0, 0) bottom-left; transparent black outside
};

struct RenderStats {
  uint64_t frames = 0;     // screen pictures drawn
  int drawCalls = 0;       // back-end calls in the last frame that drew anything
  int renderersDrawn = 0;  // in that frame, over every camera
  int trianglesDrawn = 0;
};

class RenderSystem {
 public:
  // False (and an error in the log) when the back end cannot start.
  static bool Init(const RenderOptions& options = {});
  static void Shutdown();
  static bool isInitialized();
  static bool headless();
  static std::string backendName();  // "software" (the engine's rasteriser); "" before Init
  static void* nativeWindow();       // the SDL_Window, null headless

  // Draw sources: called each frame in (order, registration) order. With an owner the source is
  // dropped once the owner is destroyed.
  static DrawSourceId AddDrawSource(int order, std::function<void(DrawContext&)> fn,
                                    DrawSpace space = DrawSpace::Screen, const Object* owner = nullptr);
  static void RemoveDrawSource(DrawSourceId id);

  // Draws a frame now, screen picture included (the Render phase does this every frame).
  static void RenderFrame();
  // The next Render phase draws the screen picture (headless; a window draws every frame).
  static void RequestFrame();
  // The last frame's picture (drawn now when its frame skipped it).
  static PixelBuffer ReadPixels();
  static bool SaveScreenshot(const std::string& path);  // PNG; false (logged) on failure
  static RenderStats stats();

  // Render pipeline settings: the world is drawn at renderScale of the screen's resolution
  // (0.25..1; the UI stays sharp) and scaled up; multisampling is kept as a setting only (the
  // 2D back ends have none).
  static void SetRenderScale(float scale);
  static float renderScale();
  static void SetMsaaSamples(int samples);  // 1, 2, 4 or 8
  static int msaaSamples();
};

// Immediate-mode overlay, valid inside Component::OnOverlay (calls elsewhere are ignored).
// Rectangles are GUI coordinates: pixels from the screen's top-left corner, y down.
struct Overlay {
  static void Label(const Rect& rect, std::string_view text, float sizePx, const Color& color, bool bold = false);
};

}  // namespace engine
