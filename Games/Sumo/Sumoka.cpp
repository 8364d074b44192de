/*
 * Turns taps into pushes on a 2D body and into arm swings. Avanza is the one path to a push: a
 * player's tap calls it directly, the computer's goes through AvanzaCPU, and both stop unless the
 * controller has accepted the template and allows taps. Awake must record the starting places
 * before the first push, because Resetta puts the wrestler back from them. The two arm tweens are
 * kept as members so that a new swing or a reset can stop the old one.
 */
#include "Games/Sumo/Sumoka.h"

#include "Games/Sumo/ControllerSumo.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "toolkit/Comportamenti/Punch.h"

namespace Quorvane::Vessaros::Sumo {

// Arms are stored in local coordinates and the body in world ones, and Resetta must write each
// back in the same space.
void Sumoka::Awake() {
  if (braccioSX) posizioneInizialeBraccioSX = braccioSX->localPosition();
  if (braccioDX) posizioneInizialeBraccioDX = braccioDX->localPosition();
  posizioneInizialeCorpo = transform().position();
}

// Only DestroAvanti leads to SinistroAvanti, so the first tap, from Neutro, puts the right arm
// forward.
void Sumoka::Avanza() {
  ControllerSumo* c = controllerLivello.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  Anima(posizione == Posizione::DestroAvanti ? Posizione::SinistroAvanti : Posizione::DestroAvanti);
  // Impulses add to the speed the body already has, so quick taps build up. With potenzaSpinta 1,
  // red gets (0, 1) and blue (0, -1).
  if (engine::Rigidbody2D* rb = myRigidbody.get())
    rb->AddForce({0, giocatore == Giocatore::BLU ? -potenzaSpinta : potenzaSpinta}, engine::ForceMode2D::Impulse);
  AudioManagerExtensionMethod::Play(suonoSpinta, 1, 0.08f, 0.75f, giocatore == Giocatore::ROSSO ? 3 : 4, true, true);
}

void Sumoka::AvanzaCPU() {
  ControllerSumo* c = controllerLivello.get();
  // Avanza tests the same things, but the button must not pulse for a tap that it would then
  // refuse.
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  if (Punch* p = pulsantePunch.get()) p->Play();
  Avanza();
}

// One arm goes to its SU point while the other goes to its GIU point. Any pose other than
// DestroAvanti, Neutro included, is drawn as left arm forward.
void Sumoka::Anima(Posizione posizioneAvanza) {
  posizione = posizioneAvanza;
  const bool destro = posizioneAvanza == Posizione::DestroAvanti;
  const engine::Transform* versoDX = (destro ? posizioneBraccioDX_SU : posizioneBraccioDX_GIU).get();
  const engine::Transform* versoSX = (destro ? posizioneBraccioSX_GIU : posizioneBraccioSX_SU).get();
  auto oscilla = [&](engine::Ref<engine::Transform>& braccio, const engine::Transform* verso, Tween::Ptr& tween) {
    if (!braccio || !verso) return;
    // Two live tweens on one arm would both write its position, so the old swing goes first.
    if (tween) PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tween));
    // Arm and point share the wrestler as parent: in local terms the swing follows it.
    tween = PeltoTween::Muovi(&braccio->gameObject(), verso->localPosition(), velocitaAnimazione)
                ->SetLocalCoordinate(true)
                ->SetCurvaAnimazione(curvaAnimazione);
  };
  oscilla(braccioDX, versoDX, tweenBraccioDestro);
  oscilla(braccioSX, versoSX, tweenBraccioSinistro);
  // Starting from a fixed 0.7 keeps quick taps from building on a half-finished scale.
  if (engine::Transform* p = pancia.get())
    PeltoTween::Scala(&p->gameObject(), 0.6f, velocitaAnimazione)->SetFrom(0.7f, 0.7f, 0.7f)->SetCurvaAnimazione(curvaAnimazione);
}

void Sumoka::OnCollisionEnter2D(engine::Collision2D& collisione) {
  if (!collisione.rigidbody || collisione.contactCount == 0 || !VFXManager::IsCreato()) return;
  // One impact per meeting: the faster body shows it (red on a tie).
  const engine::Rigidbody2D* mio = myRigidbody.get();
  // When two wrestlers meet, each gets this call. At speeds 3 and 2 the slower one returns here
  // and only the faster draws the impact.
  const float io = mio ? mio->velocity().magnitude() : 0;
  const float altro = collisione.rigidbody->velocity().magnitude();
  if (io < altro || (io == altro && giocatore != Giocatore::ROSSO)) return;
  const engine::Vector2 p = collisione.GetContact(0).point;
  VFXManager::Instance()->Esplosione(TipoImpatto::RadialePiccolo, 200, {p.x, p.y, 0}, engine::Vector3::back(),
                                     engine::Vector3::up(), engine::Color::black(), 0.5f);
}

void Sumoka::Resetta() {
  // The swings are stopped before the arms are placed, or they would go on moving them away from
  // the start.
  if (tweenBraccioDestro) PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tweenBraccioDestro));
  if (tweenBraccioSinistro) PeltoTween::Cancella(static_cast<const Tween::Ptr&>(tweenBraccioSinistro));
  if (braccioSX) braccioSX->SetLocalPosition(posizioneInizialeBraccioSX);
  if (braccioDX) braccioDX->SetLocalPosition(posizioneInizialeBraccioDX);
  const engine::Vector3 corpo = posizioneInizialeCorpo;
  if (engine::Rigidbody2D* rb = myRigidbody.get()) {
    // Without this the speed gathered in the last round would carry into the next.
    rb->SetVelocity({0, 0});
    rb->SetPosition({corpo.x, corpo.y});
  }
  // The body took only x and y; this also restores z.
  transform().SetPosition(corpo);
}

// Start positions and tweens are left out because Awake and Anima fill them at run time.
void Sumoka::Reflect(engine::Reflector<Sumoka>& r) {
  ENGINE_FIELDS(r, giocatore, controllerLivello, myRigidbody, potenzaSpinta, suonoSpinta, braccioSX, braccioDX, testa,
                pancia, posizioneBraccioSX_SU, posizioneBraccioSX_GIU, posizioneBraccioDX_SU, posizioneBraccioDX_GIU,
                velocitaAnimazione, curvaAnimazione, posizione, pivot, pulsantePunch);
  r.Method("Avanza", &Sumoka::Avanza).Method("AvanzaCPU", &Sumoka::AvanzaCPU).Method("Resetta", &Sumoka::Resetta);
}

}  // namespace Quorvane::Vessaros::Sumo

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sumo::Sumoka, engine::Component)
