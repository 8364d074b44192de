/*
 * Runs the render phase: Frame follows the back end's size, updates visibility, then chooses which
 * passes DrawFrame makes. DrawFrame orders the cameras; for each one DrawCamera sorts the visible
 * renderers, records them into list_ and executes it, and the screen sources and overlay follow in
 * the same way. As list_ is shared, each stage must execute it before the next one clears it.
 * Exceptions derived from std::exception in component callbacks, renderers and draw sources are
 * logged, so one failure does not end the frame.
 */
#include "engine/render/RenderWorld.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Backend.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace engine::render_detail {

RenderWorld& World() { return Engine::Current().Service<RenderWorld>(); }

// Gives null without a current engine or without a render world in it, which callers must check.
RenderWorld* FindWorld() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<RenderWorld>() : nullptr;
}

RenderWorld::RenderWorld() {
  // Does nothing if the static initialiser in RenderAssets.cpp has already registered the loaders.
  RegisterRenderAssets();
  hookId_ = Engine::Current().AddHook(Phase::Render, order::kRender, [this] { Frame(); });
}

RenderWorld::~RenderWorld() = default;

void NotifyVisibility(Renderer& r, bool visible) {
  // A callback may destroy the object or one of its components, so both are checked again before
  // each call, and the rest are skipped once the object is gone.
  Ref<GameObject> go(&r.gameObject());
  auto comps = r.gameObject().components();
  for (Component* c : comps) {
    if (!go || !IsAlive(c)) continue;
    try {
      if (visible) c->OnBecameVisible();
      else c->OnBecameInvisible();
    } catch (const std::exception& e) {
      LogException(std::string(visible ? "OnBecameVisible: " : "OnBecameInvisible: ") + e.what());
    }
  }
}

void RenderWorld::Frame() {
  if (backend) {
    backend->RefreshSize();
    // The new size is taken over before visibility and drawing, so both work with the same
    // dimensions in this frame.
    if (backend->width() != Screen::width() || backend->height() != Screen::height()) {
      Screen::SetSize(backend->width(), backend->height());
      Sprite::SetRasterDensity(static_cast<float>(backend->height()) / 20.0f / 100.0f, true);
    }
  }
  UpdateVisibility();
  // Placed after UpdateVisibility so that visibility callbacks run even without a back end.
  if (!backend) return;
  const bool screen = !backend->headless() || drawEveryFrame || frameRequested;
  // Cleared before drawing: one request pays for one picture, and a request made while this frame
  // draws counts for the next.
  frameRequested = false;
  if (screen) {
    DrawFrame(Pass::Full);
    return;
  }
  // Target textures are read by the game: they are drawn whether the picture is or not.
  for (Camera* c : cameras)
    if (c->targetTexture && c->isActiveAndEnabled()) {
      // One call draws every enabled camera with a target, so the search stops at the first.
      DrawFrame(Pass::TargetsOnly);
      break;
    }
  // Tells ReadPixels that the screen picture is older than the scene and must be drawn on demand.
  pictureStale = true;
}

void RenderWorld::UpdateVisibility() {
  // Loops over a copy because the callbacks may add or remove renderers; those destroyed meanwhile
  // are skipped by IsAlive.
  scratchRenderers_ = renderers;
  for (Renderer* r : scratchRenderers_) {
    if (!IsAlive(r)) continue;
    // Stays false for a disabled renderer, so disabling a visible one brings OnBecameInvisible.
    bool vis = false;
    if (r->isActiveAndEnabled()) {
      Bounds b = r->bounds();
      int layer = r->gameObject().layer;
      for (Camera* c : cameras)
        if (c->isActiveAndEnabled() && c->cullingMask.Contains(layer) && c->SeesBounds(b)) {
          vis = true;
          break;
        }
    }
    // Only a change is reported, and the new state is stored before the callbacks run.
    if (vis != r->isVisible()) {
      r->SetVisibleState(vis);
      NotifyVisibility(*r, vis);
    }
  }
}

