#include "engine/render/Backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/Texture.h"

namespace engine::render_detail {

static_assert(sizeof(DrawList::Vertex) == sizeof(SDL_Vertex), "DrawList::Vertex must match SDL_Vertex");

std::unique_ptr<Backend> Backend::Create(const RenderOptions& o, std::string* error) {
  auto b = std::unique_ptr<Backend>(new Backend());
  b->headless_ = o.headless;
  int w = std::max(1, o.width), h = std::max(1, o.height);
  if (o.headless) {
    b->surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (b->surface_) b->renderer_ = SDL_CreateSoftwareRenderer(b->surface_);
    if (!b->renderer_) {
      if (error) *error = std::string("cannot create the software renderer: ") + SDL_GetError();
      return nullptr;
    }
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
    Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    b->renderer_ = SDL_CreateRenderer(b->window_, -1, rflags);
    if (!b->renderer_) b->renderer_ = SDL_CreateRenderer(b->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!b->renderer_) {
      if (error) *error = std::string("cannot create a renderer: ") + SDL_GetError();
      return nullptr;
    }
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(b->renderer_, &info) == 0) b->name_ = info.name;
  SDL_SetRenderDrawBlendMode(b->renderer_, SDL_BLENDMODE_BLEND);
  b->RefreshSize();
  return b;
}

Backend::~Backend() {
  for (auto& [id, e] : textures_)
    if (e.tex) SDL_DestroyTexture(e.tex);
  textures_.clear();
  if (world_) SDL_DestroyTexture(world_);
  if (screen_) SDL_DestroyTexture(screen_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Backend::RefreshSize() {
  int w = 0, h = 0;
  if (headless_) {
    w = surface_->w;
    h = surface_->h;
  } else {
    SDL_GetRendererOutputSize(renderer_, &w, &h);
  }
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

void Backend::BeginFrame() {
  ++frame_;
  if (frame_ % 120 == 0) Evict();
  RefreshSize();
  if (!headless_ && (!screen_ || screenW_ != width_ || screenH_ != height_)) {
    if (screen_) SDL_DestroyTexture(screen_);
    screen_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width_, height_);
    screenW_ = width_;
    screenH_ = height_;
  }
  TargetScreen();
}

void Backend::TargetScreen() {
  SDL_SetRenderTarget(renderer_, headless_ ? nullptr : screen_);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

Backend::Entry* Backend::TargetEntry(RenderTexture& rt) {
  Entry& e = textures_[rt.textureId()];
  bool created = false;
  if (!e.tex || !e.target || e.w != rt.width() || e.h != rt.height()) {
    created = true;
    if (e.tex) SDL_DestroyTexture(e.tex);
    e.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, rt.width(), rt.height());
    e.target = true;
    e.w = rt.width();
    e.h = rt.height();
    if (!e.tex) {
      LogError(std::string("Render target: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
  }
  e.lastUsed = frame_;
  if (created || rt.backendDirty()) {  // the CPU copy holds the picture
    const auto& px = rt.pixels();
    upload_.resize(px.size());
    for (int y = 0; y < rt.height(); ++y)
      std::memcpy(&upload_[static_cast<size_t>(y) * static_cast<size_t>(rt.width())],
                  &px[static_cast<size_t>(rt.height() - 1 - y) * static_cast<size_t>(rt.width())],
                  static_cast<size_t>(rt.width()) * 4);
    SDL_UpdateTexture(e.tex, nullptr, upload_.data(), rt.width() * 4);
    rt.MarkBackendSynced();
  }
  e.version = rt.contentVersion();
  return &e;
}

void Backend::TargetRenderTexture(RenderTexture& rt) {
  Entry* e = TargetEntry(rt);
  SDL_SetRenderTarget(renderer_, e ? e->tex : nullptr);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Backend::ReadBack(RenderTexture& rt) {
  int w = rt.width(), h = rt.height();
  upload_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, upload_.data(), w * 4) != 0) {
    LogError(std::string("Render target read-back: ") + SDL_GetError());
    return;
  }
  auto& px = rt.backendPixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)], &upload_[static_cast<size_t>(y) * static_cast<size_t>(w)],
                static_cast<size_t>(w) * 4);
  rt.MarkRendered();
  rt.MarkBackendSynced();
  textures_[rt.textureId()].version = rt.contentVersion();
}

void Backend::TargetScaledWorld(int w, int h) {
  if (!world_ || worldW_ != w || worldH_ != h) {
    if (world_) SDL_DestroyTexture(world_);
    world_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_SetTextureScaleMode(world_, SDL_ScaleModeLinear);
    worldW_ = w;
    worldH_ = h;
  }
  SDL_SetRenderTarget(renderer_, world_);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Backend::BlitScaledWorld() {
  TargetScreen();
  if (!world_) return;
  SDL_SetTextureBlendMode(world_, SDL_BLENDMODE_NONE);
  SDL_RenderCopy(renderer_, world_, nullptr, nullptr);
}

void Backend::Clear(const DrawList::ClipRect* r, const Color& c) {
  Color32 c32(c);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, c32.r, c32.g, c32.b, c32.a);
  if (r) {
    SDL_Rect rect{r->x, r->y, r->w, r->h};
    SDL_RenderFillRect(renderer_, &rect);
  } else {
    SDL_RenderFillRect(renderer_, nullptr);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* Backend::TextureFor(const Texture* t) {
  if (!t) return nullptr;
  if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
    Entry* e = TargetEntry(const_cast<RenderTexture&>(*rt));
    return e ? e->tex : nullptr;
  }
  Entry& e = textures_[t->textureId()];
  e.lastUsed = frame_;
  if (e.tex && e.version == t->contentVersion() && e.w == t->width() && e.h == t->height()) return e.tex;
  if (!e.tex || e.w != t->width() || e.h != t->height()) {
    if (e.tex) SDL_DestroyTexture(e.tex);
    e.tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t->width(), t->height());
    e.w = t->width();
    e.h = t->height();
    if (!e.tex) {
      LogError("Texture \"" + t->name + "\": " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureScaleMode(e.tex, t->filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  const auto& px = t->pixels();
  int w = t->width(), h = t->height();
  upload_.resize(px.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(&upload_[static_cast<size_t>(y) * static_cast<size_t>(w)], &px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)],
                static_cast<size_t>(w) * 4);
  SDL_UpdateTexture(e.tex, nullptr, upload_.data(), w * 4);
  e.version = t->contentVersion();
  return e.tex;
}

namespace {
// An axis-aligned quad of uniform colour (two triangles as DrawContext makes them: 0 1 2, 0 2 3),
// drawn by the software renderer far faster as a copy than as triangles.
bool AsRect(const DrawList::Vertex* v, const int* ix, SDL_FRect& dst, float uv[4], bool& flipX, bool& flipY) {
  if (ix[0] != ix[3] || ix[2] != ix[4]) return false;
  const DrawList::Vertex &a = v[ix[0]], &b = v[ix[1]], &c = v[ix[2]], &d = v[ix[5]];
  auto same = [](float p, float q) { return std::fabs(p - q) < 1e-3f; };
  if (!same(a.x, b.x) || !same(c.x, d.x) || !same(b.y, c.y) || !same(a.y, d.y)) return false;
  if (!same(a.u, b.u) || !same(c.u, d.u) || !same(b.v, c.v) || !same(a.v, d.v)) return false;
  auto col = [](const DrawList::Vertex& p) { return (uint32_t(p.r) << 24) | (uint32_t(p.g) << 16) | (uint32_t(p.b) << 8) | p.a; };
  if (col(a) != col(b) || col(a) != col(c) || col(a) != col(d)) return false;
  // Whole pixels, as the triangle rasteriser covers them (pixel centres inside the quad).
  float x0 = std::round(std::min(a.x, c.x)), x1 = std::round(std::max(a.x, c.x));
  float y0 = std::round(std::min(a.y, b.y)), y1 = std::round(std::max(a.y, b.y));
  if (x1 - x0 < 1 || y1 - y0 < 1) return false;
  dst = SDL_FRect{x0, y0, x1 - x0, y1 - y0};
  // u grows with x unless mirrored; v grows downwards unless mirrored.
  flipX = (c.x > a.x) != (c.u > a.u);
  flipY = (a.y > b.y) != (a.v > b.v);
  uv[0] = std::min(a.u, c.u);
  uv[1] = std::min(a.v, b.v);
  uv[2] = std::max(a.u, c.u);
  uv[3] = std::max(a.v, b.v);
  return true;
}
}  // namespace

void Backend::Execute(DrawList& list, RenderStats& stats) {
  const size_t n = list.cmds.size();
  if (n == 0) return;
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = static_cast<uint32_t>(i);
  bool sorted = true;
  for (size_t i = 1; i < n && sorted; ++i) sorted = list.cmds[i - 1].sortKey <= list.cmds[i].sortKey;
  if (!sorted)
    std::stable_sort(order_.begin(), order_.end(),
                     [&](uint32_t a, uint32_t b) { return list.cmds[a].sortKey < list.cmds[b].sortKey; });
  const auto* verts = reinterpret_cast<const SDL_Vertex*>(list.vertices.data());
  const int nv = static_cast<int>(list.vertices.size());
  const bool software = name_ == "software";
  size_t i = 0;
  auto flush = [&](SDL_Texture* tex) {
    if (batch_.empty()) return;
    SDL_RenderGeometry(renderer_, tex, verts, nv, batch_.data(), static_cast<int>(batch_.size()));
    ++stats.drawCalls;
    stats.trianglesDrawn += static_cast<int>(batch_.size() / 3);
    batch_.clear();
  };
  while (i < n) {
    const DrawList::Cmd& first = list.cmds[order_[i]];
    size_t j = i;
    while (j < n) {
      const DrawList::Cmd& c = list.cmds[order_[j]];
      if (c.texture != first.texture || c.clipped != first.clipped || (c.clipped && !(c.clip == first.clip))) break;
      ++j;
    }
    if (first.clipped) {
      SDL_Rect r{first.clip.x, first.clip.y, first.clip.w, first.clip.h};
      SDL_RenderSetClipRect(renderer_, &r);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    SDL_Texture* tex = TextureFor(first.texture);
    if (first.texture && !tex) {
      i = j;
      continue;
    }
    batch_.clear();
    for (size_t k = i; k < j; ++k) {
      const DrawList::Cmd& c = list.cmds[order_[k]];
      const int* ix = list.indices.data() + c.firstIndex;
      uint32_t t = 0;
      while (t < c.indexCount) {
        SDL_FRect dst;
        float uv[4];
        bool fx = false, fy = false;
        if (software && t + 6 <= c.indexCount && AsRect(list.vertices.data(), ix + t, dst, uv, fx, fy)) {
          flush(tex);
          const DrawList::Vertex& v = list.vertices[static_cast<size_t>(ix[t])];
          if (tex) {
            int tw = 0, th = 0;
            SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
            SDL_Rect src{static_cast<int>(std::lround(uv[0] * tw)), static_cast<int>(std::lround(uv[1] * th)), 0, 0};
            src.w = std::max(1, static_cast<int>(std::lround(uv[2] * tw)) - src.x);
            src.h = std::max(1, static_cast<int>(std::lround(uv[3] * th)) - src.y);
            SDL_SetTextureColorMod(tex, v.r, v.g, v.b);
            SDL_SetTextureAlphaMod(tex, v.a);
            int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
            if (flip) SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
            else SDL_RenderCopyF(renderer_, tex, &src, &dst);
            SDL_SetTextureColorMod(tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(tex, 255);
          } else {
            SDL_SetRenderDrawColor(renderer_, v.r, v.g, v.b, v.a);
            SDL_RenderFillRectF(renderer_, &dst);
          }
          ++stats.drawCalls;
          stats.trianglesDrawn += 2;
          t += 6;
          continue;
        }
        batch_.insert(batch_.end(), ix + t, ix + std::min<uint32_t>(t + 3, c.indexCount));
        t += 3;
      }
    }
    flush(tex);
    i = j;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Backend::Evict() {
  // Textures unused for a while (gone assets, old densities) are released.
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      if (it->second.tex) SDL_DestroyTexture(it->second.tex);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
}

void Backend::EndFrame() {
  if (!headless_) {
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetTextureBlendMode(screen_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, screen_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
  }
}

bool Backend::ReadScreen(PixelBuffer& out) {
  TargetScreen();
  int w = width_, h = height_;
  if (!headless_ && screen_) {
    w = screenW_;
    h = screenH_;
  }
  upload_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, upload_.data(), w * 4) != 0) {
    LogError(std::string("Reading the frame: ") + SDL_GetError());
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(upload_.size());
  for (int y = 0; y < h; ++y)
    std::memcpy(&out.pixels[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w)], &upload_[static_cast<size_t>(y) * static_cast<size_t>(w)],
                static_cast<size_t>(w) * 4);
  return true;
}

}  // namespace engine::render_detail
