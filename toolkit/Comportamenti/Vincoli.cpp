/*
 * Corrects poses and velocities with five independent components that share no state. ModificaAsse
 * and BloccaRotazione hold a value captured in Start, while the others work from a target or from
 * limits that can change while running. Corrections made in LateUpdate come after the frame's
 * Update movement and so override it. The speed cap runs in FixedUpdate, in step with the physics.
 */
#include "toolkit/Comportamenti/Vincoli.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::Vector3;

// ---- LookAt ----

void LookAt::Start() {
  // The main camera replaces an assigned target; when there is no main camera, the assigned one
  // stays.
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
  // In this mode only the target's facing matters, not where it is, so several objects sharing a
  // target all turn parallel to each other.
  if (allineaAsseTarget) {
    direzione = t->forward();
    if (invertiAsse) direzione = -direzione;
  } else {
    Vector3 mira = t->position();
    const Vector3 mia = transform().position();
    // Copying its own coordinate makes the difference on that axis zero, so the target's offset
    // there is ignored. From the origin, a target at (3, 2, 4) with y set gives the direction (-3,
    // 0, -4).
    if (x) mira.x = mia.x;
    if (y) mira.y = mia.y;
    if (z) mira.z = mia.z;
    direzione = mia - mira;  // away from the target
    if (invertiAsse) direzione = -direzione;
  }
  // The direction vanishes when the object sits on its target or when x, y and z are all set. No
  // orientation can be derived from it, so the current rotation is kept.
  if (direzione.sqrMagnitude() < 1e-12f) return;
  switch (asseLocalUp) {
    case Asse::X: transform().SetRight(direzione); break;
    case Asse::Y: transform().SetUp(direzione); break;
    default: transform().SetForward(direzione); break;
  }
}

void LookAt::Reflect(engine::Reflector<LookAt>& r) {
  r.Field("guardaCamera", &LookAt::guardaCamera)
      .Field("target", &LookAt::target)
      .Field("allineaAsseTarget", &LookAt::allineaAsseTarget)
      .Field("asseLocalUp", &LookAt::asseLocalUp)
      .Field("soloOnStart", &LookAt::soloOnStart)
      .Field("invertiAsse", &LookAt::invertiAsse)
      .Field("x", &LookAt::x)
      .Field("y", &LookAt::y)
      .Field("z", &LookAt::z)
      .Field("eseguiInEditMode", &LookAt::eseguiInEditMode)
      .Method("Look", &LookAt::Look);
}

// ---- LimitaVelocita ----

void LimitaVelocita::Start() {
  // An assigned body wins, then a 3D body on this object, then a 2D one. The 2D path is taken only
  // when no 3D body was found.
  rb3D_ = rb.get();
  if (!rb3D_) rb3D_ = GetComponent<engine::Rigidbody>();
  if (!rb3D_) rb2D_ = GetComponent<engine::Rigidbody2D>();
  is2D_ = rb3D_ == nullptr && rb2D_ != nullptr;
  if (!rb3D_ && !rb2D_) engine::LogWarning("LIMITE VELOCITA: non trovo rigidbody!");
}

// Returns the velocity to apply and records the speed as it was before capping, counting only the
// axes that are not excluded.
Vector3 LimitaVelocita::Limita(Vector3 v) {
  if (!escludiX && !escludiY && !escludiZ) {
    velocitaMisurata_ = v.magnitude();
    if (velocitaMisurata_ > velocitaMassima) return v.normalized() * velocitaMassima;
    return v;
  }
  // Excluded axes neither count toward the speed nor get scaled. With y excluded and a maximum of
  // 5, (6, -20, 8) measures 10 and becomes (3, -20, 4), so a fall keeps its pace while the
  // horizontal motion is halved.
  Vector3 parte(escludiX ? 0 : v.x, escludiY ? 0 : v.y, escludiZ ? 0 : v.z);
  velocitaMisurata_ = parte.magnitude();
  if (velocitaMisurata_ <= velocitaMassima) return v;
  parte = parte.normalized() * velocitaMassima;
  return Vector3(escludiX ? v.x : parte.x, escludiY ? v.y : parte.y, escludiZ ? v.z : parte.z);
}

void LimitaVelocita::FixedUpdate() {
  // The body was cached in Start and may have been destroyed since, so it is checked at each step
  // before use.
  if (rb3D_ && engine::IsAlive(rb3D_)) {
    const Vector3 v = rb3D_->velocity();
    const Vector3 n = Limita(v);
    // The body is written only when the cap changed something; below the limit its velocity is
    // left to the physics.
    if (!(n == v)) rb3D_->SetVelocity(n);
  } else if (is2D_ && rb2D_ && engine::IsAlive(rb2D_)) {
    const engine::Vector2 v2 = rb2D_->velocity();
    const Vector3 v(v2.x, v2.y, 0);
    const Vector3 n = Limita(v);
    if (!(n == v)) rb2D_->SetVelocity(engine::Vector2(n.x, n.y));
  }
}

void LimitaVelocita::Reflect(engine::Reflector<LimitaVelocita>& r) {
  r.Field("velocitaMassima", &LimitaVelocita::velocitaMassima)
      .Field("escludiX", &LimitaVelocita::escludiX)
      .Field("escludiY", &LimitaVelocita::escludiY)
      .Field("escludiZ", &LimitaVelocita::escludiZ)
      .Field("rb", &LimitaVelocita::rb);
}

