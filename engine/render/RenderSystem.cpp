/*
 * A static front to the engine's RenderWorld, which holds the back end, the settings, the draw
 * sources and the statistics; nothing is stored here. Queries go through FindWorld and fall back
 * to a default when there is no world or no back end, so they can be asked before Init. Init
 * creates the back end that drawing and reading pixels need. SaveScreenshot builds on ReadPixels,
 * which may itself draw the picture first.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Backend.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Sprite.h"

namespace engine {

using render_detail::World;

// The bounds test comes first because the index is only valid inside: in a 540 wide buffer, (3, 2)
// is element 2 * 540 + 3 = 1083.
Color32 PixelBuffer::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.empty()) return Color32(0, 0, 0, 0);
  return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
}

bool RenderSystem::Init(const RenderOptions& options) {
  auto& w = World();
  // A second Init keeps the running back end and ignores the new options, yet returns true.
  if (w.backend) {
    LogWarning("RenderSystem.Init: already initialised");
    return true;
  }
  std::string error;
  w.backend = render_detail::Backend::Create(options, &error);
  if (!w.backend) {
    LogError("RenderSystem.Init: " + error);
    return false;
  }
  w.drawEveryFrame = options.drawEveryFrame;
  // Clears what an earlier back end may have left, so no old request or stale mark reaches the new
  // one.
  w.frameRequested = false;
  w.pictureStale = false;
  Screen::SetSize(w.backend->width(), w.backend->height());
  if (!options.headless) {
    float ddpi = 0;
    int winW = 0, winH = 0;
    SDL_GetWindowSize(w.backend->window(), &winW, &winH);
    // Scales the display's DPI from window units to back-end pixels: 96 DPI with a 540 wide window
    // and 1080 pixels gives 192. The test on winW guards the division.
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 && winW > 0)
      Screen::SetDpi(ddpi * static_cast<float>(w.backend->width()) / static_cast<float>(winW));
  }
  // RenderWorld::Frame repeats this formula after a resize, so the two must change together; a
  // height of 960 gives 0.48.
  Sprite::SetRasterDensity(static_cast<float>(w.backend->height()) / 20.0f / 100.0f);
  return true;
}

void RenderSystem::Shutdown() {
  // Only the back end goes: draw sources and settings stay in the world and apply again after
  // another Init.
  if (auto* w = render_detail::FindWorld()) w->backend.reset();
}

bool RenderSystem::isInitialized() {
  auto* w = render_detail::FindWorld();
  return w && w->backend;
}

bool RenderSystem::headless() {
  auto* w = render_detail::FindWorld();
  return !w || !w->backend || w->backend->headless();
}

std::string RenderSystem::backendName() {
  auto* w = render_detail::FindWorld();
  return w && w->backend ? w->backend->name() : std::string();
}

void* RenderSystem::nativeWindow() {
  auto* w = render_detail::FindWorld();
  return w && w->backend ? static_cast<void*>(w->backend->window()) : nullptr;
}

DrawSourceId RenderSystem::AddDrawSource(int order, std::function<void(DrawContext&)> fn, DrawSpace space,
                                         const Object* owner) {
  auto& w = World();
  render_detail::DrawSource s;
  const DrawSourceId id = w.nextSourceId++;
  s.id = id;
  s.order = order;
  s.space = space;
  s.fn = std::move(fn);
  // The owner is kept by id, not by pointer, so RunSources can find out that it is gone without
  // touching a destroyed object.
  if (owner) {
    s.owner = owner->id();
    s.hasOwner = true;
  }
  // upper_bound lands after equal orders, which keeps registration order among them: a new 10 put
  // into 0, 10, 20 goes between 10 and 20.
  auto it = std::upper_bound(w.sources.begin(), w.sources.end(), s,
                             [](const render_detail::DrawSource& a, const render_detail::DrawSource& b) {
                               return a.order < b.order;
                             });
  w.sources.insert(it, std::move(s));
  return id;
}

void RenderSystem::RemoveDrawSource(DrawSourceId id) {
  // Only marks the source, because RunSources may be stepping through the vector at this moment;
  // it erases marked ones after its loop.
  if (auto* w = render_detail::FindWorld())
    for (auto& s : w->sources)
      if (s.id == id) s.removed = true;
}

void RenderSystem::RenderFrame() {
  auto& w = World();
  w.frameRequested = true;
  w.Frame();
}

void RenderSystem::RequestFrame() { World().frameRequested = true; }

PixelBuffer RenderSystem::ReadPixels() {
  PixelBuffer out;
  auto* w = render_detail::FindWorld();
  if (w && w->backend) {
    // Draws the skipped picture without redrawing the cameras that have a target texture.
    // DrawFrame clears pictureStale, so a second read does not draw again.
    if (w->pictureStale) w->DrawFrame(render_detail::RenderWorld::Pass::ScreenOnly);
    w->backend->ReadScreen(out);
  }
  return out;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
  PixelBuffer px = ReadPixels();
  if (px.empty()) {
    LogError("SaveScreenshot: no frame to save (the render system is not initialised)");
    return false;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, px.width, px.height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    LogError(std::string("SaveScreenshot: ") + SDL_GetError());
    return false;
  }
  SDL_LockSurface(s);
  for (int y = 0; y < px.height; ++y) {
    // Rows are stepped by pitch, not by width * 4, because a surface may pad its rows.
    auto* row = static_cast<unsigned char*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
    for (int x = 0; x < px.width; ++x) {
      // The buffer starts at the bottom row and the surface at the top: at height 960, surface row
      // 0 takes buffer row 959.
      Color32 c = px.At(x, px.height - 1 - y);
      row[x * 4 + 0] = c.r;
      row[x * 4 + 1] = c.g;
      row[x * 4 + 2] = c.b;
      // The image is written opaque, whatever alpha the frame holds.
      row[x * 4 + 3] = 255;
    }
  }
  SDL_UnlockSurface(s);
  bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) LogError("SaveScreenshot: cannot write " + path + " (" + IMG_GetError() + ")");
  SDL_FreeSurface(s);
  return ok;
}

RenderStats RenderSystem::stats() {
  auto* w = render_detail::FindWorld();
  return w ? w->stats : RenderStats{};
}

void RenderSystem::SetRenderScale(float scale) { World().renderScale = std::clamp(scale, 0.25f, 1.0f); }
float RenderSystem::renderScale() {
  auto* w = render_detail::FindWorld();
  return w ? w->renderScale : 1.0f;
}
void RenderSystem::SetMsaaSamples(int samples) {
  // Rounds down to a supported count: 6 becomes 4, 3 becomes 2, and 0 or less becomes 1.
  int s = samples >= 8 ? 8 : samples >= 4 ? 4 : samples >= 2 ? 2 : 1;
  World().msaaSamples = s;
}
int RenderSystem::msaaSamples() {
  auto* w = render_detail::FindWorld();
  return w ? w->msaaSamples : 1;
}

void Overlay::Label(const Rect& rect, std::string_view text, float sizePx, const Color& color, bool bold) {
  auto* w = render_detail::FindWorld();
  // Written as a negation so that a NaN size is refused too.
  if (!w || !w->inOverlay || text.empty() || !(sizePx > 0)) return;
  // The text is copied because drawing waits until every OnOverlay call has returned, when the
  // caller's view may no longer be valid.
  w->overlayLabels.push_back({rect, std::string(text), sizePx, color, bold});
}

}  // namespace engine
