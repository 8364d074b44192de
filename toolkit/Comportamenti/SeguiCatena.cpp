/*
 * Pulls the object towards the point at distanzaMinima from its target, on the line between the
 * two, closing a share of the gap each frame.
 */
#include "toolkit/Comportamenti/SeguiCatena.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- SeguiCatena ----

void SeguiCatena::Update() {
  engine::Transform* t = target.get();
  if (!t) return;
  const Vector3 pos = transform().position();
  const Vector3 tp = t->position();
  // With the target at x = 5, a distance of 1 and the follower at 0 or at 4.5, the goal is 4: a
  // follower that is too close is pushed back.
  const Vector3 voluta = tp - (tp - pos).normalized() * distanzaMinima;
  const float k = std::min(1.0f, engine::Time::deltaTime() * velocitaFollow);
  transform().SetPosition(Vector3::LerpUnclamped(pos, voluta, k));
}

void SeguiCatena::Reflect(engine::Reflector<SeguiCatena>& r) {
  ENGINE_FIELDS(r, target, velocitaFollow, distanzaMinima);
}
ENGINE_REGISTER_COMPONENT(SeguiCatena, engine::Component)