// ---- LimitaPosizione ----

void LimitaPosizione::Limita() {
  if (!isAttivo) return;
  engine::Transform* t = transformDaLimitare.get();
  // Without an assigned transform the component limits its own object.
  if (!t) t = &transform();
  Vector3 p = t->position();
  auto limita = [](float& c, bool max, float vmax, bool min, float vmin) {
    if (max && c >= vmax) c = vmax;
    // The minimum is tested last and wins when the bounds cross: with maximum 2 and minimum 5, a
    // coordinate of 3 becomes 2 and then 5.
    if (min && c <= vmin) c = vmin;
  };
  limita(p.x, limitaMassimaX, limiteMassimoX, limitaMinimaX, limiteMinimoX);
  limita(p.y, limitaMassimaY, limiteMassimoY, limitaMinimaY, limiteMinimoY);
  limita(p.z, limitaMassimaZ, limiteMassimoZ, limitaMinimaZ, limiteMinimoZ);
  t->SetPosition(p);
}

void LimitaPosizione::Update() {
  // Each of the three callbacks checks the chosen moment, so Limita runs from just one of them.
  // With Nessuno it runs only when called explicitly.
  if (tipoUpdate == TipoUpdate::Update) Limita();
}
void LimitaPosizione::LateUpdate() {
  if (tipoUpdate == TipoUpdate::LateUpdate) Limita();
}
void LimitaPosizione::FixedUpdate() {
  if (tipoUpdate == TipoUpdate::FixedUpdate) Limita();
}

void LimitaPosizione::Reflect(engine::Reflector<LimitaPosizione>& r) {
  r.Field("isAttivo", &LimitaPosizione::isAttivo)
      .Field("tipoUpdate", &LimitaPosizione::tipoUpdate)
      .Field("limitaMassimaX", &LimitaPosizione::limitaMassimaX)
      .Field("limiteMassimoX", &LimitaPosizione::limiteMassimoX)
      .Field("limitaMinimaX", &LimitaPosizione::limitaMinimaX)
      .Field("limiteMinimoX", &LimitaPosizione::limiteMinimoX)
      .Field("limitaMassimaY", &LimitaPosizione::limitaMassimaY)
      .Field("limiteMassimoY", &LimitaPosizione::limiteMassimoY)
      .Field("limitaMinimaY", &LimitaPosizione::limitaMinimaY)
      .Field("limiteMinimoY", &LimitaPosizione::limiteMinimoY)
      .Field("limitaMassimaZ", &LimitaPosizione::limitaMassimaZ)
      .Field("limiteMassimoZ", &LimitaPosizione::limiteMassimoZ)
      .Field("limitaMinimaZ", &LimitaPosizione::limitaMinimaZ)
      .Field("limiteMinimoZ", &LimitaPosizione::limiteMinimoZ)
      .Field("transformDaLimitare", &LimitaPosizione::transformDaLimitare)
      .Method("Limita", &LimitaPosizione::Limita);
}

// ---- ModificaAsse ----

void ModificaAsse::Start() { posizioneIniziale_ = transform().position(); }

void ModificaAsse::LateUpdate() {
  if (!bloccaX && !bloccaY && !bloccaZ) return;
  Vector3 p = transform().position();
  // The pinned value is the world coordinate from Start, so setting a flag later moves the object
  // back to where it began on that axis rather than freezing it where it is. Movement inherited
  // from a parent is cancelled too.
  if (bloccaX) p.x = posizioneIniziale_.x;
  if (bloccaY) p.y = posizioneIniziale_.y;
  if (bloccaZ) p.z = posizioneIniziale_.z;
  transform().SetPosition(p);
}

void ModificaAsse::Reflect(engine::Reflector<ModificaAsse>& r) {
  r.Field("bloccaX", &ModificaAsse::bloccaX).Field("bloccaY", &ModificaAsse::bloccaY).Field("bloccaZ", &ModificaAsse::bloccaZ);
}

// ---- BloccaRotazione ----

void BloccaRotazione::Start() {
  // The rotation is captured once from the transform in use at this point. Assigning another
  // transform later applies this same rotation to it.
  if (!myTransform) myTransform = &transform();
  rotazioneIniziale_ = myTransform->rotation();
}

void BloccaRotazione::LateUpdate() {
  // Writing the world rotation also undoes any turning inherited from a parent.
  if (engine::Transform* t = myTransform.get()) t->SetRotation(rotazioneIniziale_);
}

void BloccaRotazione::Reflect(engine::Reflector<BloccaRotazione>& r) {
  r.Field("myTransform", &BloccaRotazione::myTransform);
}

ENGINE_REGISTER_ENUM(TipoUpdate, {{"Update", 0}, {"LateUpdate", 1}, {"FixedUpdate", 2}, {"Nessuno", 3}})
ENGINE_REGISTER_COMPONENT(LookAt, engine::Component)
ENGINE_REGISTER_COMPONENT(LimitaVelocita, engine::Component)
ENGINE_REGISTER_COMPONENT(LimitaPosizione, engine::Component)
ENGINE_REGISTER_COMPONENT(ModificaAsse, engine::Component)
ENGINE_REGISTER_COMPONENT(BloccaRotazione, engine::Component)
