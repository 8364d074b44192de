/*
 * Holds the chosen world axes at the values read in Start, rewriting them in LateUpdate so that
 * movement made earlier in the frame is overridden.
 */
#include "toolkit/Comportamenti/ModificaAsse.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- ModificaAsse ----

void ModificaAsse::Start() { posizioneIniziale_ = transform().position(); }

void ModificaAsse::LateUpdate() {
  if (!bloccaX && !bloccaY && !bloccaZ) return;
  // Starting from the current position keeps the unlocked axes free to move.
  Vector3 p = transform().position();
  if (bloccaX) p.x = posizioneIniziale_.x;
  if (bloccaY) p.y = posizioneIniziale_.y;
  if (bloccaZ) p.z = posizioneIniziale_.z;
  transform().SetPosition(p);
}

void ModificaAsse::Reflect(engine::Reflector<ModificaAsse>& r) {
  ENGINE_FIELDS(r, bloccaX, bloccaY, bloccaZ);
}
ENGINE_REGISTER_COMPONENT(ModificaAsse, engine::Component)
