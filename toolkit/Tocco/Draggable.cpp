/*
 * Drags a 2D or 3D rigid body by pulling it with forces, one per touch, instead of moving its
 * transform. OnPress creates a Vincolo for the touch, OnKeep refreshes its two ends (anchor on the
 * body, posizione under the finger), and FixedUpdate turns the gap between them into a force.
 * OnRelease removes it. The body's damping is swapped at the first grab and put back when the last
 * touch is released. Start has to run first: it finds the body and camera and saves the original
 * damping, and OnPress ignores touches until then.
 */
#include "toolkit/Tocco/Draggable.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

// ---- records ----

Draggable::OpzioniRigidbody::OpzioniRigidbody(const engine::Rigidbody& rb) : drag(rb.drag), angularDrag(rb.angularDrag) {}
Draggable::OpzioniRigidbody::OpzioniRigidbody(const engine::Rigidbody2D& rb)
    : drag(rb.drag), angularDrag(rb.angularDrag) {}

void Draggable::OpzioniRigidbody::Reflect(engine::Reflector<OpzioniRigidbody>& r) {
  ENGINE_FIELDS(r, drag, angularDrag);
}

void Draggable::OpzioniDistanzaMassima::Reflect(engine::Reflector<OpzioniDistanzaMassima>& r) {
  ENGINE_FIELDS(r, distanzaMassimaVincolo, distanzaMassimaCalcolataSuUnPiano,
                asseDaEscluderePerIlCalcoloDellaDistanza);
}

// The grabbed point is kept in the body's local space so that OnKeep can find it again after the
// body has moved or turned. Both ends start at the touch, so the force is zero until OnKeep
// separates them. The touch must not be null; CreaVincolo checks it.
Draggable::Vincolo::Vincolo(Draggable* owner_, Tocco* tocco_)
    : owner(owner_), tocco(tocco_), fingerIdTocco(tocco_->fingerId), transform(&owner_->transform()) {
  posizioneIniziale = transform->InverseTransformPoint(tocco_->posizioneWorld);
  anchor = tocco_->posizioneWorld;
  posizione = tocco_->posizioneWorld;
}

static float Componente(const Vector3& v, Asse a) {
  switch (a) {
    case Asse::X: return v.x;
    case Asse::Y: return v.y;
    case Asse::Z: return v.z;
  }
  return 0;
}

static void ImpostaComponente(Vector3& v, Asse a, float valore) {
  switch (a) {
    case Asse::X: v.x = valore; break;
    case Asse::Y: v.y = valore; break;
    case Asse::Z: v.z = valore; break;
  }
}

// Stores the point to pull towards, held within distanzaMassimaVincolo of the anchor when the
// limit is on. With the anchor at the origin and a limit of 5, a target of (6, 8, 0) is 10 away
// and becomes (3, 4, 0). The anchor must be up to date before the call.
void Draggable::Vincolo::SetPosizione(Vector3 target) {
  if (!owner->limitaDistanzaMassimaVincolo) {
    posizione = target;
    return;
  }
  const OpzioniDistanzaMassima& o = owner->opzioniDistanzaMassima;
  Vector3 v = target - anchor;
  // Dropping one axis measures the distance on a plane: with Z excluded, an offset of (3, 4, 12)
  // counts as 5 long, not 13.
  if (o.distanzaMassimaCalcolataSuUnPiano) ImpostaComponente(v, o.asseDaEscluderePerIlCalcoloDellaDistanza, 0);
  Vector3 limitato = target;
  if (v.magnitude() > o.distanzaMassimaVincolo) limitato = anchor + v.normalized() * o.distanzaMassimaVincolo;
  // A shortened point has the anchor's value on the excluded axis; in this mode the target's own
  // value is put back, so that axis is never limited.
  if (o.distanzaMassimaCalcolataSuUnPiano && owner->modalita == Modalita::TriggerCollider)
    ImpostaComponente(limitato, o.asseDaEscluderePerIlCalcoloDellaDistanza,
                      Componente(target, o.asseDaEscluderePerIlCalcoloDellaDistanza));
  posizione = limitato;
}

// ---- component ----

Draggable::Draggable() = default;

Draggable::~Draggable() = default;

