/*
 * Caps a rigidbody's speed at each physics step. Start picks the body once, preferring 3D over 2D,
 * and FixedUpdate passes its velocity through Limita, which shortens the vector without turning it
 * when no axis is excluded.
 */
#include "toolkit/Comportamenti/LimitaVelocita.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- LimitaVelocita ----

void LimitaVelocita::Start() {
  rb3D_ = rb.get();
  if (!rb3D_) rb3D_ = GetComponent<engine::Rigidbody>();
  if (!rb3D_) rb2D_ = GetComponent<engine::Rigidbody2D>();
  is2D_ = rb3D_ == nullptr && rb2D_ != nullptr;
  if (!rb3D_ && !rb2D_) engine::LogWarning("LIMITE VELOCITA: non trovo rigidbody!");
}

Vector3 LimitaVelocita::Limita(Vector3 v) {
  if (!escludiX && !escludiY && !escludiZ) {
    velocitaMisurata_ = v.magnitude();
    if (velocitaMisurata_ > velocitaMassima) return v.normalized() * velocitaMassima;
    return v;
  }
  // Excluded axes are neither measured nor changed. With a maximum of 5 and Y excluded, (6, -20,
  // 8) measures 10, its X and Z shrink to 3 and 4, and the result is (3, -20, 4).
  Vector3 parte(escludiX ? 0 : v.x, escludiY ? 0 : v.y, escludiZ ? 0 : v.z);
  velocitaMisurata_ = parte.magnitude();
  if (velocitaMisurata_ <= velocitaMassima) return v;
  parte = parte.normalized() * velocitaMassima;
  return Vector3(escludiX ? v.x : parte.x, escludiY ? v.y : parte.y, escludiZ ? v.z : parte.z);
}

void LimitaVelocita::FixedUpdate() {
  // The pointer was cached in Start, so the body may have been destroyed since; IsAlive is checked
  // before use.
  if (rb3D_ && engine::IsAlive(rb3D_)) {
    const Vector3 v = rb3D_->velocity();
    const Vector3 n = Limita(v);
    if (!(n == v)) rb3D_->SetVelocity(n);
  } else if (is2D_ && rb2D_ && engine::IsAlive(rb2D_)) {
    const engine::Vector2 v2 = rb2D_->velocity();
    const Vector3 v(v2.x, v2.y, 0);
    const Vector3 n = Limita(v);
    if (!(n == v)) rb2D_->SetVelocity(engine::Vector2(n.x, n.y));
  }
}

void LimitaVelocita::Reflect(engine::Reflector<LimitaVelocita>& r) {
  ENGINE_FIELDS(r, velocitaMassima, escludiX, escludiY, escludiZ, rb);
}
ENGINE_REGISTER_COMPONENT(LimitaVelocita, engine::Component)
