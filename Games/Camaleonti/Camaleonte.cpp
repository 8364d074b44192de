/*
 * Runs the chameleon's shots, from a tap or the computer's timer to the catch or miss reported to
 * the controller. Both sources end in Colpisci, which starts the Colpo coroutine if a shot is
 * allowed. The controller calls Prepara once, then Entra and Esci around each turn, and sets
 * `canLick` itself after Entra. `isLinguaFuori` covers the whole shot, out and back, so shots
 * don't overlap.
 */
#include "Games/Camaleonti/Camaleonte.h"

#include <algorithm>
#include <cmath>

#include "Games/Camaleonti/ControllerCamaleonti.h"
#include "Games/Camaleonti/LibellulaCamaleonte.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Camaleonti {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
// The tongue end's place `t` of the way from `da` to `a` along `curva`, as a tween would put it.
Vector3 Lungo(const Vector3& da, const Vector3& a, const engine::Curve& curva, float t) {
  // Only `t` is clamped, not the curve's value, so a curve that rises above 1 carries the tongue
  // past `a`.
  return da + (a - da) * curva.Evaluate(std::clamp(t, 0.0f, 1.0f));
}
}  // namespace

void Camaleonte::Prepara() {
  // The place must be stored before the move below, because Entra slides back to it.
  posizioneDentro = transform().position();
  if (const engine::Transform* fuori = posizioneFuori.get()) transform().SetPosition(fuori->position());
  if (engine::Transform* fine = posizioneFinaleLingua.get(); fine && posizioneInizialeLingua)
    fine->SetPosition(posizioneInizialeLingua->position() + Vector3(0, 0.01f, 0));
  if (engine::GameObject* m = mesh.get()) m->SetActive(false);
}

void Camaleonte::Entra() {
  if (engine::GameObject* m = mesh.get()) m->SetActive(true);
  // Shots stay blocked during the slide in; the controller opens them once it is over.
  canLick = false;
  timerFrequenzaCPU = 0;
  PeltoTween::Muovi(&gameObject(), posizioneDentro, 0.3f)->SetCurvaAnimazione(TipoCurvaAnimazione::BackOut);
  tentativi = 0;
  if (engine::Transform* fine = posizioneFinaleLingua.get(); fine && posizioneInizialeLingua)
    fine->SetPosition(posizioneInizialeLingua->position());
}

void Camaleonte::Esci() {
  canLick = false;
  const engine::Transform* fuori = posizioneFuori.get();
  if (!fuori) return;
  // The callback holds a reference to the mesh and tests it when the slide ends, as the object may
  // be gone by then.
  engine::Ref<engine::GameObject> m(mesh.get());
  PeltoTween::Muovi(&gameObject(), fuori->position(), 0.3f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::BackIn)
      ->SetOnComplete([m] {
        if (engine::GameObject* g = m.get()) g->SetActive(false);
      });
}

void Camaleonte::OnPress(Tocco* tocco) {
  if (!tocco) return;
  Vector3 p = tocco->posizioneWorld;
  // The touch takes the tongue end's depth, so the shot stays in the tongue's plane.
  if (const engine::Transform* fine = posizioneFinaleLingua.get()) p.z = fine->position().z;
  Colpisci(p);
}

void Camaleonte::Colpisci(Vector3 posizione) {
  const ControllerCamaleonti* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap || !canLick || isLinguaFuori) return;
  StartCoroutine(Colpo(posizione));
}

Vector3 Camaleonte::MiraCPU(float errore) const {
  const LibellulaCamaleonte* l = libellula.get();
  if (!l) return transform().position();
  const Vector2 d = l->direzioneMovimento;
  Vector3 r = engine::Random::insideUnitSphere();
  // Flattening the random point keeps the aiming error within `errore` in the picture plane.
  r.z = 0;
  Vector3 mira = l->transform().position() + Vector3(d.x, d.y, 0) + r * errore;
  const float z = posizioneFinaleLingua ? posizioneFinaleLingua->position().z : mira.z;
  mira = l->areaMovimento.Clampa(mira);
  // The depth is set after the clamp, so the box can't change it.
  mira.z = z;
  return mira;
}

