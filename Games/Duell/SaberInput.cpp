/*
 * Passes a touch on to the listeners of OnTouched, and switches the collider on or off.
 */
#include "Games/Duell/SaberInput.h"

#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Duell {

void SaberInput::Touch() { OnTouched.Invoke(); }

void SaberInput::SetColliderActive(bool active) {
  // Without a collider the call does nothing.
  if (engine::Collider2D* c = _collider.get()) c->SetEnabled(active);
}

void SaberInput::Reflect(engine::Reflector<SaberInput>& r) { ENGINE_FIELDS(r, _collider); }

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::SaberInput, engine::Component)
