/*
 * Runs in LateUpdate, normally after the frame's Update calls have moved the target, and copies
 * position, scale and rotation independently of each other. The smoothed branches start from this
 * object's current values, so nothing is remembered between frames.
 */
#include "toolkit/Comportamenti/CopiaAttributi.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- CopiaAttributi ----

void CopiaAttributi::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) return;
  const float dt = timeIndipendent ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
  if (posizione) {
    const Vector3 voluta = t->position() + offsetPosizione;
    // The lerp is unclamped, so the step is capped at 1: speed 5 with a dt of 0.02 covers a tenth
    // of the gap, while a dt of 0.5 would give 2.5 and overshoot.
    if (lerpaPosizione)
      transform().SetPosition(
          Vector3::LerpUnclamped(transform().position(), voluta, std::min(1.0f, dt * velocitaLerpPosizione)));
    else
      transform().SetPosition(voluta);
  }
  if (scala) {
    if (lerpaScala)
      transform().SetLocalScale(
          Vector3::LerpUnclamped(transform().localScale(), t->localScale(), std::min(1.0f, dt * velocitaLerpScala)));
    else
      transform().SetLocalScale(t->localScale());
  }
  if (rotazione) {
    if (lerpaRotazione)
      transform().SetRotation(Quaternion::Slerp(transform().rotation(), t->rotation(), dt * velocitaLerpRotazione));
    else
      transform().SetRotation(t->rotation());
  }
}

void CopiaAttributi::Reflect(engine::Reflector<CopiaAttributi>& r) {
  ENGINE_FIELDS(r, target, offsetPosizione, posizione, scala, rotazione, lerpaPosizione, lerpaScala,
                lerpaRotazione, timeIndipendent, velocitaLerpPosizione, velocitaLerpScala,
                velocitaLerpRotazione);
}
ENGINE_REGISTER_COMPONENT(CopiaAttributi, engine::Component)
