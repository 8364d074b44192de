/*
 * Runs one player's launcher as a loop of loading and firing. Awake ties the rocket and the dragon
 * to this wheel and requests the first load. Premi releases a ready rocket and clears
 * isRazzoDisponibile; the rocket's explosion then calls CreaRazzo, whose coroutine seats it again
 * and sets the flag. The computer's coroutine fires through Premi too, so it meets the same gates
 * as a tap. Damage arrives through MuroColpito, which can end the match.
 */
#include "Games/Fireworks/GirandolaRazzi.h"

#include "Games/Fireworks/ControllerFireworks.h"
#include "Games/Fireworks/DragoCinese.h"
#include "Games/Fireworks/Razzo.h"
#include "engine/core/Layers.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Fireworks {

void GirandolaRazzi::Awake() {
  ControllerFireworks* c = controllerFireworks.get();
  Razzo* r = razzo.get();
  if (!c || !c->TemplateAccettato() || !r) return;
  const int strato = engine::LayerMask::NameToLayer(giocatore == Giocatore::ROSSO ? "Rosso" : "Blu");
  // A negative index is skipped, leaving the rocket on the layer it already had.
  if (strato >= 0) r->gameObject().layer = strato;
  isRazzoDisponibile = false;
  // The rocket stays hidden until Spawna activates it during the first load.
  r->gameObject().SetActive(false);
  r->girandola = engine::Ref<GirandolaRazzi>(this);
  r->Inizializza(giocatore);
  if (DragoCinese* d = drago.get()) {
    d->Inizializza(this);
    // A rocket flies through its own dragon: only the opponent's rockets are blocked.
    for (engine::Collider2D* a : r->gameObject().GetComponentsInChildren<engine::Collider2D>(true))
      for (engine::Collider2D* b : d->gameObject().GetComponentsInChildren<engine::Collider2D>(true))
        engine::Physics2D::IgnoreCollision(*a, *b);
  }
  // With the two fixed waits of CreaRazzoCoroutine the first rocket can be fired after 1 + 0.1 +
  // 0.15 = 1.25 s.
  CreaRazzo(1);
}

void GirandolaRazzi::Update() {
  ControllerFireworks* c = controllerFireworks.get();
  if (!c || !c->TemplateAccettato()) return;
  if (engine::GameObject* g = girandola.get())
    g->transform().Rotate(engine::Vector3{0, 0, engine::Time::deltaTime() * velocitaGirandola}, engine::Space::Self);
  // isSparando keeps one attempt running at a time. An attempt that decides not to fire clears it,
  // so another starts on a later frame while the alignment still holds.
  if (cpu && !isSparando && Allineamento() > 0.9f) coroutineCPU = StartCoroutine(CPUPremiCoroutine());
}

// A missing rocket yields 0, which is below the 0.9 that Update asks for, so the computer then
// makes no attempt.
float GirandolaRazzi::Allineamento() const {
  const Razzo* r = razzo.get();
  return r ? engine::Vector3::Dot(r->transform().up(), transform().up()) : 0.0f;
}

void GirandolaRazzi::InizializzaCPU() {
  if (engine::GameObject* t = touchable.get()) t->SetActive(false);
  cpu = true;
}

// With difficoltaCalcolata at 0.8 the shot needs a draw below 0.5, so about half the attempts
// fire; at 0.2 no draw is low enough.
engine::Routine GirandolaRazzi::CPUPremiCoroutine() {
  isSparando = true;
  ControllerFireworks* c = controllerFireworks.get();
  co_await engine::WaitForSeconds{engine::Random::Range(0.0f, 1.0f) * (c ? c->difficoltaCalcolataInversa : 1.0f)};
  // The controller is looked up again because it may have gone during the wait.
  c = controllerFireworks.get();
  if (c && c->difficoltaCalcolata > engine::Random::Range(0.0f, 1.0f) + 0.3f) Premi();
  isSparando = false;
}

// A stopped coroutine does not reach its own last line, so the flag has to be cleared here;
// otherwise Update would not start another attempt.
void GirandolaRazzi::InterrompiCoroutine() {
  if (isSparando) StopCoroutine(coroutineCPU);
  isSparando = false;
}

// A request made while a load is running is dropped, not queued, so two loads cannot overlap on
// the same rocket.
void GirandolaRazzi::CreaRazzo(float delay) {
  if (!isCreandoRazzo) StartCoroutine(CreaRazzoCoroutine(delay));
}

engine::Routine GirandolaRazzi::CreaRazzoCoroutine(float delay) {
  isCreandoRazzo = true;
  if (delay != 0) co_await engine::WaitForSecondsRealtime{delay};
  co_await engine::WaitForSecondsRealtime{0.1f};
  // The rocket is fetched anew after each wait, since it may have gone in the meantime.
  if (Razzo* r = razzo.get()) r->Spawna();
  co_await engine::WaitForSecondsRealtime{0.15f};
  if (Razzo* r = razzo.get()) r->Pronto();
  // Set only after Pronto, so Premi refuses a rocket that is still appearing in the socket.
  isRazzoDisponibile = true;
  isCreandoRazzo = false;
}

void GirandolaRazzi::Premi() {
  ControllerFireworks* c = controllerFireworks.get();
  Razzo* r = razzo.get();
  if (!c || !c->TemplateAccettato() || !c->canTap || !isRazzoDisponibile || !r) return;
  // Moving the rocket out of the spinning part comes before the launch, so that the wheel's
  // rotation no longer carries it along in flight.
  r->transform().SetParent(container ? &container->transform() : nullptr, true);
  r->Parti();
  isRazzoDisponibile = false;
}

// One dragon at a time: further requests are ignored until DragoScomparso clears the flag.
void GirandolaRazzi::SpawnaDrago() {
  if (isDragoAttivo) return;
  DragoCinese* d = drago.get();
  if (!d) return;
  isDragoAttivo = true;
  d->Spawna(giocatore);
}

void GirandolaRazzi::MuroColpito() {
  ControllerFireworks* c = controllerFireworks.get();
  // Hits that land after the match is won cost nothing and show no damage.
  if (!c || c->vinto) return;
  c->DiminuisciPunteggioGiocatore(giocatore, 1, false, nullptr, 0, TipoCalcoloDifficolta::Elastico);
  // The win goes to the other wheel's player; the picture and the sound below still play for this
  // last hit.
  if (c->GetPunteggioGiocatore(giocatore) <= 0)
    if (GirandolaRazzi* a = Avversario()) c->Vittoria(a->giocatore, 0);
  if (Transizione* t = spriteDanno.get()) t->Appari();
  AudioManagerExtensionMethod::Play(suonoColpito, 1, 0, 1);
}

GirandolaRazzi* GirandolaRazzi::Avversario() const {
  ControllerFireworks* c = controllerFireworks.get();
  if (!c) return nullptr;
  return (giocatore == Giocatore::ROSSO ? c->girandolaBlu : c->girandolaRossa).get();
}

void GirandolaRazzi::Reflect(engine::Reflector<GirandolaRazzi>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaGirandola, touchable, drago, controllerFireworks, girandola, container, incavo,
                spriteDanno, razzo, suonoColpito, posizioneDragoSpawn, posizioneDragoDisattivato);
  r.Method("Premi", &GirandolaRazzi::Premi);
}

}  // namespace Quorvane::Vessaros::Fireworks

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fireworks::GirandolaRazzi, engine::Component)
