/*
 * Turns a body's stay in the trigger into a force: OnTriggerStay2D works out the circle's world
 * centre and radius, and Forza computes the pull from those and the body's position without
 * changing any state.
 */
#include "Games/Astronavi/BucoNero.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Astronavi {

using engine::Vector2;

Vector2 BucoNero::Forza(Vector2 centro, float raggio, Vector2 posizione) const {
  const Vector2 verso = centro - posizione;
  const float d = verso.magnitude();
  // Written as a negation so that a NaN radius is refused too; the 1e-4 floor keeps the division
  // below away from zero.
  if (!(raggio > 0) || d >= raggio || d < 1e-4f) return Vector2::zero();
  const Vector2 dentro = verso / d;
  const float vicinanza = 1 - d / raggio;  // 1 at the centre, 0 at the rim
  const Vector2 giro(dentro.y, -dentro.x);  // a quarter turn clockwise from inward: round counter-clockwise
  // With the default forces, radius 4 and a body 1 unit right of the centre: vicinanza 0.75,
  // dentro (-1, 0), giro (0, 1), result (-22.5, 9).
  return (dentro * forzaAttrazione + giro * forzaVortice) * vicinanza;
}

void BucoNero::OnTriggerStay2D(engine::Collider2D& other) {
  engine::Rigidbody2D* rb = other.attachedRigidbody();
  if (!rb || rb->bodyType != engine::RigidbodyType2D::Dynamic) return;
  const auto* cerchio = GetComponent<engine::CircleCollider2D>();
  if (!cerchio) return;
  const engine::Vector3 s = transform().lossyScale();
  const float raggio = cerchio->radius * std::max(std::abs(s.x), std::abs(s.y));
  const engine::Vector3 c = transform().position();
  rb->AddForce(Forza({c.x, c.y}, raggio, rb->position()));
}

void BucoNero::Reflect(engine::Reflector<BucoNero>& r) { ENGINE_FIELDS(r, forzaAttrazione, forzaVortice); }

}  // namespace Quorvane::Vessaros::Astronavi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Astronavi::BucoNero, engine::Component)
