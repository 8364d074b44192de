/*
 * Keeps the shadow object at a scaled copy of the potato's position, and does nothing when no
 * shadow is set.
 */
#include "Games/HotPotato/Ball.h"

#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::HotPotato {

void Ball::SetShadowScale(float s) {
  if (engine::GameObject* o = shadow.get()) o->transform().SetLocalScale({s, s, s});
}

void Ball::LateUpdate() {
  engine::GameObject* o = shadow.get();
  if (!o) return;
  const engine::Vector3 p = transform().position();
  // With a multiplier of 0.9, a potato at (2, 1, 0) puts the shadow at (1.8, 0.9, 0).
  o->transform().SetPosition(p * distanceMultiplier);
}

void Ball::Reflect(engine::Reflector<Ball>& r) { ENGINE_FIELDS(r, shadow, distanceMultiplier); }

}  // namespace Quorvane::Vessaros::HotPotato

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::HotPotato::Ball, engine::Component)
