/*
 * Keeps the canvases up to date and draws them. Twice a frame, before input and late in the frame,
 * UpdateCanvases sizes the root canvases, reruns changed layouts and flattens the object trees
 * into batches of draw entries plus lists of graphics for raycasts. The screen pass and the camera
 * passes later walk those batches in sorted order and pick the ones that belong to them. Objects
 * may vanish between building and drawing, so batches store ids next to pointers, and the pointers
 * are used after the id still resolves to them.
 */
#include "engine/ui/UISystem.h"
#include "engine/core/ExecutionOrder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace engine::ui_detail {

namespace {
constexpr int kInputOrder = order::kUiInput;
constexpr int kLateOrder = order::kUiLate;
constexpr int kDrawOrder = 100;

// The tolerance grows with the values: 1000 and 1000.1 count as equal (limit about 0.2), while
// close to zero the limit is 0.0001.
bool Near(float a, float b) { return std::fabs(a - b) <= 1e-4f * std::max(1.0f, std::fabs(a) + std::fabs(b)); }
bool Near(const Vector3& a, const Vector3& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

// Finds the first enabled component of type T or a type derived from it; whether the object is
// active is left to the caller.
template <class T>
T* EnabledComponent(const GameObject& go) {
  for (Component* c : go.components())
    if (auto* t = dynamic_cast<T*>(c))
      if (t->enabled()) return t;
  return nullptr;
}
}  // namespace

UISystem& System() { return Engine::Current().Service<UISystem>(); }

// For callers that may run without an engine or before the system exists: gives null in both
// cases.
UISystem* FindSystem() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<UISystem>() : nullptr;
}

UISystem::UISystem() {
  Engine& e = Engine::Current();
  e.AddHook(Phase::Input, kInputOrder, [this] { OnInputPhase(); });
  e.AddHook(Phase::LateFrame, kLateOrder, [this] { OnLateFrame(); });
  RenderSystem::AddDrawSource(kDrawOrder, [this](DrawContext& ctx) { DrawScreen(ctx); }, DrawSpace::Screen);
  RenderSystem::AddDrawSource(kDrawOrder, [this](DrawContext& ctx) { DrawCamera(ctx); }, DrawSpace::PerCamera);
}

UISystem::~UISystem() = default;

void UISystem::OnInputPhase() {
  // Comes before the events, so that pointer hits are tested against current rectangles and
  // raycast lists.
  UpdateCanvases();
  EventSystem* es = EventSystem::current();
  if (es && es->isActiveAndEnabled()) es->Process();
}

void UISystem::OnLateFrame() {
  // Selectables pick up changes of their own flag and of the groups above them.
  selectableScratch_.assign(selectables.begin(), selectables.end());
  // Runs over a copy of the references, so a RefreshState that changes the set of selectables does
  // not disturb the loop.
  for (auto& s : selectableScratch_)
    if (Selectable* p = s.get()) p->RefreshState(false);
  // Repeated so that drawing sees what changed since the input phase.
  UpdateCanvases();
}

// ---- canvas pass ----

void UISystem::UpdateCanvases() {
  // The order matters: scalers run before UpdateRootRect reads the scale factor, layout needs the
  // root sizes, and the batches are collected from the finished tree.
  for (size_t i = 0; i < scalers.size(); ++i)
    if (scalers[i]->isActiveAndEnabled()) scalers[i]->Handle();
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled() && c->isRootCanvas()) UpdateRootRect(*c);
  RunLayout();
  BuildBatches();
}

