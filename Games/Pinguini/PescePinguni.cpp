/*
 * Takes a fish through throw, rest and catch, with coroutines timing the states and tweens doing
 * the movement. The flight moves the root object, while hop, spin and punch act on the mesh below
 * it, so they add up. isLanciando and isSaltellando keep a throw and a hop from overlapping, and
 * isEdibile opens the fish to hops and to the controller's search. Preso ends any hop, hides the
 * fish and then tells the controller.
 */
#include "Games/Pinguini/PescePinguni.h"

#include "Games/Pinguini/ControllerPinguini.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Pinguini {

using engine::Vector3;

void PescePinguni::Lancia(Vector3 posizioneArrivo, float velocita, ControllerPinguini* controllerLancio) {
  if (isLanciando || isSaltellando) return;
  if (!controller && controllerLancio) controller = engine::Ref<ControllerPinguini>(controllerLancio);
  StartCoroutine(LanciaCo(posizioneArrivo, velocita));
}

void PescePinguni::LanciaProva() {
  if (const engine::Transform* p = puntoArrivo.get()) {
    transform().SetPosition(Vector3::zero());
    Lancia(p->position(), 0.5f, controller.get());
  }
}

// Clears the stored handles and then whatever else still runs on the mesh. The scale goes back to
// one because a punch stopped halfway would leave the fish swollen or shrunk. Position and
// rotation are not restored.
void PescePinguni::CancellaTween() {
  for (auto* t : {&tweenPunch, &tweenSalto, &tweenMuovi, &tweenRotazione}) {
    if (*t) PeltoTween::Cancella(*t);
    t->reset();
  }
  if (engine::Transform* m = mesh.get()) {
    PeltoTween::Cancella(&m->gameObject());
    m->SetLocalScale(Vector3::one());
  }
}

engine::Routine PescePinguni::LanciaCo(Vector3 posizioneArrivo, float velocita) {
  isLanciando = true;
  isEdibile = false;
  engine::Transform* m = mesh.get();
  if (m) {
    m->SetLocalPosition(Vector3::zero());
    CancellaTween();
    m->SetLocalRotation(engine::Quaternion::identity());
  }
  engine::SpriteRenderer* coda = spriteCoda.get();
  engine::SpriteRenderer* corpo = spriteCorpo.get();
  // The authored orders are read before they are overridden, so that they can be put back on
  // landing. During the flight the tail stays one step above the body.
  const int ordineCoda = coda ? coda->sortingOrder : 0, ordineCorpo = corpo ? corpo->sortingOrder : 0;
  if (coda) coda->sortingOrder = 200;
  if (corpo) corpo->sortingOrder = 199;
  if (m) {
    tweenPunch = PeltoTween::Punch(&m->gameObject(), 1.5f, 1, velocita);
    tweenSalto = PeltoTween::Salta(&m->gameObject(), Vector3(-5, 0, 0), velocita)->SetLocalCoordinate(true);
    tweenRotazione = PeltoTween::RuotaZ(&m->gameObject(), engine::Random::Range(-300.0f, 300.0f), velocita)
                         ->SetCurvaAnimazione(TipoCurvaAnimazione::Smooth);
  }
  tweenMuovi = PeltoTween::Muovi(&gameObject(), posizioneArrivo, velocita)->SetCurvaAnimazione(TipoCurvaAnimazione::Smooth);
  // The wait lasts as long as the tweens started above, so the fish becomes edible as it lands.
  co_await engine::WaitForSeconds{velocita};
  if (coda) coda->sortingOrder = ordineCoda;
  if (corpo) corpo->sortingOrder = ordineCorpo;
  isLanciando = false;
  isEdibile = true;
}

void PescePinguni::Saltella() {
  if (isLanciando || isSaltellando) return;
  routineSaltello = StartCoroutine(SaltellaCo());
  // Records that routineSaltello refers to a running hop; Preso stops the handle only while this
  // is set.
  haRoutineSaltello = true;
}

engine::Routine PescePinguni::SaltellaCo() {
  isSaltellando = true;
  CancellaTween();
  if (engine::Transform* m = mesh.get()) {
    tweenPunch = PeltoTween::Punch(&m->gameObject(), 1.2f, 1, 0.3f);
    tweenSalto = PeltoTween::Salta(&m->gameObject(), Vector3(-1, 0, 0), 0.3f)->SetLocalCoordinate(true);
    tweenRotazione = PeltoTween::RuotaZ(&m->gameObject(), engine::Random::Range(-90.0f, 90.0f), 0.3f);
  }
  co_await engine::WaitForSeconds{0.3f};
  isSaltellando = false;
  haRoutineSaltello = false;
}

void PescePinguni::Preso() {
  isEdibile = false;
  if (haRoutineSaltello) StopCoroutine(routineSaltello);
  haRoutineSaltello = false;
  // A stopped coroutine does not reach its closing lines, so its flags are cleared here. Left set,
  // isSaltellando would make Lancia ignore this fish when the pool hands it out again.
  isSaltellando = false;
  CancellaTween();
  if (Transizione* t = transizione.get()) t->Scompari(true);
  else gameObject().SetActive(false);
  if (ControllerPinguini* c = controller.get()) c->PescePreso(this);
}

void PescePinguni::Update() {
  if (!isEdibile) return;
  timerSaltello += engine::Time::deltaTime();
  // The redrawn wait is at least 0.3 seconds, the length of a hop; if a hop is still running when
  // the timer expires, Saltella ignores the call and the timer starts over.
  if (timerSaltello >= sogliaTimerSaltello) {
    timerSaltello = 0;
    sogliaTimerSaltello = engine::Random::Range(0.3f, 1.0f);
    Saltella();
  }
}

void PescePinguni::LateUpdate() {
  const engine::Transform* m = mesh.get();
  engine::Transform* o = ombra.get();
  // Gives the shadow the inverse of the mesh's y scale, so the product stays 1: a mesh at 1.25
  // gives 0.8. Near zero or below, the shadow keeps its last scale, which avoids a huge or
  // infinite value.
  if (m && o && m->localScale().y > 1e-4f) o->SetLocalScale(Vector3::one() * (1 / m->localScale().y));
}

void PescePinguni::Reflect(engine::Reflector<PescePinguni>& r) {
  ENGINE_FIELDS(r, mesh, ombra, spriteCoda, spriteCorpo, transizione, controller, puntoArrivo, sogliaTimerSaltello);
  r.Method("Saltella", &PescePinguni::Saltella)
      .Method("Preso", &PescePinguni::Preso)
      .Method("CancellaTween", &PescePinguni::CancellaTween)
      .Method("LanciaProva", &PescePinguni::LanciaProva);
}

}  // namespace Quorvane::Vessaros::Pinguini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinguini::PescePinguni, engine::Component)
