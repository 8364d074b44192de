/*
 * Draws each frame on the CPU into screen_ and, when there is a window, streams that image to it
 * through SDL. BeginFrame sizes and targets the screen, Clear queues fills, Execute sorts and
 * batches a draw list and draws it on this thread or in bands on several, and EndFrame presents.
 * Queued fills belong to the current target, so a change of target flushes them first. textures_
 * keeps copies by texture id, refreshed when a content version changes. Images here have their top
 * row first while PixelBuffer and RenderTexture pixels start at the bottom, hence the flipped
 * copies.
 */
#include "engine/render/Backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine::render_detail {

static_assert(sizeof(Color32) == 4, "Color32 must be four bytes, r first, as the rasteriser reads them");

namespace {
const uint32_t* Words(const std::vector<Color32>& px) { return reinterpret_cast<const uint32_t*>(px.data()); }

// Puts r in the lowest byte, so r 255, g 128, b 0, a 255 gives 0xff0080ff. On a little-endian
// machine these are the bytes of a Color32 in memory, as Words passes them.
uint32_t Packed(const Color32& c) {
  return uint32_t(c.r) | (uint32_t(c.g) << 8) | (uint32_t(c.b) << 16) | (uint32_t(c.a) << 24);
}

// Copies an image (top row first) into a buffer read bottom row first.
void CopyFlipped(const RasterImage& img, std::vector<Color32>& out) {
  out.resize(img.px.size());
  const size_t row = static_cast<size_t>(img.w);
  for (int y = 0; y < img.h; ++y)
    std::memcpy(static_cast<void*>(&out[static_cast<size_t>(img.h - 1 - y) * row]), &img.px[static_cast<size_t>(y) * row], row * 4);
}
}  // namespace

// A failure returns null, with the reason in error when it is given; destroying b then closes
// whatever was opened before the failure.
std::unique_ptr<Backend> Backend::Create(const RenderOptions& o, std::string* error) {
  auto b = std::unique_ptr<Backend>(new Backend());
  b->headless_ = o.headless;
  b->name_ = "software";
  int w = std::max(1, o.width), h = std::max(1, o.height);
  if (o.headless) {
    b->screen_.Resize(w, h);
  } else {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
      }
      b->ownsVideo_ = true;
    }
    Uint32 flags = SDL_WINDOW_SHOWN | (o.resizable ? SDL_WINDOW_RESIZABLE : 0) | (o.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0);
    b->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!b->window_) {
      if (error) *error = std::string("cannot open the window: ") + SDL_GetError();
      return nullptr;
    }
    // The renderer only shows the finished frame: one streamed texture copied to the window.
    Uint32 rflags = SDL_RENDERER_ACCELERATED | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, rflags);
    if (!b->renderer_) {
      LogWarning(std::string("No accelerated renderer for the window (") + SDL_GetError() + "); SDL's software one shows the frames");
      b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!b->renderer_) {
      if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
      return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(b->renderer_, &info) == 0) LogPlain(std::string("Frames are shown through SDL's ") + info.name + " renderer");
  }
  b->RefreshSize();
  b->screen_.Resize(b->width_, b->height_);
  // This capacity is also the limit at which Clear flushes, so fills_ does not have to grow later.
  b->fills_.reserve(8);
  b->raster_.SetCache(&b->prescaled_);
  return b;
}

