#pragma once
// Internal: the UI module's state in one engine context.
//
// Registries of enabled canvases, scalers, graphics, raycasters, event systems, layout
// controllers and selectables; the per-frame canvas pass (scalers, root rectangles, layout, the
// draw lists that give every graphic its depth); the frame hooks and the draw sources.
#include <cstdint>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;

class BaseRaycaster;
class Camera;
class Canvas;
class CanvasScaler;
class ContentSizeFitter;
class DrawContext;
class EventSystem;
class GameObject;
class Graphic;
class LayoutGroup;
class RectTransform;
class Selectable;
class Transform;

namespace ui_detail {

// One step of a canvas's draw list.
struct DrawEntry {
  enum class Kind : uint8_t { Graphic, PushClip, PopClip, Particles };
  Kind kind = Kind::Graphic;
  Graphic* graphic = nullptr;      // Graphic
  ParticleSystem* particles = nullptr;  // Particles: an effect inside a screen canvas
  RectTransform* clipRect = nullptr;  // PushClip: the masking rectangle
  Vector4 clipPadding;             // PushClip: RectMask2D padding
  float alpha = 1;                 // Graphic: inherited CanvasGroup alpha
  bool draw = true;                // Graphic: false for a mask's hidden graphic
  ObjectId id;                     // the graphic, effect or mask's rectangle, checked before use
};

// A canvas drawn as a unit (a root canvas, or a nested one that overrides sorting).
struct CanvasBatch {
  Canvas* canvas = nullptr;
  ObjectId canvasId;
  std::vector<DrawEntry> entries;
  int sortLayerValue = 0;
  int sortingOrder = 0;
  int rootOrder = 0;  // position of its root among the roots
  uint64_t sequence = 0;
};

// The graphics a raycaster tests: every drawn graphic whose nearest canvas with an enabled
// GraphicRaycaster is `canvas`, in depth order.
struct RaycastList {
  Canvas* canvas = nullptr;
  std::vector<Graphic*> graphics;
};

class UISystem {
 public:
  UISystem();
  ~UISystem();

  std::vector<Canvas*> canvases;
  std::vector<CanvasScaler*> scalers;
  std::vector<Graphic*> graphics;
  std::vector<BaseRaycaster*> raycasters;
  std::vector<EventSystem*> eventSystems;  // enabled; the last is current
  std::vector<LayoutGroup*> layoutGroups;
  std::vector<ContentSizeFitter*> fitters;
  std::vector<Selectable*> selectables;
  std::vector<Ref<RectTransform>> layoutMarked;
  EventSystem* current = nullptr;
  uint64_t canvasSequence = 0;

  // Scalers, root rectangles, layout and draw lists, now.
  void UpdateCanvases();
  const std::vector<CanvasBatch>& batches() const { return batches_; }
  const RaycastList* RaycastListFor(const Canvas* c) const;

  template <class T>
  static void Add(std::vector<T*>& v, T* p) {
    for (T* q : v)
      if (q == p) return;
    v.push_back(p);
  }
  template <class T>
  static void Remove(std::vector<T*>& v, T* p) {
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i] == p) {
        v.erase(v.begin() + static_cast<long>(i));
        return;
      }
  }

 private:
  void UpdateRootRect(Canvas& c);
  void RunLayout();
  void BuildBatches();
  void Visit(Transform& t, size_t batchIndex, Canvas* raycastCanvas, float alpha, int& depth);
  CanvasBatch& NewBatch(Canvas& c);
  void DrawScreen(DrawContext& ctx);
  void DrawCamera(DrawContext& ctx);
  void DrawBatch(DrawContext& ctx, const CanvasBatch& b, bool world);
  void OnInputPhase();
  void OnLateFrame();

  std::vector<CanvasBatch> batches_;
  size_t batchCount_ = 0;
  std::vector<RaycastList> raycastLists_;
  size_t raycastCount_ = 0;
  std::vector<const CanvasBatch*> order_;
  std::vector<Transform*> scratch_;
  std::vector<Ref<Selectable>> selectableScratch_;
};

// The current context's UI state (created, with its hooks, on first use).
UISystem& System();
// The current context's UI state when it exists.
UISystem* FindSystem();

}  // namespace ui_detail
}  // namespace engine
