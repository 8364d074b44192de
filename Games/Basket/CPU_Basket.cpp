/*
 * Runs the computer's turn as two alternating modes of Update. While tocco_ refers to a live
 * finger, the tween moves this object and Update makes the finger follow it; otherwise a timer
 * builds up until PrendiPalla takes the ball. The carry tween then ends in Lancia, which drops the
 * finger and so puts Update back into its waiting mode.
 */
#include "Games/Basket/CPU_Basket.h"

#include "Games/Basket/ControllerBasket.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "toolkit/Tocco/Draggable.h"
#include "toolkit/Tocco/Tocco.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Basket {

void CPU_Basket::Awake() { posizioneIniziale_ = transform().position(); }

void CPU_Basket::Inizializza() {
  const ControllerBasket* c = controller.get();
  const engine::Vector2 r = c ? c->PrendiVelocitaConCuiPrendeLaPallaCPU() : engine::Vector2(0.5f, 0.5f);
  velocitaConCuiPrendePalla_ = engine::Random::Range(r.x, r.y);
}

void CPU_Basket::Update() {
  ControllerBasket* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  if (Tocco* t = tocco_.get()) {
    t->SetPosizioneVirtuale(transform().position(), true);
    return;
  }
  using P = ControllerBasket::PossessoPalla;
  // A red ball is excluded until it lands and becomes Nessuno. Blue's own ball counts as free
  // again once Lancia has cleared pallaPresa_.
  const bool libera = c->possessoPalla == P::Nessuno || (c->possessoPalla == P::Blu && !pallaPresa_);
  if (!c->pallaRigid->isKinematic && c->PallaInCampoNord() && libera && c->inizializzato && !c->vinto) {
    timerCanPrenderePalla_ += static_cast<float>(engine::Time::deltaTime());
    if (timerCanPrenderePalla_ >= velocitaConCuiPrendePalla_) PrendiPalla();
  } else {
    // One frame that fails the test starts the wait over, so the delay measures uninterrupted
    // time.
    timerCanPrenderePalla_ = 0;
  }
}

void CPU_Basket::PrendiPalla() {
  ControllerBasket* c = controller.get();
  Touchable* touchable = touchablePalla.get();
  if (!c || !touchable) return;
  const engine::Vector3 palla = c->pallaTrans->position();
  transform().SetPosition(palla);
  // Old holds and touches go first; cancelling after CreaToccoVirtuale would remove the new finger
  // as well.
  c->draggablePalla->DistruggiTuttiVincoli();
  touchable->CancellaTuttiTocchi();
  timerCanPrenderePalla_ = 0;
  pallaPresa_ = true;
  tocco_ = touchable->CreaToccoVirtuale(palla, true);
  // Measured from the stored start, so sideways shifts do not add up from one carry to the next.
  engine::Vector3 arrivo = posizioneIniziale_;
  arrivo.x += engine::Random::Range(-kSpostamentoLaterale, kSpostamentoLaterale);
  PeltoTween::Muovi(&gameObject(), arrivo, 1)->SetOnComplete([this] { Lancia(); })->SetOwner(this);
}

void CPU_Basket::Lancia() {
  ControllerBasket* c = controller.get();
  if (Tocco* t = tocco_.get())
    if (Touchable* touchable = touchablePalla.get()) touchable->DistruggiTocco(t);
  tocco_ = engine::Ref<Tocco>();
  pallaPresa_ = false;
  // A kinematic ball, such as one a hoop has just taken, gets no throw, but the finger has already
  // been released.
  if (!c || !canestroRosso || c->pallaRigid->isKinematic) return;
  // At strength 0.75 the error is 0.25: the aim shifts by up to 1.5 sideways and the speed lies
  // between 25 and 29.
  const float errore = 1 - c->difficoltaCalcolata;
  engine::Vector3 bersaglio = canestroRosso->position();
  bersaglio.x += engine::Random::Range(-kScartoMira, kScartoMira) * errore;
  const engine::Vector3 direzione = (bersaglio - transform().position()).normalized();
  const float velocita = kVelocitaLancio + engine::Random::Range(-kScartoVelocita, kScartoVelocita) * errore;
  c->pallaRigid->SetVelocity(direzione * velocita + engine::Vector3::up() * c->potenzaLancioAlto);
}

void CPU_Basket::Reflect(engine::Reflector<CPU_Basket>& r) {
  ENGINE_FIELDS(r, controller, telecamera, touchablePalla, canestroRosso);
  r.Method("PrendiPalla", &CPU_Basket::PrendiPalla).Method("Lancia", &CPU_Basket::Lancia);
}

}  // namespace Quorvane::Vessaros::Basket

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Basket::CPU_Basket, engine::Component)
