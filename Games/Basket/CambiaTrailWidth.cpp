/*
 * Keeps the trail's start width from Awake as a fixed base, so successive calls replace each other
 * instead of adding up. With a base of 3 and larghezzaFinale at 2, an argument of 0.5 gives 4.
 */
#include "Games/Basket/CambiaTrailWidth.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

namespace Quorvane::Vessaros::Basket {

void CambiaTrailWidth::Awake() {
  if (engine::TrailRenderer* t = trail.get()) larghezzaIniziale_ = t->startWidth;
}

void CambiaTrailWidth::CambiaWidth(float larghezza) {
  if (engine::TrailRenderer* t = trail.get()) t->startWidth = larghezzaIniziale_ + larghezzaFinale * larghezza;
}

void CambiaTrailWidth::Reflect(engine::Reflector<CambiaTrailWidth>& r) {
  ENGINE_FIELDS(r, trail, larghezzaFinale);
  r.Method("CambiaWidth", &CambiaTrailWidth::CambiaWidth);
}

}  // namespace Quorvane::Vessaros::Basket

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Basket::CambiaTrailWidth, engine::Component)
