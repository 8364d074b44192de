/*
 * Moves one spinning top by physics forces and takes it through falling and returning. Avvio
 * prepares the body and holds back the computer's skill until the countdown is over. FixedUpdate
 * then adds the thrust from Spinta and the pull from Attrazione, while OnCollisionEnter adds the
 * push from Respinta. Muori and Rinasci form a loop through delayed calls, and morto keeps forces
 * and collisions out while the top is down.
 */
#include "Games/Beyblade/Beyblade.h"

#include <algorithm>

#include "Games/Beyblade/ControllerBeyBlade.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Collision.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "shell/Controller/Controller.h"
#include "shell/Livello/Cooldown.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Beyblade {

using engine::Vector3;

// Without a controller the range is (0, 0) and the result 0, which leaves a computer top without
// thrust.
float Beyblade::NuovaDifficolta() const {
  const ControllerBeyBlade* c = controller.get();
  const engine::Vector2 r = c ? c->PrendiIntervalloDifficolta() : engine::Vector2::zero();
  return engine::Random::Range(r.x, r.y);
}

void Beyblade::Awake() { StartCoroutine(Avvio()); }

engine::Routine Beyblade::Avvio() {
  // Until this frame has passed inizializzato stays false, so FixedUpdate applies nothing.
  co_await engine::NextFrame{};
  difficolta = 0;
  inizializzato = true;
  myRigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
  const ControllerBeyBlade* c = controller.get();
  const Controller* shell = c ? c->controller.get() : nullptr;
  const float conto = shell && shell->cooldown ? shell->cooldown->GetDurataComplessiva() : 2.0f;
  // difficolta is still 0 here, and no random value falls below 0, so the computer does not chase
  // during the countdown and the second after it, unless a collision during play draws a new value
  // sooner.
  co_await engine::WaitForSeconds{conto};
  co_await engine::WaitForSeconds{1};
  difficolta = NuovaDifficolta();
}

Vector3 Beyblade::Spinta() {
  if (!CPU) {
    const JoystickMobile* j = joystick.get();
    const engine::Vector2 d = j ? static_cast<engine::Vector2>(j->direzione) : engine::Vector2::zero();
    return {d.x, 0, d.y};
  }
  const ControllerBeyBlade* c = controller.get();
  const Beyblade* rosso = c ? c->giocatoreSUD.get() : nullptr;
  // difficolta acts as a chance taken afresh on each physics step: at 0.3 the computer pushes in
  // about three steps out of ten and otherwise coasts, so its average thrust grows with its skill.
  if (engine::Random::value() < difficolta && rosso) direzioneCPU = rosso->transform().position() - transform().position();
  else direzioneCPU = Vector3::zero();
  // Only longer vectors are cut to length 1, so closer than one unit the push weakens with the
  // distance.
  if (static_cast<Vector3>(direzioneCPU).magnitude() > 1) direzioneCPU = static_cast<Vector3>(direzioneCPU).normalized();
  if (!rosso || rosso->morto) direzioneCPU = Vector3::zero();
  const Vector3 d = direzioneCPU;
  return {d.x, 0, d.z};
}

// Pulls towards the world origin, more than proportionally to the distance: at distance 2 the
// factor is 1.7, so the force is 3.4 times potenzaAttrazioneCentro.
Vector3 Beyblade::Attrazione(Vector3 posizione) const {
  return -posizione * (potenzaAttrazioneCentro * PeltoFramework::Remap(posizione.magnitude(), 0, 2, 1, 1.7f));
}

// Pushes this top away from the other, harder for the slower one: at speeds 2 and 5 the slower
// gets clamp(3) = 2, the faster clamp(-3) = 1. The last factor strengthens the push further from
// the centre.
Vector3 Beyblade::Respinta(float v, float w, Vector3 mia, Vector3 altra) const {
  return (mia - altra) * (std::clamp(w - v, 1.0f, 2.0f) * potenzaCollisione *
                          PeltoFramework::Remap(mia.magnitude(), 0, 2, 1, 1.5f));
}

void Beyblade::FixedUpdate() {
  const ControllerBeyBlade* c = controller.get();
  engine::Rigidbody* rb = myRigidbody.get();
  if (morto || !inizializzato || !rb || !c || !c->TemplateAccettato() || !c->canTap) return;
  // Applied as an acceleration, so the mass of the body does not change how the top answers the
  // stick.
  rb->AddForce(Spinta() * velocita, engine::ForceMode::Acceleration);
  rb->AddForce(Attrazione(transform().position()));
  const Vector3 v = rb->velocity();
  if (v.magnitude() > velocitaMassima) rb->SetVelocity(v.normalized() * velocitaMassima);
}

void Beyblade::Update() {
  if (engine::Transform* s = spriteRotazione.get()) {
    const float verso = giocatore == Giocatore::BLU ? 1.0f : -1.0f;
    s->RotateAround(transform().position(), Vector3::up(), verso * velocitaRotazione * engine::Time::deltaTime());
  }
}