// Fits a root canvas to its screen or camera: 1920x1080 pixels at scale factor 1.5 give a canvas
// of 1280x720 units. World space canvases keep their own transform. Setters are called when a
// value really differs, so a canvas at rest is not written to every frame.
void UISystem::UpdateRootRect(Canvas& c) {
  RectTransform* rt = c.rectTransform();
  if (!rt) return;
  // Camera mode without a camera leaves this null and is handled like a screen canvas, as SpaceOf
  // does when drawing.
  Camera* cam = c.renderMode == RenderMode::ScreenSpaceCamera ? c.worldCamera.get() : nullptr;
  if (c.renderMode == RenderMode::WorldSpace) return;
  const float s = c.scaleFactor() > 0 ? c.scaleFactor() : 1.0f;
  Vector2 pixels;
  if (cam) {
    Rect pr = cam->pixelRect();
    pixels = Vector2(pr.width, pr.height);
  } else {
    pixels = Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  }
  Vector2 size(pixels.x / s, pixels.y / s);
  // Both anchors go to one point so that sizeDelta is the full size.
  if (!Near(rt->anchorMin().x, 0) || !Near(rt->anchorMin().y, 0)) rt->SetAnchorMin(Vector2(0, 0));
  if (!Near(rt->anchorMax().x, 0) || !Near(rt->anchorMax().y, 0)) rt->SetAnchorMax(Vector2(0, 0));
  if (!Near(rt->sizeDelta().x, size.x) || !Near(rt->sizeDelta().y, size.y)) rt->SetSizeDelta(size);
  Vector2 pivot = rt->pivot();
  Transform* parent = rt->parent();
  Vector3 parentScale = parent ? parent->lossyScale() : Vector3::one();
  // Dividing by the parent's scale cancels it out, so the canvas gets the wanted world scale; a
  // parent scale of zero is ignored instead of dividing by it.
  auto safeDiv = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
  if (!cam) {
    // Puts the canvas's lower left corner at 0,0 in pixels: a pivot of 0.5,0.5 on 1920x1080 sits
    // at 960,540.
    Vector3 pos(pivot.x * pixels.x, pivot.y * pixels.y, 0);
    if (!Near(rt->position(), pos)) rt->SetPosition(pos);
    if (rt->rotation() != Quaternion::identity()) rt->SetRotation(Quaternion::identity());
    Vector3 scale(safeDiv(s, parentScale.x), safeDiv(s, parentScale.y), safeDiv(s, parentScale.z));
    if (!Near(rt->localScale(), scale)) rt->SetLocalScale(scale);
    return;
  }
  // Camera mode: the canvas fills the camera's view at planeDistance.
  Transform& ct = cam->transform();
  float worldHeight = cam->orthographic ? 2.0f * cam->orthographicSize
                                        : 2.0f * c.planeDistance * std::tan(cam->fieldOfView * 0.5f * Math::Deg2Rad);
  // With an orthographic size of 5, 1080 pixels and scale 1.5 this is 10 / 1080 * 1.5, about
  // 0.0139, and 720 canvas units then span the view's height of 10.
  float unit = pixels.y > 0 ? worldHeight / pixels.y * s : 1.0f;  // world units per canvas unit
  Quaternion rot = ct.rotation();
  Vector3 center = ct.position() + ct.forward() * c.planeDistance;
  // The view's centre is the canvas's centre, so the pivot is shifted by its distance from 0.5:
  // pivot 0,0 moves half the size left and down.
  Vector3 pos = center + rot * Vector3((pivot.x - 0.5f) * size.x * unit, (pivot.y - 0.5f) * size.y * unit, 0);
  if (!Near(rt->position(), pos)) rt->SetPosition(pos);
  if (!(rt->rotation() == rot)) rt->SetRotation(rot);
  Vector3 scale(safeDiv(unit, parentScale.x), safeDiv(unit, parentScale.y), safeDiv(unit, parentScale.z));
  if (!Near(rt->localScale(), scale)) rt->SetLocalScale(scale);
}

// Rebuilds layouts whose input signature differs from the last one, and those marked by hand.
// Requests are first lifted to their outermost layout root, so that one rebuild serves a whole
// tree.
void UISystem::RunLayout() {
  scratch_.clear();
  // Climbs while the parent has an enabled layout group, since a changed child can alter the
  // layout of the groups above it. The first parent without one ends the climb.
  auto rootOf = [](RectTransform* r) {
    while (auto* p = dynamic_cast<RectTransform*>(r->parent())) {
      LayoutGroup* g = EnabledComponent<LayoutGroup>(p->gameObject());
      if (!g || !p->gameObject().activeInHierarchy()) break;
      r = p;
    }
    return r;
  };
  for (LayoutGroup* g : layoutGroups) {
    if (!g->isActiveAndEnabled()) continue;
    if (g->InputSignature() != g->lastSignature)
      if (RectTransform* r = g->rectTransform()) scratch_.push_back(rootOf(r));
  }
  for (ContentSizeFitter* f : fitters) {
    if (!f->isActiveAndEnabled()) continue;
    if (f->InputSignature() != f->lastSignature)
      if (auto* r = dynamic_cast<RectTransform*>(&f->transform())) scratch_.push_back(rootOf(r));
  }
  for (auto& m : layoutMarked)
    if (RectTransform* r = m.get()) scratch_.push_back(rootOf(r));
  // Cleared before the rebuild, so marks made during it are kept for the next pass.
  layoutMarked.clear();
  if (scratch_.empty()) return;
  // Outermost roots only: a root inside another root's tree is rebuilt with it.
  std::vector<Transform*> roots;
  for (Transform* t : scratch_) {
    bool covered = false;
    for (Transform* o : scratch_)
      if (o != t && t->IsChildOf(o)) covered = true;
    // Several requests can lead to the same root; the covered test does not catch those, so find
    // drops the repeats.
    if (!covered && std::find(roots.begin(), roots.end(), t) == roots.end()) roots.push_back(t);
  }
  // An earlier rebuild may have destroyed a later root, hence the check before the cast.
  for (Transform* t : roots)
    if (IsAlive(t)) LayoutRebuilder::ForceRebuildLayoutImmediate(*static_cast<RectTransform*>(t));
}

