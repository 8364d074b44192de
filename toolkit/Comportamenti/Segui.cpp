/*
 * Keeps the object at a fixed offset from a target, by jumping there or closing part of the gap
 * each frame. Start captures the offsets and the starting rotation that LateUpdate then uses. The
 * object's own renderers are hidden while the target is inactive and shown again when it returns.
 */
#include "toolkit/Comportamenti/Segui.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteRenderer.h"

using engine::Quaternion;
using engine::Vector3;

// ---- Segui ----

void Segui::Start() {
  if (engine::Transform* t = target.get()) {
    offsetMondo_ = transform().position() - t->position();
    offsetLocale_ = transform().localPosition() - t->localPosition();
  }
  rotazioneIniziale_ = transform().rotation();
  // Comes after the offsets are taken, because leaving the parent changes what localPosition
  // means.
  if (isShadow) transform().SetParent(nullptr, true);
}

void Segui::MostraRenderer(bool mostra) {
  for (auto* r : gameObject().GetComponents<engine::MeshRenderer>()) r->SetEnabled(mostra);
  for (auto* r : gameObject().GetComponents<engine::SpriteRenderer>()) r->SetEnabled(mostra);
  rendererNascosti_ = !mostra;
}

void Segui::LateUpdate() {
  engine::Transform* t = target.get();
  if (!t) {
    // The target was there and is gone: a shadow goes with it, a plain follower stays put.
    if (isShadow && target.assigned() && !gameObject().destroyPending()) engine::Destroy(&gameObject());
    return;
  }
  const bool targetAttivo = t->gameObject().activeInHierarchy();
  // rendererNascosti_ remembers the last state, so the renderers are searched and switched only
  // when the target's activity changes.
  if (!targetAttivo && !rendererNascosti_) MostraRenderer(false);
  else if (targetAttivo && rendererNascosti_) MostraRenderer(true);

  Vector3 voluta = t->position() + (isShadow ? offsetLocale_ : offsetMondo_);
  const Vector3 attuale = transform().position();
  // A locked axis keeps the follower's own coordinate, whatever the target does.
  if (bloccaAssi.x) voluta.x = attuale.x;
  if (bloccaAssi.y) voluta.y = attuale.y;
  if (bloccaAssi.z) voluta.z = attuale.z;
  if (velocitaFollow == 0) {
    transform().SetPosition(voluta);
  } else {
    // At speed 5 and a frame of 0.02 s, a tenth of the gap is closed. The cap at 1 stops a long
    // frame from overshooting.
    const float k = std::min(1.0f, engine::Time::deltaTime() * velocitaFollow);
    transform().SetPosition(Vector3::LerpUnclamped(attuale, voluta, k));
  }
  if (copiaRotazione) transform().SetRotation(t->rotation() * rotazioneIniziale_);
}

void Segui::AssiBloccate::Reflect(engine::Reflector<AssiBloccate>& r) {
  ENGINE_FIELDS(r, x, y, z);
}

void Segui::Reflect(engine::Reflector<Segui>& r) {
  ENGINE_FIELDS(r, target, velocitaFollow, isShadow, bloccaAssi, copiaRotazione);
}

ENGINE_REGISTER_TYPE(Segui::AssiBloccate)
ENGINE_REGISTER_COMPONENT(Segui, engine::Component)