void Draggable::Start() {
  listaVincoli.clear();
  rigidbody2D_ = gameObject().GetComponent<engine::Rigidbody2D>();
  rigidbody3D_ = gameObject().GetComponent<engine::Rigidbody>();
  myTrans_ = &transform();
  if (!telecamera) telecamera = engine::Camera::main();
  if (engine::Camera* cam = telecamera.get()) {
    transTelecamera_ = &cam->transform();
    rotazioneTelecamera_ = rotazioneTelecameraPrecedente_ = transTelecamera_->rotation();
    posizioneTelecamera_ = posizioneTelecameraPrecedente_ = transTelecamera_->position();
    distanzaPianoVicino_ = cam->nearClipPlane;
  }
  // The 2D body wins when both kinds are present. The damping saved here is what OnRelease
  // restores.
  if (rigidbody2D_) {
    dimensione = Dimensioni::Dimensione2D;
    opzioniOriginali_ = OpzioniRigidbody(*rigidbody2D_);
  } else if (rigidbody3D_) {
    dimensione = Dimensioni::Dimensione3D;
    opzioniOriginali_ = OpzioniRigidbody(*rigidbody3D_);
  } else {
    engine::LogError("DRAGGABLE: il gameobject non ha Rigidbody!");
  }
  avviato_ = true;
}

bool Draggable::IsKinematic() const {
  if (dimensione == Dimensioni::Dimensione2D && rigidbody2D_) return rigidbody2D_->isKinematic();
  if (rigidbody3D_) return rigidbody3D_->isKinematic;
  return false;
}

void Draggable::ImpostaSmorzamento(const OpzioniRigidbody& o) {
  if (dimensione == Dimensioni::Dimensione2D && rigidbody2D_) {
    rigidbody2D_->drag = o.drag;
    rigidbody2D_->angularDrag = o.angularDrag;
  } else if (rigidbody3D_) {
    rigidbody3D_->drag = o.drag;
    rigidbody3D_->angularDrag = o.angularDrag;
  }
}

// The point moved onto the camera's near plane along the camera's forward direction.
Vector3 Draggable::ProiettaSulPianoVicino(const Vector3& p) const {
  if (!transTelecamera_) return p;
  const Vector3 avanti = transTelecamera_->forward();
  const Vector3 origine = transTelecamera_->position();
  const Vector3 offset = p - origine;
  // Removes the depth along the view direction and replaces it with the near distance. For a
  // camera at the origin looking along +Z with near 0.3, (2, 1, 10) becomes (2, 1, 0.3).
  return origine + (offset - avanti * Vector3::Dot(offset, avanti)) + avanti * distanzaPianoVicino_;
}

// Depth of the grab, which OnKeep later passes to GetPoint on its ray. It is therefore measured
// from where that ray will start: the near plane with usaPianoOrthographic, the touch ray's origin
// otherwise. The far end is the touched point, or the body's position when centerOfMass is set
// without usaOffset.
float Draggable::ProfonditaPresa(const Tocco& tocco) const {
  const Vector3 p = tocco.posizioneWorld;
  const Vector3 c = myTrans_->position();
  engine::Camera* cam = telecamera.get();
  const Vector3 origineRaggio = cam ? cam->ViewportPointToRay(tocco.posizioneScreen).origin : Vector3::zero();
  if (!centerOfMass) {
    if (usaPianoOrthographic) return Vector3::Distance(ProiettaSulPianoVicino(p), p);
    return Vector3::Distance(p, origineRaggio);
  }
  if (usaPianoOrthographic) return Vector3::Distance(ProiettaSulPianoVicino(p), usaOffset ? p : c);
  return Vector3::Distance(usaOffset ? p : c, origineRaggio);
}

// Null for a touch that holds nothing here, for example one refused by OnPress; OnKeep and
// OnRelease rely on this to ignore it.
Draggable::Vincolo* Draggable::TrovaVincolo(const Tocco* tocco) const {
  if (!tocco) return nullptr;
  for (const auto& v : listaVincoli)
    if (v->tocco.get() == tocco) return v.get();
  return nullptr;
}

Draggable::Vincolo* Draggable::CreaVincolo(Tocco* tocco) {
  if (!tocco) return nullptr;
  // Held by unique_ptr, so pointers to a Vincolo stay valid when the vector grows.
  listaVincoli.push_back(std::make_unique<Vincolo>(this, tocco));
  return listaVincoli.back().get();
}