engine::Routine Camaleonte::Colpo(Vector3 posizione) {
  isLinguaFuori = true;
  engine::Transform* base = posizioneInizialeLingua.get();
  engine::Transform* fine = posizioneFinaleLingua.get();
  const Vector3 origine = base ? base->position() : transform().position();
  const Vector3 verso = posizione - origine;
  if (engine::Transform* t = testa.get(); t && Vector2(verso.x, verso.y).sqrMagnitude() > 1e-8f) {
    // The head looks at the target and back over the whole shot, on the pulse curve.
    const float angolo = std::atan2(verso.y, verso.x) * engine::Math::Rad2Deg - 90;
    const Vector3 riposo = t->localEulerAngles();
    PeltoTween::Ruota(&t->gameObject(), Vector3(riposo.x, riposo.y, angolo), velocitaColpo + velocitaRitrarre)
        ->SetCurvaAnimazione(TipoCurvaAnimazione::Pulse);
  }
  // The rope is allowed exactly the length of this shot.
  if (Corda* l = lingua.get()) l->estensioneMassima = Vector2(verso.x, verso.y).magnitude();
  for (float t = 0; t < velocitaColpo; t += engine::Time::deltaTime()) {
    if (fine) fine->SetPosition(Lungo(origine, posizione, curvaColpo, t / velocitaColpo));
    co_await engine::NextFrame{};
  }
  // The loop ends on a frame that rarely matches the duration, so the end is placed exactly on the
  // target.
  if (fine) fine->SetPosition(posizione);

  // Both are fetched after the flight: the dragonfly is judged where it is now, not where it was
  // at the tap, and can escape by moving.
  ControllerCamaleonti* c = controller.get();
  LibellulaCamaleonte* l = libellula.get();
  bool preso = false;
  if (c && l) {
    const Vector3 d = l->transform().position() - posizione;
    preso = Vector2(d.x, d.y).magnitude() <= l->raggio;
  }
  if (c && preso) {
    c->PrendiLibellula();
    AudioManagerExtensionMethod::Play(suonoSlurp);
    // Red at 0 in the second turn has already used up its points, so blue's catch decides the
    // match. The win comes before the turn change, which `vinto` then prevents.
    if (c->turno == 1 && c->punteggioRosso == 0) c->Vittoria(Giocatore::BLU, 0);
    if (!c->vinto) c->CambiaTurno();
  } else if (c) {
    c->ColpoMancato();
    tentativi = tentativi + 1;
  }
  if (VFXManager* v = VFXManager::Instance()) v->EsplosioneFrontView(TipoImpatto::Radiale, posizione, 0.4f, 100);
  AudioManagerExtensionMethod::Play(suonoSchiocco, 1, 0.1f);
  const Vector3 tornaDa = fine ? fine->position() : posizione;
  for (float t = 0; t < velocitaRitrarre; t += engine::Time::deltaTime()) {
    // The base is read again each frame, since a catch has already started the turn change and
    // Esci is sliding the chameleon out.
    const Vector3 a = base ? base->position() : origine;
    if (fine) fine->SetPosition(Lungo(tornaDa, a, curvaRitrarre, t / velocitaRitrarre));
    co_await engine::NextFrame{};
  }
  if (fine && base) fine->SetPosition(base->position());
  // With a limit of 3, the third miss changes the turn once the tongue is home. If ColpoMancato
  // has already started a change, this call does nothing.
  if ((c = controller.get()) && tentativi >= c->tentativiMassimi) c->CambiaTurno();
  isLinguaFuori = false;
}

// Moves a pupil up to 0.25 from the eye's centre toward the dragonfly, or back to the centre when
// there is none active.
void Camaleonte::AggiornaOcchio(engine::Transform* occhio, engine::Transform* p, float dt) {
  if (!occhio || !p) return;
  Vector3 meta = Vector3::zero();
  const LibellulaCamaleonte* l = libellula.get();
  if (l && l->isAttiva) {
    Vector3 d = l->transform().position() - occhio->position();
    d.z = 0;
    if (d.sqrMagnitude() > 1e-8f) {
      // The offset is applied in the eye's local space, so the direction is converted to allow for
      // a turned head.
      Vector3 locale = occhio->InverseTransformDirection(d.normalized());
      locale.z = 0;
      meta = locale.normalized() * 0.25f;
    }
  }
  const Vector3 ora = p->localPosition();
  // At 60 frames a second this is already 1 and the pupil jumps to its place; only frames shorter
  // than 10 ms blend.
  const float f = std::clamp(dt * 100, 0.0f, 1.0f);
  p->SetLocalPosition(Vector3(ora.x + (meta.x - ora.x) * f, ora.y + (meta.y - ora.y) * f, ora.z));
}

void Camaleonte::Update() {
  const ControllerCamaleonti* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  const float dt = engine::Time::deltaTime();
  AggiornaOcchio(iride.get(), pupilla.get(), dt);
  AggiornaOcchio(irideDestra.get(), pupillaDestra.get(), dt);
  // These conditions match those in Colpisci, so the wait only counts while a shot is possible and
  // isn't spent on a refused one.
  if (c->CPU && c->turnoCamaleonte == Giocatore::BLU && canLick && c->canTap && !isLinguaFuori) {
    timerFrequenzaCPU += dt;
    if (timerFrequenzaCPU >= c->PerForza(c->intervalloFrequenzaCPU)) {
      timerFrequenzaCPU = 0;
      Colpisci(MiraCPU(c->PerForza(c->intervalloPrecisioneCPU)));
    }
  }
}

void Camaleonte::Reflect(engine::Reflector<Camaleonte>& r) {
  ENGINE_FIELDS(r, velocitaColpo, curvaColpo, velocitaRitrarre, curvaRitrarre, lingua, mesh, scriptColoraParti, libellula,
                testa, iride, pupilla, irideDestra, pupillaDestra, suonoSlurp, suonoSchiocco, posizioneFinaleLingua,
                posizioneInizialeLingua, posizioneFuori, triggerTouchable, controller);
  r.Method("OnPress", &Camaleonte::OnPress)
      .Method("Entra", &Camaleonte::Entra)
      .Method("Esci", &Camaleonte::Esci);
}

}  // namespace Quorvane::Vessaros::Camaleonti

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Camaleonti::Camaleonte, engine::Component)
