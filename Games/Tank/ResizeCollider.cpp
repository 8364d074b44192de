/*
 * Waits a frame after Awake, then sets the box's size from the world positions of two markers.
 */
#include "Games/Tank/ResizeCollider.h"

#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Tank {

void ResizeCollider::Awake() { StartCoroutine(DopoUnFrame()); }

engine::Routine ResizeCollider::DopoUnFrame() {
  co_await engine::NextFrame{};
  Resize();
}

void ResizeCollider::Resize() {
  engine::BoxCollider2D* box = boxCollider.get();
  const engine::Transform* as = verticeAltoSinistra.get();
  const engine::Transform* bd = verticeBassoDestra.get();
  if (!box || !as || !bd) return;
  // The first marker must lie left of and above the second for a positive size. Markers at (-5, 3)
  // and (5, -3) give 0.4 * 10 = 4 wide and 0.5 * 6 = 3 high.
  box->size = {0.4f * (bd->position().x - as->position().x), 0.5f * (as->position().y - bd->position().y)};
}

void ResizeCollider::Reset() { boxCollider = engine::Ref<engine::BoxCollider2D>(GetComponent<engine::BoxCollider2D>()); }

void ResizeCollider::Reflect(engine::Reflector<ResizeCollider>& r) {
  ENGINE_FIELDS(r, boxCollider, verticeAltoSinistra, verticeBassoDestra);
  r.Method("Resize", &ResizeCollider::Resize).Method("Reset", &ResizeCollider::Reset);
}

}  // namespace Quorvane::Vessaros::Tank

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tank::ResizeCollider, engine::Component)
