#pragma once
// Masks: children of a masked object are drawn (and hit) only inside its rectangle.
//
// Mask clips by its object's rectangle and draws its own Graphic unless showMaskGraphic is off;
// RectMask2D clips by its rectangle (shrunk by padding) and needs no graphic. Both clip by the
// rectangle's bounding box on screen.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;

class Mask : public Component, public ICanvasRaycastFilter {
 public:
  bool showMaskGraphic = true;

  RectTransform* rectTransform() const;
  Graphic* graphic() const;
  // Whether it clips now (enabled, active).
  bool MaskEnabled() const { return isActiveAndEnabled(); }
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

  static void Reflect(Reflector<Mask>& r);
};

class RectMask2D : public Component, public ICanvasRaycastFilter {
 public:
  Vector4 padding;  // left, bottom, right, top, in canvas units

  RectTransform* rectTransform() const;
  // The clipping rectangle in local space.
  Rect canvasRect() const;
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

  static void Reflect(Reflector<RectMask2D>& r);
};

}  // namespace engine