// Hands out the next slot, reusing those of earlier passes so their entry vectors keep their
// memory. The reference holds until the next call, which may move the vector.
CanvasBatch& UISystem::NewBatch(Canvas& c) {
  if (batchCount_ == batches_.size()) batches_.emplace_back();
  CanvasBatch& b = batches_[batchCount_++];
  b.canvas = &c;
  b.canvasId = c.id();
  b.entries.clear();
  b.sortLayerValue = SortingLayer::GetLayerValueFromID(c.EffectiveSortingLayerID());
  b.sortingOrder = c.EffectiveSortingOrder();
  b.rootOrder = 0;
  b.sequence = 0;
  return b;
}

const RaycastList* UISystem::RaycastListFor(const Canvas* c) const {
  // Slots from raycastCount_ on are leftovers of earlier passes and must not be searched.
  for (size_t i = 0; i < raycastCount_; ++i)
    if (raycastLists_[i].canvas == c) return &raycastLists_[i];
  return nullptr;
}

// Starts the batches and raycast lists afresh, visits each active root canvas and sorts the result
// into render order.
void UISystem::BuildBatches() {
  batchCount_ = 0;
  raycastCount_ = 0;
  // A graphic that the visit does not reach, or that is culled, keeps -1.
  for (Graphic* g : graphics) g->SetDepth(-1);
  uint64_t seq = 0;
  for (Canvas* c : canvases) {
    if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
    NewBatch(*c).sequence = ++seq;
    int depth = 0;
    Visit(c->transform(), batchCount_ - 1, nullptr, 1.0f, depth);
  }
  // Render order of the roots: screen canvases first by sorting, then the others. The sequence
  // makes the order total, so a plain sort (which needs no buffer) keeps ties in visiting order.
  order_.clear();
  // The pointers are taken once the visits are over, because growing batches_ would leave earlier
  // ones dangling.
  for (size_t i = 0; i < batchCount_; ++i) order_.push_back(&batches_[i]);
  std::sort(order_.begin(), order_.end(), [](const CanvasBatch* a, const CanvasBatch* b) {
    if (a->sortLayerValue != b->sortLayerValue) return a->sortLayerValue < b->sortLayerValue;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sequence < b->sequence;
  });
  int n = 0;
  for (const CanvasBatch* b : order_) b->canvas->SetRenderOrder(n++);
}

