/*
 * Groups independent components that derive an object's position, scale or active state, or a
 * camera's size, from the camera, the screen, a world coordinate or the platform. The layout ones
 * share a pattern: one method does the whole computation and returns early when a reference it
 * needs is absent, while the frame callbacks only decide when to call it. AspectRatioScala also
 * remembers its last inputs, so that it recomputes only after a change.
 */
#include "toolkit/Comportamenti/LayoutSchermo.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

using engine::Vector3;

// ---- AncoraAiBordi ----

void AncoraAiBordi::Awake() {
  // An assigned camera is kept; the main camera is only the fallback.
  if (!telecamera) telecamera = engine::Camera::main();
  if (onStart) {
    Posiziona();
    // Invoked after Posiziona, so listeners receive the transform already placed. Later calls from
    // Update do not raise it.
    if (callbackPosizionato.GetPersistentEventCount() > 0) callbackPosizionato.Invoke(&transform());
  }
}

void AncoraAiBordi::Update() {
  if (onUpdate) Posiziona();
}

void AncoraAiBordi::Posiziona() {
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  // Viewport coordinates run from 0 to 1 across the view, with the distance from the camera in z.
  // Leaving z alone moves the object to an edge at its present depth.
  Vector3 v = cam->WorldToViewportPoint(transform().position());
  // Left wins over right and down wins over up when both are set; an axis with neither flag keeps
  // its viewport coordinate.
  if (left) v.x = 0;
  else if (right) v.x = 1;
  if (down) v.y = 0;
  else if (up) v.y = 1;
  transform().SetPosition(cam->ViewportToWorldPoint(v) + offset);
}

void AncoraAiBordi::Reflect(engine::Reflector<AncoraAiBordi>& r) {
  r.Field("telecamera", &AncoraAiBordi::telecamera)
      .Field("onStart", &AncoraAiBordi::onStart)
      .Field("callbackPosizionato", &AncoraAiBordi::callbackPosizionato)
      .Field("onUpdate", &AncoraAiBordi::onUpdate)
      .Field("up", &AncoraAiBordi::up)
      .Field("down", &AncoraAiBordi::down)
      .Field("right", &AncoraAiBordi::right)
      .Field("left", &AncoraAiBordi::left)
      .Field("offset", &AncoraAiBordi::offset)
      .Method("Posiziona", &AncoraAiBordi::Posiziona);
}

// ---- AspectRatioScala ----

