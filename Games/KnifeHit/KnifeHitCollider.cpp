/*
 * Keeps a count from the enter and exit callbacks, so that when one of two overlapping areas
 * leaves, the sensor still reads as busy.
 */
#include "Games/KnifeHit/KnifeHitCollider.h"

namespace Quorvane::Vessaros::KnifeHit {

void KnifeHitCollider::OnTriggerEnter2D(engine::Collider2D&) {
  ++triggerCount;
  isColliding = true;
}

void KnifeHitCollider::OnTriggerExit2D(engine::Collider2D&) {
  --triggerCount;
  isColliding = triggerCount > 0;
}

void KnifeHitCollider::Reflect(engine::Reflector<KnifeHitCollider>&) {}

}  // namespace Quorvane::Vessaros::KnifeHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KnifeHit::KnifeHitCollider, engine::Component)
