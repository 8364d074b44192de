/*
 * Decides whether a ball entering a pocket's trigger is potted and, if so, hands it to the
 * controller.
 */
#include "Games/Pool/BucaBiliardo.h"

#include "Games/Pool/ControllerPool.h"
#include "Games/Pool/TagPallaBiliardo.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Pool {

void BucaBiliardo::OnTriggerEnter2D(engine::Collider2D& altro) {
  ControllerPool* c = controllerPool.get();
  engine::Rigidbody2D* rb = altro.attachedRigidbody();
  // A kinematic ball is already dropping and must not be reported twice.
  if (!c || !rb || rb->isKinematic()) return;
  auto* tag = rb->gameObject().GetComponent<TagPallaBiliardo>();
  if (!tag) return;
  // The limit works as a lower bound: at 5, a ball moving at exactly 5 stays out.
  if (rb->velocity().magnitude() <= c->velocitaMassimaPerEntrareInBuca) return;
  c->PallaInBuca(tag->tipoPalla, *rb, *this);
}

void BucaBiliardo::Reflect(engine::Reflector<BucaBiliardo>& r) { ENGINE_FIELDS(r, controllerPool); }

}  // namespace Quorvane::Vessaros::Pool

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pool::BucaBiliardo, engine::Component)
