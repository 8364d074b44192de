/*
 * Hit tests and clip bounds for two kinds of mask: a screen point passes when it lies inside the
 * object's rectangle, which RectMask2D first shrinks by its padding, and a mask that is disabled
 * or has no RectTransform lets every point through.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

RectTransform* Mask::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

bool Mask::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera);
}

void Mask::Reflect(Reflector<Mask>& r) { ENGINE_FIELDS(r, showMaskGraphic); }

RectTransform* RectMask2D::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

Rect RectMask2D::canvasRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return Rect();
  Rect r = rt->rect();
  // Positive padding moves each edge inwards: local x from -50 to 50 with padding.x 10 and
  // padding.z 20 gives -40 to 30. IsRaycastLocationValid passes the same padding on, so hits match
  // this rectangle.
  return Rect::MinMaxRect(r.xMin() + padding.x, r.yMin() + padding.y, r.xMax() - padding.z, r.yMax() - padding.w);
}

bool RectMask2D::IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return true;
  RectTransform* rt = rectTransform();
  return !rt || RectTransformUtility::RectangleContainsScreenPoint(*rt, screenPoint, eventCamera, padding);
}

void RectMask2D::Reflect(Reflector<RectMask2D>& r) { ENGINE_FIELDS(r, padding); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Mask, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::RectMask2D, engine::Component)
