/*
 * Passes each collider that enters the hippo's mouth to HippoAte on the controller, together with
 * the hippo's colour, and does nothing while no controller is set.
 */
#include "Games/HungryHippos/HippoHead.h"

#include "Games/HungryHippos/ControllerHungryHippos.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::HungryHippos {

void HippoHead::OnTriggerEnter2D(engine::Collider2D& other) {
  if (ControllerHungryHippos* c = _controller.get()) c->HippoAte(other, hippoColor);
}

void HippoHead::Reflect(engine::Reflector<HippoHead>& r) { ENGINE_FIELDS(r, hippoColor, _controller); }

}  // namespace Quorvane::Vessaros::HungryHippos

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HungryHippos::HippoHead, engine::Component)
