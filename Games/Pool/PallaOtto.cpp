/*
 * Turns the black ball's label round the ball's centre while the ball moves.
 */
#include "Games/Pool/PallaOtto.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::Pool {

void PallaOtto::Update() {
  engine::Rigidbody2D* rb = myRigidbody.get();
  engine::SpriteRenderer* s = scritta.get();
  if (!rb || !s) return;
  const float velocita = rb->velocity().magnitude();
  if (velocita <= 0) return;
  // The speed has no sign, so the label turns the same way whichever direction the ball travels.
  s->transform().RotateAround(transform().position(), engine::Vector3::forward(), velocita);
}

void PallaOtto::Reflect(engine::Reflector<PallaOtto>& r) { ENGINE_FIELDS(r, myRigidbody, scritta); }

}  // namespace Quorvane::Vessaros::Pool

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pool::PallaOtto, engine::Component)