// Fills items_ with the renderers this camera sees, in drawing order. Outer keys place a whole
// sorting group among everything else; inner keys order the renderers within it.
void RenderWorld::SortFor(const Camera& cam) {
  items_.clear();
  auto& groupOf = groupOf_;
  groupOf.clear();
  for (SortingGroup* g : groups)
    if (g->isActiveAndEnabled()) groupOf[&g->gameObject()] = g;
  Vector3 camPos = cam.transform().position(), camFwd = cam.transform().forward();
  for (Renderer* r : renderers) {
    if (!r->isActiveAndEnabled() || !cam.cullingMask.Contains(r->gameObject().layer)) continue;
    Bounds b = r->bounds();
    if (!cam.SeesBounds(b)) continue;
    SortingGroup* group = nullptr;
    // Climbs to the root without stopping at the first match, so the outermost active group wins:
    // with a group nested in another, the renderer sorts by the outer one.
    if (!groupOf.empty())
      for (Transform* t = &r->transform(); t; t = t->parent())
        if (auto it = groupOf.find(&t->gameObject()); it != groupOf.end()) group = it->second;
    SortItem it;
    it.innerLayer = SortingLayer::GetLayerValueFromID(r->sortingLayerID());
    it.innerOrder = r->sortingOrder;
    // In a group of order 5, a renderer of order 100 still draws before an ungrouped renderer of
    // order 6 on the same layer, as 5 and 6 are compared first. Without a group, the renderer's
    // own keys serve as both outer and inner.
    if (group) {
      it.outerLayer = SortingLayer::GetLayerValueFromID(group->sortingLayerID());
      it.outerOrder = group->sortingOrder;
      it.group = group->serial();
    } else {
      it.outerLayer = it.innerLayer;
      it.outerOrder = it.innerOrder;
      it.group = 0;
    }
    // Distance along the camera's forward axis, not straight-line distance, so objects on a plane
    // facing the camera tie.
    it.depth = Vector3::Dot(b.center - camPos, camFwd);
    it.sequence = r->rendererSequence();
    it.renderer = r;
    items_.push_back(it);
  }
  // std::sort does not keep the order of equal items, so the renderer's sequence number decides
  // the last tie.
  std::sort(items_.begin(), items_.end(), [](const SortItem& a, const SortItem& b) {
    if (a.outerLayer != b.outerLayer) return a.outerLayer < b.outerLayer;
    if (a.outerOrder != b.outerOrder) return a.outerOrder < b.outerOrder;
    if (a.group != b.group) return a.group < b.group;
    if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
    if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.sequence < b.sequence;
  });
}

void RenderWorld::RunSources(DrawSpace space, DrawContext& ctx) {
  // Sources added while the pass runs wait for the next frame (they are appended with ids
  // above any present now).
  const DrawSourceId limit = nextSourceId;
  // Goes by index because a callback may add a source, and growing the vector would invalidate
  // iterators.
  for (size_t i = 0; i < sources.size(); ++i) {
    if (sources[i].removed || sources[i].space != space || sources[i].id >= limit) continue;
    // A source whose owner no longer resolves is marked instead of called, and erased below with
    // the others.
    if (sources[i].hasOwner && !ResolveObject(sources[i].owner)) {
      sources[i].removed = true;
      continue;
    }
    auto fn = sources[i].fn;  // the source may remove itself
    try {
      fn(ctx);
    } catch (const std::exception& e) {
      LogException(std::string("Draw source: ") + e.what());
    }
    // Resets the key so that one a source has set does not carry over to the next.
    ctx.SetSortKey(0);
  }
  // Erasing waits until the loop is over, as it would shift the positions being stepped through.
  std::erase_if(sources, [](const DrawSource& s) { return s.removed; });
}

void RenderWorld::DrawCamera(Camera& cam, int targetW, int targetH, bool toScreen) {
  list_.Clear();
  DrawContext ctx(list_, &cam, targetW, targetH);
  Rect vp = ctx.viewport();
  if (cam.clearFlags == CameraClearFlags::SolidColor) {
    Color bg = cam.backgroundColor;
    // The screen's background is made opaque; a target texture keeps the alpha the camera asks
    // for.
    if (toScreen) bg.a = 1.0f;
    // The viewport has y up and the clip rectangle y down, so top and bottom are flipped: in a 960
    // high target, a viewport from y 0 to 480 becomes rows 480 to 960. Edges are rounded, not
    // sizes, so viewports sharing an edge meet without gap or overlap.
    int x0 = static_cast<int>(std::lround(vp.xMin())), x1 = static_cast<int>(std::lround(vp.xMax()));
    int y0 = static_cast<int>(std::lround(static_cast<float>(targetH) - vp.yMax()));
    int y1 = static_cast<int>(std::lround(static_cast<float>(targetH) - vp.yMin()));
    DrawList::ClipRect r{x0, y0, x1 - x0, y1 - y0};
    backend->Clear(&r, bg);
  }
  SortFor(cam);
  bool inGroup = false;
  const SortItem* groupKey = nullptr;
  auto sameKey = [](const SortItem& a, const SortItem& b) {
    return a.outerLayer == b.outerLayer && a.outerOrder == b.outerOrder && a.group == b.group &&
           a.innerLayer == b.innerLayer && a.innerOrder == b.innerOrder;
  };
  for (const SortItem& it : items_) {
    Renderer* r = it.renderer;
    // Drawing an earlier renderer may have destroyed this one.
    if (!IsAlive(r)) continue;
    // Neighbouring 3D renderers with equal sorting keys share one depth-sorted group; a key change
    // or a renderer that is not 3D closes it. The run 3D, 3D, 2D, 3D with equal keys gives two
    // groups, of two and of one.
    if (r->drawsTriangles3D()) {
      if (!inGroup || !sameKey(*groupKey, it)) {
        if (inGroup) ctx.EndDepthSortedGroup();
        ctx.BeginDepthSortedGroup();
        inGroup = true;
        groupKey = &it;
      }
    } else if (inGroup) {
      ctx.EndDepthSortedGroup();
      inGroup = false;
    }
    try {
      r->Draw(ctx);
    } catch (const std::exception& e) {
      LogException(std::string("Drawing a renderer: ") + e.what());
    }
    ++stats.renderersDrawn;
  }
  // Closes a group still open after the last renderer, before the sources record into the same
  // list.
  if (inGroup) ctx.EndDepthSortedGroup();
  RunSources(DrawSpace::PerCamera, ctx);
  backend->Execute(list_, stats);
}