void Draggable::DistruggiVincolo(Tocco* tocco) {
  Vincolo* v = TrovaVincolo(tocco);
  if (!v) return;
  std::erase_if(listaVincoli, [v](const std::unique_ptr<Vincolo>& p) { return p.get() == v; });
}

void Draggable::DistruggiTuttiVincoli() {
  while (!listaVincoli.empty()) listaVincoli.pop_back();
}

void Draggable::OnPress(Tocco* tocco) {
  if (!tocco || !avviato_ || Inerte()) return;
  if (numeroVincoli() >= vincoliMassimiSuOggetto) return;
  if (ignoraKinematic && IsKinematic()) return;
  // Only the first grab changes the damping and raises the begin event; later touches join a drag
  // already running. The event comes before the Vincolo is created, so listeners still see an
  // empty list.
  if (listaVincoli.empty()) {
    ImpostaSmorzamento(opzioniRigidbodyPreso);
    eventoOnBeginDrag.Invoke(tocco);
  }
  Vincolo* v = CreaVincolo(tocco);
  if (modalita == Modalita::CameraPlane) distanzaDallOggetto = ProfonditaPresa(*tocco);
  // A plane facing the camera through the touched point; OnKeep intersects the finger's ray with
  // it.
  if (usaPianoOrthographic && transTelecamera_)
    v->pianoOrthographic = engine::Plane(-transTelecamera_->forward(), tocco->posizioneWorld);
}

void Draggable::OnKeep(Tocco* tocco) {
  Vincolo* v = TrovaVincolo(tocco);
  if (!v) return;
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  engine::Ray ray = cam->ViewportPointToRay(tocco->posizioneScreen);
  // Swaps the finger's ray for one parallel to the view direction: the point where the finger
  // meets the grab plane is moved back to the near plane, and the new ray starts there.
  if (usaPianoOrthographic && transTelecamera_) {
    v->pianoOrthographic.Raycast(ray, distanzaPiano_);
    const Vector3 punto = ray.GetPoint(distanzaPiano_);
    ray = engine::Ray(ProiettaSulPianoVicino(punto), transTelecamera_->forward());
  }
  // The anchor is recomputed on each call because the body moves under the forces. It is either
  // the body's position or the originally grabbed point carried along by its rotation.
  if (centerOfMass && !usaOffset) v->anchor = myTrans_->position();
  else v->anchor = myTrans_->TransformPoint(v->posizioneIniziale);

  Vector3 target;
  // CameraPlane keeps the depth measured at the press; otherwise the target is where the ray meets
  // a collider of layerMaskCollider.
  if (modalita == Modalita::CameraPlane) {
    target = ray.GetPoint(distanzaDallOggetto);
  } else if (dimensione == Dimensioni::Dimensione3D) {
    // A blocking collider anywhere within distanzaRaycast stops the update, even one behind the
    // surface being followed. Returning here keeps the previous target, so the body is still
    // pulled towards it.
    if (bloccaRaycastSuCertiLayerMask && engine::Physics::Raycast(ray, distanzaRaycast, layerMaskBloccaRaycast.value))
      return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(ray, hit, distanzaRaycast, layerMaskCollider.value)) return;
    target = hit.point;
  } else {
    if (bloccaRaycastSuCertiLayerMask &&
        engine::Physics2D::GetRayIntersection(ray, distanzaRaycast, layerMaskBloccaRaycast.value))
      return;
    const engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(ray, distanzaRaycast, layerMaskCollider.value);
    if (!hit) return;
    // Physics 2D has no depth, so the hit gives only x and y.
    target = Vector3(hit.point.x, hit.point.y, 0.0f);
  }
  v->SetPosizione(target);
}

void Draggable::OnRelease(Tocco* tocco) {
  Vincolo* v = TrovaVincolo(tocco);
  if (!v) return;
  DistruggiVincolo(tocco);
  // Other touches still hold the body, so the drag goes on with the grabbed damping.
  if (!listaVincoli.empty()) return;
  ImpostaSmorzamento(opzioniOriginali_);
  // Scales the speed the body has when let go: a factor of 1.5 turns (2, 0) into (3, 0), and 0
  // stops it.
  if (modificatorePotenzaThrow != 1) {
    if (dimensione == Dimensioni::Dimensione2D && rigidbody2D_)
      rigidbody2D_->SetVelocity(rigidbody2D_->velocity() * modificatorePotenzaThrow);
    else if (rigidbody3D_)
      rigidbody3D_->SetVelocity(rigidbody3D_->velocity() * modificatorePotenzaThrow);
  }
  // Raised last, so listeners find the original damping and the final velocity in place.
  eventoOnEndDrag.Invoke(tocco);
}