void Beyblade::OnCollisionEnter(engine::Collision& collision) {
  if (morto) return;
  const ControllerBeyBlade* c = controller.get();
  // Drawn before the rigidbody test, so hitting something without a body also changes the
  // computer's skill.
  if (CPU && c && c->canTap) difficolta = NuovaDifficolta();
  engine::Rigidbody* altro = collision.rigidbody;
  engine::Rigidbody* rb = myRigidbody.get();
  if (!altro || !rb) return;
  const float v = rb->velocity().magnitude(), w = altro->velocity().magnitude();
  // Both tops receive the clash, and this lets the faster one show it: at 5 and 3 only the first
  // passes. The margin of 0.01 makes sure that equal speeds do not silence both.
  if (w < v + 0.01f) {
    const Vector3 punto = collision.contactCount > 0 ? collision.GetContact(0).point : transform().position();
    if (VFXManager* vfx = VFXManager::Instance())
      vfx->Esplosione(TipoImpatto::Radiale, punto, Vector3::up(), Vector3::forward(), engine::Color::black(), 0.08f, 10);
    if (c) AudioManagerExtensionMethod::Play(c->suoniClang, 1, 0.1f, 1, 0, true, true);
  }
  rb->AddForce(Respinta(v, w, transform().position(), altro->transform().position()));
}

void Beyblade::LarghezzaScia(float da, float a, float tempo) {
  engine::Ref<engine::TrailRenderer> scia = trailRenderer;
  PeltoTween::Valore(&gameObject(), da, a, tempo)->SetOnUpdate([scia](float l) {
    if (engine::TrailRenderer* t = scia.get()) t->startWidth = l;
  });
}

void Beyblade::Muori() {
  if (morto) return;  // a fall scores once
  // Comes before the new calls below, which hang on the same object and would be cancelled too.
  PeltoTween::Cancella(&gameObject());
  morto = true;
  engine::Ref<engine::TrailRenderer> scia = trailRenderer;
  PeltoTween::DelayedCall(&gameObject(), [scia] {
    if (engine::TrailRenderer* t = scia.get()) t->emitting = false;
  }, 1.2f);
  PeltoTween::DelayedCall(&gameObject(), [this] { Rinasci(); }, 1.5f);
  // With the collider off, the falling top no longer hits the other one.
  if (engine::SphereCollider* s = collisore.get()) s->SetEnabled(false);
  PeltoTween::Scala(&gameObject(), 0.2f, 1.5f)->SetCurvaAnimazione(curvaCaduta);
  if (engine::TrailRenderer* t = trailRenderer.get()) LarghezzaScia(t->startWidth, 0.1f, 1.5f);
  if (ControllerBeyBlade* c = controller.get())
    c->AumentaPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(giocatore), 1, true, nullptr, 0,
                                 TipoCalcoloDifficolta::Elastico);
}

void Beyblade::Rinasci() {
  const ControllerBeyBlade* c = controller.get();
  // After the match is won the top stays down, with morto set and its collider off.
  if (!c || c->vinto) return;
  if (engine::SphereCollider* s = collisore.get()) s->SetEnabled(true);
  difficolta = NuovaDifficolta();
  // Stops the shrinking and the narrowing of the trail, which could otherwise overwrite the scale
  // and width restored below.
  PeltoTween::Cancella(&gameObject());
  morto = false;
  if (engine::Rigidbody* rb = myRigidbody.get()) {
    // It spins again from rest: the speed of its fall is not kept.
    rb->SetVelocity(Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
    rb->SetPosition(Vector3::zero());
  }
  transform().SetPosition(Vector3::zero());
  transform().SetLocalScale(Vector3::one());
  engine::Ref<engine::TrailRenderer> scia = trailRenderer;
  if (engine::TrailRenderer* t = scia.get()) {
    t->startWidth = 0.8f;
    // Cleared after the move, so the trail does not join the place of the fall to the centre; it
    // starts drawing again 0.3 seconds later.
    t->Clear();
  }
  PeltoTween::DelayedCall(&gameObject(), [scia] {
    if (engine::TrailRenderer* t = scia.get()) t->emitting = true;
  }, 0.3f);
  PeltoTween::Punch(&gameObject(), 1.2f, 1.0f, 0.3f);
}

void Beyblade::Reflect(engine::Reflector<Beyblade>& r) {
  ENGINE_FIELDS(r, giocatore, CPU, joystick, velocita, potenzaCollisione, potenzaAttrazioneCentro, velocitaMassima,
                trailRenderer, curvaCaduta, controller, spriteRotazione, velocitaRotazione, collisore);
  r.Method("Muori", &Beyblade::Muori).Method("Rinasci", &Beyblade::Rinasci);
}

}  // namespace Quorvane::Vessaros::Beyblade

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Beyblade::Beyblade, engine::Component)