void RenderWorld::DrawOverlay() {
  overlayLabels.clear();
  // Overlay::Label accepts text only while this is set; labels are gathered here and drawn after
  // the loop.
  inOverlay = true;
  Engine::Current().ForEachLiveComponent([](Component& c) {
    if (!c.isActiveAndEnabled()) return;
    try {
      c.OnOverlay();
    } catch (const std::exception& e) {
      LogException(std::string("OnOverlay: ") + e.what());
    }
  });
  inOverlay = false;
  if (overlayLabels.empty()) return;
  list_.Clear();
  int w = backend->width(), h = backend->height();
  DrawContext ctx(list_, nullptr, w, h);
  auto font = Font::Default();
  // Label rectangles have y down from the top, text positions y up: at height 960, y 20 becomes
  // 940.
  for (const OverlayLabel& l : overlayLabels)
    ctx.DrawText(font.get(), l.sizePx, l.text, Vector2(l.rect.x, static_cast<float>(h) - l.rect.y), l.color,
                 TextAlignment::Left, l.bold);
  backend->Execute(list_, stats);
}

// Draws one pass: Full does everything, TargetsOnly just the cameras with a target texture,
// ScreenOnly the screen cameras, draw sources and overlay. Needs a back end.
void RenderWorld::DrawFrame(Pass pass) {
  const bool targets = pass != Pass::ScreenOnly, screen = pass != Pass::TargetsOnly;
  stats.drawCalls = 0;
  stats.renderersDrawn = 0;
  stats.trianglesDrawn = 0;
  backend->BeginFrame();
  const int W = backend->width(), H = backend->height();

  frameCameras_.clear();
  for (Camera* c : cameras)
    if (c->isActiveAndEnabled() && (c->targetTexture ? targets : screen)) frameCameras_.push_back(c);
  // Target cameras first, then by depth; ties keep registration order. An insertion sort: the
  // list is short, and a stable sort would allocate a buffer every frame.
  auto before = [](const Camera* a, const Camera* b) {
    // A target camera of depth 5 and screen cameras of depths 1 and 0 are drawn as 5, 0, 1, so a
    // texture is ready before the screen cameras that may show it.
    bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < frameCameras_.size(); ++i)
    for (size_t j = i; j > 0 && before(frameCameras_[j], frameCameras_[j - 1]); --j)
      std::swap(frameCameras_[j], frameCameras_[j - 1]);
  // Taken from the first screen camera after sorting, the one of lowest depth; black when there is
  // none.
  Color bg = Color::black();
  bool anyScreen = false;
  for (Camera* c : frameCameras_)
    if (!c->targetTexture) {
      bg = c->backgroundColor;
      anyScreen = true;
      break;
    }
  bg.a = 1.0f;
  if (screen) backend->Clear(nullptr, bg);

  // A scale of 0.5 turns 540 x 960 into 270 x 480. The lower limit of 1 keeps a tiny screen from
  // giving an empty target.
  const bool scaled = anyScreen && renderScale < 0.999f;
  const int sw = std::max(1, static_cast<int>(std::lround(W * renderScale)));
  const int sh = std::max(1, static_cast<int>(std::lround(H * renderScale)));
  if (scaled) {
    backend->TargetScaledWorld(sw, sh);
    backend->Clear(nullptr, bg);
  }
  for (Camera* c : frameCameras_) {
    // Checked again because code run while drawing an earlier camera may have destroyed or
    // disabled this one.
    if (!IsAlive(c) || !c->isActiveAndEnabled()) continue;
    // The local copy keeps binding, drawing and reading back on one texture, even if drawing
    // assigns the camera another.
    if (auto rt = c->targetTexture) {
      backend->TargetRenderTexture(*rt);
      DrawCamera(*c, rt->width(), rt->height(), false);
      backend->ReadBack(*rt);
    } else if (scaled) {
      backend->TargetScaledWorld(sw, sh);
      DrawCamera(*c, sw, sh, true);
    } else {
      backend->TargetScreen();
      DrawCamera(*c, W, H, true);
    }
  }
  // The scaled world is put on the screen before the sources and overlay draw, so these are
  // recorded at full resolution over it.
  if (scaled) backend->BlitScaledWorld();
  backend->TargetScreen();
  // A targets-only pass ends here: stats.frames counts screen pictures alone, and pictureStale is
  // left for Frame to set.
  if (!screen) return;

  list_.Clear();
  {
    DrawContext ctx(list_, nullptr, W, H);
    RunSources(DrawSpace::Screen, ctx);
  }
  backend->Execute(list_, stats);
  DrawOverlay();
  backend->EndFrame();
  ++stats.frames;
  pictureStale = false;
}

}  // namespace engine::render_detail
