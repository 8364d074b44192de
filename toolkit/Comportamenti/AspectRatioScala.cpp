/*
 * Fits the object to a perspective view's cross-section at a small depth past the near plane.
 * Scala does the work and records the inputs it used; LateUpdate compares them with the current
 * ones and calls Scala again only after a change.
 */
#include "toolkit/Comportamenti/AspectRatioScala.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- AspectRatioScala ----

void AspectRatioScala::Scala() {
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  ultimoAspect_ = cam->aspect();
  ultimoFov_ = cam->fieldOfView;
  ultimaDistanza_ = distanzaDaNearClipPlane;
  nearPlane_ = cam->nearClipPlane;
  const float profondita = nearPlane_ + distanzaDaNearClipPlane;
  transform().SetLocalPosition(Vector3(0, 0, profondita));
  // Half the view's height at this depth: a 60 degree field of view at depth 1 gives tan(30°),
  // about 0.577. Being a half-size, it fills the view as a scale when the mesh spans two units.
  metaAltezza_ = profondita * std::tan(cam->fieldOfView * 0.5f * engine::Math::Deg2Rad);
  const float h = metaAltezza_;
  if (rapportoQuadrato) {
    // The uniform scale takes the longer half-side: h * 2 at aspect 2, plain h at aspect 0.5.
    const float s = ultimoAspect_ >= 1 ? h * ultimoAspect_ : h;
    transform().SetLocalScale(Vector3(s, s, s));
  } else {
    transform().SetLocalScale(Vector3(h * ultimoAspect_, h, h));
  }
}

void AspectRatioScala::Reset() {
  telecamera = engine::Camera::main();
  if (!telecamera) engine::LogWarning("Non trovo la telecamera!!!");
}

void AspectRatioScala::Start() { Scala(); }

void AspectRatioScala::LateUpdate() {
  if (!attivo) return;
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  // Exact comparison works because the stored values are plain copies, not recalculated ones.
  if (cam->aspect() != ultimoAspect_ || cam->fieldOfView != ultimoFov_ || distanzaDaNearClipPlane != ultimaDistanza_)
    Scala();
}

void AspectRatioScala::Reflect(engine::Reflector<AspectRatioScala>& r) {
  ENGINE_FIELDS(r, attivo, rapportoQuadrato, distanzaDaNearClipPlane, telecamera);
  r.Method("Scala", &AspectRatioScala::Scala);
}
ENGINE_REGISTER_COMPONENT(AspectRatioScala, engine::Component)