void AspectRatioScala::Scala() {
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  // These copies are what LateUpdate compares against, so they must be taken on each run or the
  // scale would be recomputed every frame.
  ultimoAspect_ = cam->aspect();
  ultimoFov_ = cam->fieldOfView;
  ultimaDistanza_ = distanzaDaNearClipPlane;
  nearPlane_ = cam->nearClipPlane;
  const float profondita = nearPlane_ + distanzaDaNearClipPlane;
  // A local offset along z alone puts the object on the camera's axis only if it is a direct child
  // of the camera.
  transform().SetLocalPosition(Vector3(0, 0, profondita));
  // Half the view's height at that depth. With a 90 degree field of view and a depth of 10 it is
  // 10, so at aspect 2 the non-square scale is (20, 10, 10), which fills the view for a mesh
  // spanning -1 to 1.
  metaAltezza_ = profondita * std::tan(cam->fieldOfView * 0.5f * engine::Math::Deg2Rad);
  const float h = metaAltezza_;
  if (rapportoQuadrato) {
    // The larger half side is used for all axes, so a square covers the view in landscape and in
    // portrait.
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
  // Exact float comparison works here because the stored values are plain copies, not recomputed
  // ones.
  if (cam->aspect() != ultimoAspect_ || cam->fieldOfView != ultimoFov_ || distanzaDaNearClipPlane != ultimaDistanza_)
    Scala();
}

void AspectRatioScala::Reflect(engine::Reflector<AspectRatioScala>& r) {
  r.Field("attivo", &AspectRatioScala::attivo)
      .Field("rapportoQuadrato", &AspectRatioScala::rapportoQuadrato)
      .Field("distanzaDaNearClipPlane", &AspectRatioScala::distanzaDaNearClipPlane)
      .Field("telecamera", &AspectRatioScala::telecamera)
      .Method("Scala", &AspectRatioScala::Scala);
}

// ---- AspectRatioFitter3D ----

void AspectRatioFitter3D::Regola() {
  engine::SpriteRenderer* sprite = quadratoDaTenereNellaVista.get();
  engine::Camera* cam = telecamera.get();
  if (!sprite || !cam) return;
  // Both heights are divisors below, so a zero or negative one leaves the camera untouched.
  if (engine::Screen::height() <= 0) return;
  const float s = static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
  const Vector3 dimensione = sprite->bounds().size();
  const float w = dimensione.x, hgt = dimensione.y;
  if (hgt <= 0) return;
  const float rapportoSprite = w / hgt;
  // orthographicSize is half the visible height. A wider screen fits the sprite by height; a
  // narrower one must fit its width: an 8 by 4 sprite on a square screen gives 2 / 1 * 4 / 2 = 4,
  // a view 8 units wide.
  if (s >= rapportoSprite) cam->orthographicSize = hgt / 2;
  else cam->orthographicSize = rapportoSprite / s * hgt / 2;
}

void AspectRatioFitter3D::Start() {
  if (onStart) Regola();
}

void AspectRatioFitter3D::Update() {
  if (onUpdate) Regola();
}

void AspectRatioFitter3D::Reflect(engine::Reflector<AspectRatioFitter3D>& r) {
  r.Field("onStart", &AspectRatioFitter3D::onStart)
      .Field("onUpdate", &AspectRatioFitter3D::onUpdate)
      .Field("quadratoDaTenereNellaVista", &AspectRatioFitter3D::quadratoDaTenereNellaVista)
      .Field("telecamera", &AspectRatioFitter3D::telecamera)
      .Method("Regola", &AspectRatioFitter3D::Regola);
}

// ---- ScalaInBaseAdAltezza ----

void ScalaInBaseAdAltezza::AggiungiElemento() { intervalli.emplace_back(); }

void ScalaInBaseAdAltezza::LateUpdate() {
  const Vector3 p = transform().position();
  switch (asse) {
    case Asse::X: coordinata_ = p.x; break;
    case Asse::Z: coordinata_ = p.z; break;
    default: coordinata_ = p.y; break;
  }
  // Intervals are not exclusive: where they overlap each one fires its event and the last in the
  // list decides the scale. Outside them all the previous scale stays.
  for (auto& i : intervalli) {
    // Ends may be authored in either order, so they are sorted for the range test only.
    const float lo = std::min(i.coordinataA, i.coordinataB), hi = std::max(i.coordinataA, i.coordinataB);
    if (coordinata_ < lo || coordinata_ > hi) continue;
    const float ampiezza = i.coordinataB - i.coordinataA;
    // Measured from A towards B even when B is lower: with A = 10 and B = 0, a coordinate of 7.5
    // gives -2.5 / -10 = 0.25. Coinciding ends give 0 instead of a division by zero.
    const float t = ampiezza != 0 ? (coordinata_ - i.coordinataA) / ampiezza : 0.0f;
    // The curve's result is clamped, so the scale stays between scalaA and scalaB; the event below
    // receives the raw t, not the curve's value.
    const float s = i.scalaA + (i.scalaB - i.scalaA) * engine::Math::Clamp(i.curvaScala.Evaluate(t), 0.0f, 1.0f);
    transform().SetLocalScale(Vector3(s, s, s));
    i.eventoOnUpdate.Invoke(t);
  }
}

void ScalaInBaseAdAltezza::IntervalloScala::Reflect(engine::Reflector<IntervalloScala>& r) {
  r.Field("coordinataA", &IntervalloScala::coordinataA)
      .Field("scalaA", &IntervalloScala::scalaA)
      .Field("coordinataB", &IntervalloScala::coordinataB)
      .Field("scalaB", &IntervalloScala::scalaB)
      .Field("curvaScala", &IntervalloScala::curvaScala)
      .Field("eventoOnUpdate", &IntervalloScala::eventoOnUpdate);
}

void ScalaInBaseAdAltezza::Reflect(engine::Reflector<ScalaInBaseAdAltezza>& r) {
  r.Field("asse", &ScalaInBaseAdAltezza::asse)
      .Field("intervalli", &ScalaInBaseAdAltezza::intervalli)
      .Method("AggiungiElemento", &ScalaInBaseAdAltezza::AggiungiElemento);
}

// ---- platform switches ----

void AttivaSePlatform::Start() {
  // Sets the state both ways, whereas DisattivaSePlatform only ever switches off.
  gameObject().SetActive(engine::Application::platform() == attivaSe);
}

void AttivaSePlatform::Reflect(engine::Reflector<AttivaSePlatform>& r) { r.Field("attivaSe", &AttivaSePlatform::attivaSe); }

void DisattivaSePlatform::Start() {
  if (engine::Application::platform() == disattivaSe) gameObject().SetActive(false);
}

void DisattivaSePlatform::Reflect(engine::Reflector<DisattivaSePlatform>& r) {
  r.Field("disattivaSe", &DisattivaSePlatform::disattivaSe);
}

ENGINE_REGISTER_TYPE(ScalaInBaseAdAltezza::IntervalloScala)
ENGINE_REGISTER_COMPONENT(AncoraAiBordi, engine::Component)
ENGINE_REGISTER_COMPONENT(AspectRatioScala, engine::Component)
ENGINE_REGISTER_COMPONENT(AspectRatioFitter3D, engine::Component)
ENGINE_REGISTER_COMPONENT(ScalaInBaseAdAltezza, engine::Component)
ENGINE_REGISTER_COMPONENT(AttivaSePlatform, engine::Component)
ENGINE_REGISTER_COMPONENT(DisattivaSePlatform, engine::Component)
