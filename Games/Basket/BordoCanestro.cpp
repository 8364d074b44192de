/*
 * Passes each new contact on the rim's collider to the linked hoop, which plays the sound and the
 * burst; without a hoop the contact is dropped.
 */
#include "Games/Basket/BordoCanestro.h"

#include "Games/Basket/Canestro.h"
#include "engine/physics3d/Collision.h"

namespace Quorvane::Vessaros::Basket {

void BordoCanestro::OnCollisionEnter(engine::Collision& contatto) {
  if (Canestro* c = canestro.get()) c->ToccaBordo(contatto);
}

void BordoCanestro::Reflect(engine::Reflector<BordoCanestro>& r) { ENGINE_FIELDS(r, canestro); }

}  // namespace Quorvane::Vessaros::Basket

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Basket::BordoCanestro, engine::Component)
