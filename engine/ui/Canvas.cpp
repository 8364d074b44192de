/*
 * Finds which canvas governs another one and sets the scale it is drawn at. Canvas walks up the
 * parent objects, ignoring disabled canvases, to find its root and the canvas whose sorting
 * applies. CanvasScaler derives a scale factor from the screen or camera size and hands it to the
 * root Canvas on its own object. Both enter themselves in lists of the UISystem when enabled and
 * leave them when disabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/UISystem.h"

namespace engine {

using ui_detail::FindSystem;
using ui_detail::System;
using ui_detail::UISystem;

// ---- Canvas ----

std::string Canvas::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerId_); }
void Canvas::SetSortingLayerName(std::string name) { sortingLayerId_ = SortingLayer::NameToID(name); }

void Canvas::SetScaleFactor(float s) {
  // Zero, negative, NaN and infinite factors are ignored and the previous one stays.
  if (s > 0 && std::isfinite(s)) scaleFactor_ = s;
}

// Null when the object's transform is not a RectTransform.
RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

namespace {
Canvas* EnabledCanvasOn(const GameObject& g) {
  for (Component* c : g.components())
    if (auto* cv = dynamic_cast<Canvas*>(c))
      if (cv->enabled()) return cv;
  return nullptr;
}
}  // namespace

// The walk starts at the parent, so the canvas's own enabled state does not matter, and a canvas
// below only disabled ones counts as a root.
bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (EnabledCanvasOn(*p)) return false;
  return true;
}

Canvas* Canvas::rootCanvas() const {
  Canvas* root = const_cast<Canvas*>(this);
  // There is no early exit: each enabled canvas found replaces the last, so the topmost one wins.
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (Canvas* c = EnabledCanvasOn(*p)) root = c;
  return root;
}

// Picks the nearest enabled canvas, starting on this object, that overrides sorting or is a root.
// With A above B above C, C sorts by B if B.overrideSorting is set and C's is not, and by A if
// neither is set. The canvas itself is the answer when no enabled one is found.
Canvas* Canvas::sortingCanvas() const {
  for (const GameObject* g = &gameObject(); g; g = g->parentObject()) {
    Canvas* c = EnabledCanvasOn(*g);
    if (!c) continue;
    if (c->overrideSorting || c->isRootCanvas()) return c;
  }
  return const_cast<Canvas*>(this);
}

Camera* Canvas::eventCamera() const {
  // The root's mode and camera decide, not this canvas's own fields. Null is the normal answer for
  // an overlay, and also what a camera canvas without a camera gives.
  const Canvas* root = rootCanvas();
  switch (root->renderMode) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera.get();
    case RenderMode::WorldSpace:
      return root->worldCamera ? root->worldCamera.get() : Camera::main();
  }
  return nullptr;
}

int Canvas::EffectiveSortingLayerID() const { return sortingCanvas()->sortingLayerId_; }
int Canvas::EffectiveSortingOrder() const { return sortingCanvas()->sortingOrder; }

void Canvas::ForceUpdateCanvases() { System().UpdateCanvases(); }

void Canvas::OnEnable() {
  UISystem& s = System();
  UISystem::Add(s.canvases, this);
}
void Canvas::OnDisable() {
  // FindSystem can return null, and then there is no list to leave.
  if (UISystem* s = FindSystem()) UISystem::Remove(s->canvases, this);
}
void Canvas::OnDestroy() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->canvases, this);
}

void Canvas::Reflect(Reflector<Canvas>& r) {
  ENGINE_FIELDS(r, renderMode, worldCamera, planeDistance, overrideSorting, sortingOrder, pixelPerfect,
                referencePixelsPerUnit, targetDisplay);
  // These two go through their accessors, so a scale factor set by reflection passes the same
  // check as one set in code, and the layer is exposed by name while its id is stored.
  r.Property<std::string>("sortingLayerName", &Canvas::sortingLayerName, &Canvas::SetSortingLayerName)
      .Property<float>("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor);
}

// ---- CanvasScaler ----

float CanvasScaler::ComputeScaleFactor(float width, float height, float dpi) const {
  switch (uiScaleMode) {
    case CanvasScaleMode::ConstantPixelSize:
      return scaleFactor;
    case CanvasScaleMode::ScaleWithScreenSize: {
      // Keeps the divisions and logarithms below away from zero and negative sizes.
      if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || width <= 0 || height <= 0) return 1.0f;
      float rw = width / referenceResolution.x, rh = height / referenceResolution.y;
      switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
          // Blends the ratios as logarithms so that doubling and halving cancel out: with rw = 2,
          // rh = 0.5 and a match of 0.5 the logs 1 and -1 average to 0 and the factor is 1, where
          // a plain average would give 1.25. A match of 0 follows the width alone, 1 the height.
          float lw = std::log2(rw), lh = std::log2(rh);
          float avg = lw + (lh - lw) * Math::Clamp01(matchWidthOrHeight);
          return std::pow(2.0f, avg);
        }
        case ScreenMatchMode::Expand:
          // The smaller ratio keeps the whole reference area on screen. For a reference of 800x600
          // on 1600x900 the ratios are 2 and 1.5, so Expand gives 1.5 and Shrink 2.
          return std::min(rw, rh);
        case ScreenMatchMode::Shrink:
          return std::max(rw, rh);
      }
      return 1.0f;
    }
    case CanvasScaleMode::ConstantPhysicalSize: {
      float d = dpi > 0 ? dpi : fallbackScreenDPI;
      float perInch = 72;
      switch (physicalUnit) {
        case PhysicalUnit::Centimeters: perInch = 2.54f; break;
        case PhysicalUnit::Millimeters: perInch = 25.4f; break;
        case PhysicalUnit::Inches: perInch = 1; break;
        case PhysicalUnit::Points: perInch = 72; break;
        case PhysicalUnit::Picas: perInch = 6; break;
      }
      // Pixels per inch over units per inch gives pixels per unit: 144 dpi in points is 144 / 72 =
      // 2.
      return d / perInch;
    }
  }
  return 1.0f;
}

void CanvasScaler::Handle() {
  Canvas* c = GetComponent<Canvas>();
  // A nested canvas is left alone; only a root gets values from its scaler.
  if (!c || !c->isRootCanvas()) return;
  if (c->renderMode == RenderMode::WorldSpace) {
    c->referencePixelsPerUnit = referencePixelsPerUnit;
    return;
  }
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // The camera may cover only part of the screen, so its pixel rectangle replaces the screen size.
  if (c->renderMode == RenderMode::ScreenSpaceCamera && c->worldCamera) {
    Rect pr = c->worldCamera->pixelRect();
    w = pr.width;
    h = pr.height;
  }
  float s = ComputeScaleFactor(w, h, Screen::dpi());
  if (s > 0 && std::isfinite(s)) c->SetScaleFactor(s);
  c->referencePixelsPerUnit = referencePixelsPerUnit;
}

void CanvasScaler::OnEnable() {
  UISystem::Add(System().scalers, this);
  // Applies the scale at once, so the canvas does not keep its old factor until a later update.
  Handle();
}
void CanvasScaler::OnDisable() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->scalers, this);
  // Puts the factor back to 1 so that the last computed scale does not linger on the canvas.
  if (Canvas* c = GetComponent<Canvas>()) c->SetScaleFactor(1.0f);
}

void CanvasScaler::Reflect(Reflector<CanvasScaler>& r) {
  ENGINE_FIELDS(r, uiScaleMode, referencePixelsPerUnit, scaleFactor, referenceResolution, screenMatchMode,
                matchWidthOrHeight, physicalUnit, fallbackScreenDPI, defaultSpriteDPI, dynamicPixelsPerUnit);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::RenderMode)
ENGINE_REGISTER_ENUM(engine::CanvasScaleMode)
ENGINE_REGISTER_ENUM(engine::ScreenMatchMode)
ENGINE_REGISTER_ENUM(engine::PhysicalUnit)
ENGINE_REGISTER_COMPONENT(engine::Canvas, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::CanvasScaler, engine::Component)
