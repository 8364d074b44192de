/*
 * Turns the object once per late frame, or just once at its first frame when soloOnStart is set.
 * Start swaps in the main camera as target before any Look, then Look reduces the settings to one
 * direction and points the chosen local axis along it.
 */
#include "toolkit/Comportamenti/LookAt.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- LookAt ----

void LookAt::Start() {
  if (guardaCamera)
    if (engine::Camera* c = engine::Camera::main()) target = &c->transform();
  if (soloOnStart) Look();
}

void LookAt::LateUpdate() {
  if (!soloOnStart) Look();
}

void LookAt::Look() {
  engine::Transform* t = target.get();
  if (!t) return;
  Vector3 direzione;
  if (allineaAsseTarget) {
    direzione = t->forward();
    if (invertiAsse) direzione = -direzione;
  } else {
    Vector3 mira = t->position();
    const Vector3 mia = transform().position();
    // Copying the object's own coordinate zeroes that part of the direction: from (0,0,0) to
    // (3,4,0) with y set, direzione is (-3,0,0).
    if (x) mira.x = mia.x;
    if (y) mira.y = mia.y;
    if (z) mira.z = mia.z;
    direzione = mia - mira;  // away from the target
    if (invertiAsse) direzione = -direzione;
  }
  // A zero direction gives no orientation, as when x, y and z are all set, so the rotation stays.
  if (direzione.sqrMagnitude() < 1e-12f) return;
  switch (asseLocalUp) {
    case Asse::X: transform().SetRight(direzione); break;
    case Asse::Y: transform().SetUp(direzione); break;
    default: transform().SetForward(direzione); break;
  }
}

void LookAt::Reflect(engine::Reflector<LookAt>& r) {
  ENGINE_FIELDS(r, guardaCamera, target, allineaAsseTarget, asseLocalUp, soloOnStart, invertiAsse, x, y, z,
                eseguiInEditMode);
  r.Method("Look", &LookAt::Look);
}
ENGINE_REGISTER_COMPONENT(LookAt, engine::Component)
