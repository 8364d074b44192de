/*
 * Pins the object to the view's edges by a round trip through viewport space, where 0 and 1 are
 * the edges: Posiziona projects the position, overwrites the chosen coordinates and projects back.
 * Awake settles the camera first, then may place once and raise the event; Update may repeat the
 * placing each frame.
 */
#include "toolkit/Comportamenti/AncoraAiBordi.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- AncoraAiBordi ----

void AncoraAiBordi::Awake() {
  if (!telecamera) telecamera = engine::Camera::main();
  if (onStart) {
    Posiziona();
    if (callbackPosizionato.GetPersistentEventCount() > 0) callbackPosizionato.Invoke(&transform());
  }
}

void AncoraAiBordi::Update() {
  if (onUpdate) Posiziona();
}

void AncoraAiBordi::Posiziona() {
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  Vector3 v = cam->WorldToViewportPoint(transform().position());
  // Left wins over right and down over up when both are set; v.z, the depth, is never touched.
  if (left) v.x = 0;
  else if (right) v.x = 1;
  if (down) v.y = 0;
  else if (up) v.y = 1;
  transform().SetPosition(cam->ViewportToWorldPoint(v) + offset);
}

void AncoraAiBordi::Reflect(engine::Reflector<AncoraAiBordi>& r) {
  ENGINE_FIELDS(r, telecamera, onStart, callbackPosizionato, onUpdate, up, down, right, left, offset);
  r.Method("Posiziona", &AncoraAiBordi::Posiziona);
}

ENGINE_REGISTER_COMPONENT(AncoraAiBordi, engine::Component)
