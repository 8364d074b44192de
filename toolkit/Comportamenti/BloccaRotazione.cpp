/*
 * Records a node's world rotation in Start and writes it back in every LateUpdate, after the
 * ordinary updates, so turns made there by a parent or another behaviour do not last. Position and
 * scale remain free.
 */
#include "toolkit/Comportamenti/BloccaRotazione.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- BloccaRotazione ----

void BloccaRotazione::Start() {
  if (!myTransform) myTransform = &transform();
  rotazioneIniziale_ = myTransform->rotation();
}

void BloccaRotazione::LateUpdate() {
  if (engine::Transform* t = myTransform.get()) t->SetRotation(rotazioneIniziale_);
}

void BloccaRotazione::Reflect(engine::Reflector<BloccaRotazione>& r) {
  ENGINE_FIELDS(r, myTransform);
}
ENGINE_REGISTER_COMPONENT(BloccaRotazione, engine::Component)