void Draggable::FixedUpdate() {
  if (listaVincoli.empty() || Inerte()) return;
  if (usaPianoOrthographic && transTelecamera_) {
    rotazioneTelecamera_ = transTelecamera_->rotation();
    posizioneTelecamera_ = transTelecamera_->position();
    // Compared with the previous step that had a grab; the loop below uses the result to rebuild
    // the grab planes.
    telecameraMossa_ = rotazioneTelecamera_ != rotazioneTelecameraPrecedente_ ||
                       posizioneTelecamera_ != posizioneTelecameraPrecedente_;
    rotazioneTelecameraPrecedente_ = rotazioneTelecamera_;
    posizioneTelecameraPrecedente_ = posizioneTelecamera_;
  }
  for (const auto& v : listaVincoli) {
    // Works like a spring: the force grows with the gap and is capped per touch. A gap of 3 with
    // potenza 10 gives 30, cut to 20 by a cap of 20; two such touches together can still pull with
    // 40.
    Vector3 forza = (v->posizione - v->anchor) * potenza;
    if (forza.magnitude() > forzaMassimaPerVincolo) forza = forza.normalized() * forzaMassimaPerVincolo;
    if (dimensione == Dimensioni::Dimensione3D && rigidbody3D_) {
      // A moved camera leaves the old plane facing the wrong way, so it is rebuilt through the
      // current anchor.
      if (usaPianoOrthographic && telecameraMossa_ && transTelecamera_)
        v->pianoOrthographic = engine::Plane(-transTelecamera_->forward(), v->anchor);
      // A force without a point moves the body without turning it; applied at the anchor, it can
      // also rotate the body.
      if (centerOfMass && usaOffset) rigidbody3D_->AddForce(forza, tipoForza);
      else rigidbody3D_->AddForceAtPosition(forza, v->anchor, tipoForza);
    } else if (rigidbody2D_) {
      const Vector2 forza2(forza.x, forza.y);
      if (centerOfMass && usaOffset) rigidbody2D_->AddForce(forza2, tipoForza2D);
      else rigidbody2D_->AddForceAtPosition(forza2, Vector2(v->anchor.x, v->anchor.y), tipoForza2D);
    }
  }
}

void Draggable::Reflect(engine::Reflector<Draggable>& r) {
  ENGINE_FIELDS(r, dimensione, modalita);
  // Layer masks are exposed as plain integers through accessor pairs, unlike the fields listed
  // directly.
  r.Property("layerMaskCollider", &Draggable::maskColliderBits, &Draggable::SetMaskColliderBits);
  ENGINE_FIELDS(r, distanzaRaycast, bloccaRaycastSuCertiLayerMask);
  r.Property("layerMaskBloccaRaycast", &Draggable::maskBloccoBits, &Draggable::SetMaskBloccoBits);
  ENGINE_FIELDS(r, limitaDistanzaMassimaVincolo, opzioniDistanzaMassima, centerOfMass, usaOffset,
                vincoliMassimiSuOggetto, potenza, forzaMassimaPerVincolo, ignoraKinematic,
                opzioniRigidbodyPreso, usaPianoOrthographic, telecamera, modificatorePotenzaThrow, tipoForza,
                tipoForza2D, eventoOnBeginDrag, eventoOnEndDrag);
  // Bound by name, so these strings must stay the same for authored calls to find the handlers.
  r.Method("OnPress", &Draggable::OnPress)
      .Method("OnKeep", &Draggable::OnKeep)
      .Method("OnRelease", &Draggable::OnRelease)
      .Method("DistruggiTuttiVincoli", &Draggable::DistruggiTuttiVincoli);
  // At 0 each press is refused, since the number of grabs already reaches the limit.
  r.Limit(&Draggable::vincoliMassimiSuOggetto, 0, 20);
}

ENGINE_REGISTER_COMPONENT(Draggable, engine::Component)