// Batches are addressed by index: the vector may grow while visiting.
void UISystem::Visit(Transform& t, size_t batchIndex, Canvas* raycastCanvas, float alpha, int& depth) {
  // Depth first, parent before children, so children are drawn over their parent and later
  // siblings over earlier ones. An inactive object ends the visit for its whole subtree.
  GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  int localDepth = 0;
  int* depthRef = &depth;

  if (Canvas* c = EnabledComponent<Canvas>(go)) {
    // The batch's own canvas already has its batch. A nested canvas with overrideSorting opens
    // another one with a depth count from 0, and the outer count goes on unaffected.
    if (c != batches_[batchIndex].canvas && c->overrideSorting) {
      NewBatch(*c).sequence = batches_[batchIndex].sequence;
      batchIndex = batchCount_ - 1;
      depthRef = &localDepth;
    }
    // Graphics below report to the nearest canvas above them with an enabled raycaster; a nested
    // canvas without one keeps the outer.
    if (auto* gr = EnabledComponent<GraphicRaycaster>(go)) {
      (void)gr;
      raycastCanvas = c;
    }
  }
  // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 if the inner one ignores its
  // parents.
  if (CanvasGroup* g = EnabledComponent<CanvasGroup>(go)) alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;

  Mask* mask = EnabledComponent<Mask>(go);
  RectMask2D* rmask = EnabledComponent<RectMask2D>(go);
  if (Graphic* gr = EnabledComponent<Graphic>(go)) {
    const CanvasRenderer* cr = gr->canvasRenderer();
    // A culled graphic gets no depth, no entry and no raycast, but its children are still visited.
    if (!cr || !cr->cull) {
      gr->SetDepth((*depthRef)++);
      DrawEntry e;
      e.kind = DrawEntry::Kind::Graphic;
      e.graphic = gr;
      e.id = gr->id();
      e.alpha = alpha;
      // A hidden mask graphic still takes a depth and receives raycasts; it is just not painted.
      e.draw = !(mask && !mask->showMaskGraphic);
      batches_[batchIndex].entries.push_back(e);
      if (raycastCanvas) {
        size_t i = 0;
        for (; i < raycastCount_; ++i)
          if (raycastLists_[i].canvas == raycastCanvas) break;
        if (i == raycastCount_) {
          if (raycastCount_ == raycastLists_.size()) raycastLists_.emplace_back();
          raycastLists_[raycastCount_].canvas = raycastCanvas;
          raycastLists_[raycastCount_].graphics.clear();
          ++raycastCount_;
        }
        raycastLists_[i].graphics.push_back(gr);
      }
    }
  }
  // An effect inside a canvas is drawn with the canvas, in its place among the graphics.
  if (ParticleSystem* ps = EnabledComponent<ParticleSystem>(go)) {
    DrawEntry e;
    e.kind = DrawEntry::Kind::Particles;
    e.particles = ps;
    e.id = ps->id();
    e.alpha = alpha;
    batches_[batchIndex].entries.push_back(e);
  }
  bool clipped = false;
  // Added after the object's own graphic, so the clip applies to the children and not to the mask
  // itself. A nested canvas with its own batch falls outside this clip.
  if ((mask || rmask) && dynamic_cast<RectTransform*>(&t)) {
    DrawEntry e;
    e.kind = DrawEntry::Kind::PushClip;
    e.clipRect = static_cast<RectTransform*>(&t);
    e.id = t.id();
    // The padding belongs to RectMask2D; a Mask on the same object takes precedence and clips
    // without it.
    if (rmask && !mask) e.clipPadding = rmask->padding;
    batches_[batchIndex].entries.push_back(e);
    clipped = true;
  }
  for (size_t i = 0; i < t.children().size(); ++i) {
    Transform* child = t.children()[i];
    Visit(*child, batchIndex, raycastCanvas, alpha, *depthRef);
  }
  if (clipped) {
    DrawEntry e;
    e.kind = DrawEntry::Kind::PopClip;
    batches_[batchIndex].entries.push_back(e);
  }
}

// ---- drawing ----

namespace {
// Packs layer and order into one number: layer 2 with order 5 gives 2 * 65536 + 5 = 131077. The
// order is clamped to 16 bits so that it cannot spill into the next layer, and the result is
// clamped to fit an int.
int SortKey(const CanvasBatch& b) {
  long long k = static_cast<long long>(b.sortLayerValue) * 65536 + std::clamp(b.sortingOrder, -32768, 32767);
  return static_cast<int>(std::clamp<long long>(k, -2000000000LL, 2000000000LL));
}

// Which pass draws a batch: the screen (null camera), one camera, or every camera (world).
enum class Space { Screen, Camera, World };
Space SpaceOf(const Canvas& c, Camera** cam) {
  // The root's render mode decides, so nested canvases are drawn in the same pass as their root.
  Canvas* root = c.rootCanvas();
  if (!root) root = const_cast<Canvas*>(&c);
  *cam = nullptr;
  if (root->renderMode == RenderMode::WorldSpace) return Space::World;
  if (root->renderMode == RenderMode::ScreenSpaceCamera && root->worldCamera) {
    *cam = root->worldCamera.get();
    return Space::Camera;
  }
  return Space::Screen;
}
}  // namespace

void UISystem::DrawScreen(DrawContext& ctx) {
  for (const CanvasBatch* b : order_) {
    // The canvas may be gone since the batch was built; the stored pointer is compared with the
    // looked-up object before it is used.
    if (ResolveObject(b->canvasId) != b->canvas) continue;
    Camera* cam = nullptr;
    if (SpaceOf(*b->canvas, &cam) != Space::Screen) continue;
    DrawBatch(ctx, *b, false);
  }
}

