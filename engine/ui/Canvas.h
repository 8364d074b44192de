#pragma once
// Canvases: the roots UI elements are drawn in, and the scaler that sizes them to the screen.
//
// ScreenSpaceOverlay: drawn over every camera; the canvas's world units are screen pixels.
// ScreenSpaceCamera: placed planeDistance in front of worldCamera, filling its view (without a
// camera it behaves as an overlay). WorldSpace: placed by its own transform, drawn by every
// camera that sees its layer. A root canvas in the two screen modes has its RectTransform sized
// to the screen divided by scaleFactor (so at 1080x1920 reference with a matching screen, the
// rectangle is 1080x1920 canvas units).
//
// Order: overlay canvases by sorting layer then sortingOrder (then creation), drawn after the
// world; camera and world canvases in their camera's pass, likewise ordered. A nested canvas
// with overrideSorting is drawn as a canvas of its own with its own order; otherwise it is part
// of its parent.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/RectTransform.h"
#include "engine/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;
  bool overrideSorting = false;
  int sortingOrder = 0;
  bool pixelPerfect = false;
  float referencePixelsPerUnit = 100.0f;
  int targetDisplay = 0;

  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string name);
  int sortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int id) { sortingLayerId_ = id; }

  // Canvas units to screen pixels (set by a CanvasScaler; 1 by default). Only root canvases
  // in the screen modes use it.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float s);

  RectTransform* rectTransform() const;
  bool isRootCanvas() const;
  // The outermost enabled canvas above (itself when it is a root).
  Canvas* rootCanvas() const;
  // The canvas this one draws in: itself when root or overriding sorting, else its parent's.
  Canvas* sortingCanvas() const;
  // The camera used for pointer events and screen conversions: null for overlays (and for
  // camera mode without a camera), worldCamera otherwise (world mode: the main camera when unset).
  Camera* eventCamera() const;
  // The position among the root canvases as last drawn (higher draws later).
  int renderOrder() const { return renderOrder_; }
  // The sorting layer id and order this canvas draws with (its sorting canvas's).
  int EffectiveSortingLayerID() const;
  int EffectiveSortingOrder() const;

  // Brings scalers, root rectangles and layouts up to date now (also done every frame before
  // pointer events and before drawing).
  static void ForceUpdateCanvases();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(Reflector<Canvas>& r);

  void SetRenderOrder(int o) { renderOrder_ = o; }

 private:
  float scaleFactor_ = 1.0f;
  int sortingLayerId_ = 0;
  int renderOrder_ = 0;
};

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
enum class PhysicalUnit { Centimeters, Millimeters, Inches, Points, Picas };

// Sets its root canvas's scaleFactor every frame from the screen:
//   ConstantPixelSize    scaleFactor
//   ScaleWithScreenSize  MatchWidthOrHeight: 2^lerp(log2(w / refW), log2(h / refH), match);
//                        Expand: the smaller ratio; Shrink: the larger
//   ConstantPhysicalSize dpi (fallbackScreenDPI when unknown) / units per inch of physicalUnit,
//                        over defaultSpriteDPI
class CanvasScaler : public Component {
 public:
  using ScaleMode = CanvasScaleMode;

  CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  float referencePixelsPerUnit = 100.0f;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 1.0f;  // 0 = width, 1 = height (this product matches height)
  PhysicalUnit physicalUnit = PhysicalUnit::Points;
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;
  float dynamicPixelsPerUnit = 1.0f;

  // The scale factor for a screen of w x h pixels at `dpi` (0 = unknown).
  float ComputeScaleFactor(float width, float height, float dpi) const;
  // Applies the scale to the canvas on the same object now.
  void Handle();

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<CanvasScaler>& r);
};

}  // namespace engine