Backend::~Backend() {
  // Users go before what they use: the worker threads before the data they draw from, then the
  // texture, its renderer, the window and last SDL video.
  threads_.reset();
  textures_.clear();
  if (shown_) SDL_DestroyTexture(shown_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Backend::RefreshSize() {
  int w = screen_.w, h = screen_.h;
  if (!headless_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

void Backend::BeginFrame() {
  ++frame_;
  prescaled_.NextFrame();
  // An entry goes once unused for more than 600 frames; with a check each 120 frames, that is 601
  // to 720 frames after its last use. It happens here, between passes, because batches_ points
  // into textures_ while a pass runs.
  if (frame_ % 120 == 0) Evict();
  RefreshSize();
  if (screen_.w != width_ || screen_.h != height_) screen_.Resize(width_, height_);
  TargetScreen();
}

// A queued fill does not record its target, so the flush has to come before SetTarget.
void Backend::TargetScreen() {
  FlushFills();
  raster_.SetTarget(&screen_);
}

void Backend::FlushFills() {
  for (const Fill& f : fills_) raster_.Fill(f.whole ? nullptr : &f.rect, f.rgba);
  fills_.clear();
}

Backend::Entry* Backend::TargetEntry(RenderTexture& rt) {
  FlushFills();
  Entry& e = textures_[rt.textureId()];
  const bool created = !e.target || e.image.w != rt.width() || e.image.h != rt.height();
  if (created) {
    e.target = true;
    e.image.Resize(rt.width(), rt.height());
  }
  e.lastUsed = frame_;
  if (created || rt.backendDirty()) {  // the CPU copy holds the picture
    const auto& px = rt.pixels();
    const size_t row = static_cast<size_t>(rt.width());
    for (int y = 0; y < rt.height(); ++y)
      std::memcpy(&e.image.px[static_cast<size_t>(y) * row], &px[static_cast<size_t>(rt.height() - 1 - y) * row], row * 4);
    rt.MarkBackendSynced();
    // tex may still hold the old picture; forgetting its version makes TextureFor upload again
    // when rt's content version is not 0.
    e.version = 0;
  }
  return &e;
}

void Backend::TargetRenderTexture(RenderTexture& rt) { raster_.SetTarget(&TargetEntry(rt)->image); }

void Backend::ReadBack(RenderTexture& rt) {
  Entry& e = *TargetEntry(rt);
  CopyFlipped(e.image, rt.backendPixels());
  rt.MarkRendered();
  rt.MarkBackendSynced();
}

void Backend::TargetScaledWorld(int w, int h) {
  FlushFills();
  if (world_.w != w || world_.h != h) world_.Resize(w, h);
  raster_.SetTarget(&world_);
}

// TargetScreen flushes first, so fills still queued for world_ are in it before Stretch reads it.
void Backend::BlitScaledWorld() {
  TargetScreen();
  raster_.Stretch(world_);
}

void Backend::Clear(const DrawList::ClipRect* r, const Color& c) {
  const RasterImage* t = raster_.target();
  if (!t) return;
  // A fill of the whole target makes the ones before it moot.
  const bool whole = !r || (r->x <= 0 && r->y <= 0 && r->x + r->w >= t->w && r->y + r->h >= t->h);
  // A rectangle that covers the target counts as whole too: on a 100 x 50 target, x -5 with w 110
  // reaches 105, which is enough when y is 0 and h is 50.
  if (whole) fills_.clear();
  if (fills_.size() == fills_.capacity()) FlushFills();
  fills_.push_back(Fill{whole, r ? *r : DrawList::ClipRect{}, Packed(Color32(c))});
}

const RasterTexture* Backend::TextureFor(const Texture* t) {
  if (!t) return nullptr;
  if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
    // TargetEntry also makes the queued fills, on the current target, which it leaves in place.
    // The const_cast is there because it marks rt as synced.
    Entry& e = *TargetEntry(const_cast<RenderTexture&>(*rt));
    if (e.version != rt->contentVersion() || e.tex.px.empty()) {
      e.tex.Upload(e.image.px.data(), e.image.w, e.image.h, false);
      e.version = rt->contentVersion();
    }
    e.tex.point = rt->filterMode == FilterMode::Point;
    return &e.tex;
  }
  Entry& e = textures_[t->textureId()];
  e.lastUsed = frame_;
  if (e.tex.px.empty() || e.version != t->contentVersion() || e.tex.w != t->width() || e.tex.h != t->height()) {
    // Upload would need more pixels than a short array holds; the null result tells Execute to
    // leave the batch out.
    if (t->pixels().size() < static_cast<size_t>(t->width()) * static_cast<size_t>(t->height())) {
      LogError("Texture \"" + t->name + "\": its pixels do not fill it");
      return nullptr;
    }
    e.tex.Upload(Words(t->pixels()), t->width(), t->height(), true);
    e.version = t->contentVersion();
  }
  e.tex.point = t->filterMode == FilterMode::Point;
  return &e.tex;
}

void Backend::Execute(DrawList& list, RenderStats& stats) {
  const size_t n = list.cmds.size();
  if (n == 0) return;
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
  bool sorted = true;
  for (size_t i = 1; i < n && sorted; ++i) sorted = list.cmds[i - 1].sortKey <= list.cmds[i].sortKey;
  // Keys 3, 1, 3, 2 give order_ 1, 3, 0, 2: the strict comparison keeps equal keys in list order.
  // Only the indexes move, the commands stay where they are.
  if (!sorted) {
    // A stable insertion by key: the list is mostly in order, and std::stable_sort would
    // allocate a buffer every frame.
    for (size_t i = 1; i < n; ++i)
      for (size_t j = i; j > 0 && list.cmds[order_[j]].sortKey < list.cmds[order_[j - 1]].sortKey; --j)
        std::swap(order_[j], order_[j - 1]);
  }
  batches_.clear();
  int triangles = 0;
  size_t i = 0;
  while (i < n) {
    const DrawList::Cmd& first = list.cmds[order_[i]];
    size_t j = i;
    while (j < n) {
      const DrawList::Cmd& c = list.cmds[order_[j]];
      if (c.texture != first.texture || c.clipped != first.clipped || (c.clipped && !(c.clip == first.clip))) break;
      triangles += static_cast<int>(c.indexCount / 3);
      ++j;
    }
    const RasterTexture* tex = TextureFor(first.texture);
    // A command without a texture is drawn with a null tex, while one whose texture failed is
    // dropped, though its triangles still count. The clip points into list, which must stay
    // unchanged until the pass ends.
    if (!first.texture || tex) batches_.push_back(Batch{tex, first.clipped ? &first.clip : nullptr, i, j});
    i = j;
  }
  stats.drawCalls += static_cast<int>(batches_.size());
  stats.trianglesDrawn += triangles;
  executing_ = &list;
  // A small pass is drawn on this thread; a larger one band by band on all of them, each band
  // (about 128 KB of the target) filled and drawn on while it stays in the core's cache.
  constexpr int kThreadedFrom = 48;
  const RasterImage* target = raster_.target();
  if (!target) {
    executing_ = nullptr;
    fills_.clear();
    return;
  }
  if (triangles < kThreadedFrom) {
    FlushFills();
    DrawBand(this, 0, -1);
  } else {
    if (!threads_) {
      threads_ = std::make_unique<RasterThreads>(RasterThreads::DefaultCount());
      // Each thread needs a Rasterizer of its own, because DrawBand sets a target and clips on it.
      // Bands share no rows, so the threads can write to one image without locks.
      stripes_.resize(static_cast<size_t>(threads_->count()));
      for (Rasterizer& r : stripes_) r.SetCache(&prescaled_);
    }
    // Bands of about 128 KB; fewer, taller ones when every band would go through many
    // triangles that mostly lie outside it.
    const int count = threads_->count();
    // For 1000 triangles on a 1920 x 1080 target with 8 threads, 30000 / 1000 asks for 30 bands,
    // within the limits 8 and 67. That is 36 rows each, which tall rounds up to 48; the 128 KB
    // rule gives 32, so bandRows_ is 48 and Run gets 23 bands. The inner max keeps the upper limit
    // from falling below count, which clamp requires.
    const int bands = std::clamp(30000 / std::max(1, triangles), count, std::max(count, target->h / 16));
    const int tall = ((target->h + bands - 1) / bands + 15) / 16 * 16;
    bandRows_ = std::max(tall, std::clamp((32768 / std::max(1, target->w) + 15) / 16 * 16, 16, 256));
    threads_->Run(&Backend::DrawBand, this, (target->h + bandRows_ - 1) / bandRows_);
    // The bands read fills_ to draw their own share of each fill, so it is emptied only after Run.
    fills_.clear();
  }
  executing_ = nullptr;
}

void Backend::DrawBand(void* self, int thread, int band) {
  auto& b = *static_cast<Backend*>(self);
  const DrawList& list = *b.executing_;
  auto draw = [&](Rasterizer& r, const DrawList::ClipRect* band) {
    for (const Batch& batch : b.batches_) {
      if (band) {
        // Rows 48 to 96 and a clip at y 40, 20 high, leave y 48, 12 high. Without an overlap a
        // side becomes 0 and the batch is skipped.
        DrawList::ClipRect c = *band;
        if (batch.clip) {
          const int x0 = std::max(c.x, batch.clip->x), y0 = std::max(c.y, batch.clip->y);
          const int x1 = std::min(c.x + c.w, batch.clip->x + batch.clip->w);
          const int y1 = std::min(c.y + c.h, batch.clip->y + batch.clip->h);
          c = DrawList::ClipRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
        if (c.w <= 0 || c.h <= 0) continue;
        r.SetClip(&c);
      } else {
        r.SetClip(batch.clip);
      }
      for (size_t k = batch.first; k < batch.last; ++k) {
        const DrawList::Cmd& c = list.cmds[b.order_[k]];
        r.DrawTriangles(list.vertices.data(), list.indices.data() + c.firstIndex, static_cast<int>(c.indexCount), batch.tex);
      }
    }
    r.SetClip(nullptr);
  };
  if (band < 0) {
    draw(b.raster_, nullptr);
    return;
  }
  Rasterizer& r = b.stripes_[static_cast<size_t>(thread)];
  RasterImage* target = b.raster_.target();
  r.SetTarget(target);
  const int y = band * b.bandRows_;
  // The last band may be shorter: with 48 rows a band, band 22 of a 1080-row target starts at 1056
  // and has 24.
  const DrawList::ClipRect rows{0, y, target->w, std::min(b.bandRows_, target->h - y)};
  for (const Fill& f : b.fills_) {
    if (f.whole) {
      r.Fill(&rows, f.rgba);
      continue;
    }
    const int y0 = std::max(f.rect.y, rows.y), y1 = std::min(f.rect.y + f.rect.h, rows.y + rows.h);
    if (y1 > y0) {
      const DrawList::ClipRect part{f.rect.x, y0, f.rect.w, y1 - y0};
      r.Fill(&part, f.rgba);
    }
  }
  draw(r, &rows);
}

void Backend::Evict() {
  // Copies unused for a while (gone assets, old densities) are released.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > 600) it = textures_.erase(it);
    else ++it;
  }
}

void Backend::EndFrame() {
  FlushFills();
  if (headless_) return;
  if (!shown_ || shownW_ != screen_.w || shownH_ != screen_.h) {
    if (shown_) SDL_DestroyTexture(shown_);
    shown_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, screen_.w, screen_.h);
    shownW_ = screen_.w;
    shownH_ = screen_.h;
    if (!shown_) {
      LogError(std::string("Showing the frame: ") + SDL_GetError());
      return;
    }
    // The frame replaces what the window held; blended, its alpha would let the old content show
    // through.
    SDL_SetTextureBlendMode(shown_, SDL_BLENDMODE_NONE);
  }
  SDL_UpdateTexture(shown_, nullptr, screen_.px.data(), screen_.w * 4);
  SDL_RenderCopy(renderer_, shown_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

bool Backend::ReadWindow(PixelBuffer& out) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return false;
  // The back buffer is undefined after a present: the last frame is copied to it again.
  SDL_RenderCopy(renderer_, shown_, nullptr, nullptr);
  std::vector<uint32_t> rows(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), w * 4) != 0) {
    LogError(std::string("Reading the window: ") + SDL_GetError());
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(rows.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<void*>(&out.pixels[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)]), &rows[static_cast<size_t>(y) * static_cast<size_t>(w)],
                static_cast<size_t>(w) * 4);
  return true;
}

bool Backend::ReadScreen(PixelBuffer& out) {
  // Fills queued for another target do not touch screen_ and can wait.
  if (raster_.target() == &screen_) FlushFills();
  // A window gives the last presented frame, not what was drawn since. Before the first present
  // shown_ is null and screen_ is copied instead.
  if (!headless_ && shown_) return ReadWindow(out);
  out.width = screen_.w;
  out.height = screen_.h;
  CopyFlipped(screen_, out.pixels);
  return true;
}

}  // namespace engine::render_detail