void UISystem::DrawCamera(DrawContext& ctx) {
  const Camera* pass = ctx.camera();
  if (!pass) return;
  for (const CanvasBatch* b : order_) {
    if (ResolveObject(b->canvasId) != b->canvas) continue;
    Camera* cam = nullptr;
    Space s = SpaceOf(*b->canvas, &cam);
    if (s == Space::Screen) continue;
    if (s == Space::Camera && cam != pass) continue;
    // The culling mask is tested for world canvases; a camera canvas is drawn by its own camera
    // whatever its layer.
    if (s == Space::World && !pass->cullingMask.Contains(b->canvas->gameObject().layer)) continue;
    DrawBatch(ctx, *b, true);
  }
}

// Replays the entries in order. Clips nest like brackets, and `pushed` counts the open ones so
// that the loop at the end can close what is left.
void UISystem::DrawBatch(DrawContext& ctx, const CanvasBatch& b, bool world) {
  ctx.SetSortKey(SortKey(b));
  int pushed = 0;
  for (const DrawEntry& e : b.entries) {
    switch (e.kind) {
      case DrawEntry::Kind::PushClip: {
        // If the clip object is gone, the current clip is pushed again, so that the matching
        // PopClip still removes one level.
        Rect clip = ctx.currentClipRect();
        if (ResolveObject(e.id) == e.clipRect) {
          Rect r = e.clipRect->rect();
          r = Rect::MinMaxRect(r.xMin() + e.clipPadding.x, r.yMin() + e.clipPadding.y, r.xMax() - e.clipPadding.z,
                               r.yMax() - e.clipPadding.w);
          Matrix4x4 m = e.clipRect->localToWorldMatrix();
          // Clips to the upright box around the four transformed corners, so a 100x100 mask turned
          // by 45 degrees clips to about 141x141.
          float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
          const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0}, {r.xMin(), r.yMax(), 0}, {r.xMax(), r.yMax(), 0},
                                      {r.xMax(), r.yMin(), 0}};
          for (const Vector3& c : corners) {
            Vector3 w = m.MultiplyPoint3x4(c);
            // World coordinates of screen canvases are already pixels, because UpdateRootRect
            // places them so.
            Vector3 s = world ? ctx.WorldToScreen(w) : w;
            x0 = std::min(x0, s.x);
            y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x);
            y1 = std::max(y1, s.y);
          }
          clip = Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
        }
        ctx.PushClipRect(clip);
        ++pushed;
        break;
      }
      case DrawEntry::Kind::PopClip:
        if (pushed > 0) {
          ctx.PopClipRect();
          --pushed;
        }
        break;
      case DrawEntry::Kind::Particles:
        // Screen canvases only: effects under camera and world canvases are drawn by the
        // cameras with the other renderers.
        if (!world && ResolveObject(e.id) == e.particles) e.particles->DrawFlat(ctx, e.alpha);
        break;
      case DrawEntry::Kind::Graphic: {
        if (!e.draw || ResolveObject(e.id) != e.graphic) break;
        Graphic& g = *e.graphic;
        Matrix4x4 m = g.transform().localToWorldMatrix();
        float ppu = 1.0f;
        if (world) {
          Vector3 o = ctx.WorldToScreen(m.MultiplyPoint3x4(Vector3(0, 0, 0)));
          Vector3 x = ctx.WorldToScreen(m.MultiplyPoint3x4(Vector3(1, 0, 0)));
          Vector3 y = ctx.WorldToScreen(m.MultiplyPoint3x4(Vector3(0, 1, 0)));
          // Pixels covered by one local unit, taken from the longer of the two projected axes, so
          // a graphic stretched one way still gets enough detail.
          ppu = std::max(Vector2(x.x - o.x, x.y - o.y).magnitude(), Vector2(y.x - o.x, y.y - o.y).magnitude());
          ctx.PushWorldTransform(m);
        } else {
          Vector3 x = m.MultiplyVector(Vector3(1, 0, 0));
          Vector3 y = m.MultiplyVector(Vector3(0, 1, 0));
          ppu = std::max(Vector2(x.x, x.y).magnitude(), Vector2(y.x, y.y).magnitude());
          ctx.PushTransform(m);
        }
        // A graphic scaled to nearly nothing reports 1, so Render does not have to work with a
        // value close to zero.
        g.Render(ctx, e.alpha, ppu > 1e-6f ? ppu : 1.0f);
        ctx.PopTransform();
        break;
      }
    }
  }
  while (pushed-- > 0) ctx.PopClipRect();
}

}  // namespace engine::ui_detail
