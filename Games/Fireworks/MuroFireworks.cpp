/*
 * Turns a rocket's contact with the wall into an explosion and a lost point for the wheel assigned
 * to the wall.
 */
#include "Games/Fireworks/MuroFireworks.h"

#include "Games/Fireworks/GirandolaRazzi.h"
#include "Games/Fireworks/Razzo.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Fireworks {

void MuroFireworks::OnTriggerEnter2D(engine::Collider2D& other) {
  Razzo* r = other.gameObject().GetComponentInParent<Razzo>();
  if (!r) return;
  r->Esplodi();
  // Without an assigned wheel the rocket still explodes, but no score changes.
  if (GirandolaRazzi* w = girandolaDiAppartenenza.get()) w->MuroColpito();
}

void MuroFireworks::Reflect(engine::Reflector<MuroFireworks>& r) { ENGINE_FIELDS(r, girandolaDiAppartenenza); }

}  // namespace Quorvane::Vessaros::Fireworks

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fireworks::MuroFireworks, engine::Component)
