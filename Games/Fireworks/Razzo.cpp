/*
 * Carries one reusable rocket through a cycle that its wheel drives: Spawna seats and shows it,
 * Pronto locks it, Parti releases it, and Esplodi ends the flight and asks the wheel for a reload.
 * Update moves it only while isPartito is set and bloccato is clear. The object is hidden between
 * rounds, not destroyed.
 */
#include "Games/Fireworks/Razzo.h"

#include "Games/Fireworks/DragoCinese.h"
#include "Games/Fireworks/FireworkPowerUp.h"
#include "Games/Fireworks/GirandolaRazzi.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Fireworks {

engine::Transform& Razzo::Corpo() const { return myTransform ? *myTransform : transform(); }

void Razzo::Inizializza(Giocatore g) {
  giocatore = g;
  if (engine::SpriteRenderer* s = spriteRazzo.get())
    if (Controller::IsCreato()) s->color = Controller::Instance()->PrendiColoreGiocatore(g);
  // Until this is set, OnTriggerEnter2D ignores contacts.
  inizializzato = true;
}

void Razzo::Spawna() {
  if (engine::GameObject* m = mesh.get()) {
    // The body grows from zero width in 0.1 s, within the 0.15 s the wheel waits before calling
    // Pronto.
    m->transform().SetLocalScale({0, 1, 1});
    PeltoTween::ScalaX(m, 1, 0.1f);
  }
  GirandolaRazzi* w = girandola.get();
  if (w && w->incavo) {
    engine::Transform& t = Corpo();
    t.SetParent(w->girandola ? &w->girandola->transform() : nullptr, true);
    // The pose is copied after parenting, so the rocket starts exactly on the socket and then
    // turns with the wheel.
    t.SetPositionAndRotation(w->incavo->position(), w->incavo->rotation());
  }
  // Activated after seating, so it does not show up where it last exploded.
  gameObject().SetActive(true);
}

void Razzo::Pronto() {
  bloccato = true;
  isPartito = false;
}

void Razzo::Parti() {
  isPartito = true;
  bloccato = false;
  AudioManagerExtensionMethod::Play(suonoPartenza, giocatore == Giocatore::ROSSO ? 1.0f : 0.9f, 0, 1);
  if (engine::ParticleSystem* p = particelleFuoco.get()) p->Play();
}

void Razzo::Update() {
  if (!isPartito || bloccato) return;
  GirandolaRazzi* w = girandola.get();
  engine::Transform& t = Corpo();
  const float dt = engine::Time::deltaTime();
  // At the default 10 and a 0.02 s frame this closes a fifth of the remaining angle: 50 degrees
  // become 40, then 32. Turning comes before the move, so the step follows the new heading.
  if (w) t.SetRotation(engine::Quaternion::Slerp(t.rotation(), w->transform().rotation(), dt * velocitaCorrezione));
  t.SetPosition(t.position() + t.up() * (dt * velocitaRazzo));
}

void Razzo::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!inizializzato || !gameObject().activeInHierarchy()) return;
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag("TestaSerpente")) {
    if (DragoCinese* d = o.GetComponentInParent<DragoCinese>()) d->Ridi();
    Esplodi();
  } else if (o.CompareTag("Porta")) {
    return;
  } else if (o.CompareTag("Palla")) {
    if (FireworkPowerUp* p = o.GetComponentInParent<FireworkPowerUp>()) p->Preso();
    if (GirandolaRazzi* w = girandola.get()) w->SpawnaDrago();
  } else {
    Esplodi();
  }
}

// A wall hit can call this twice, from the wall and from the rocket's own trigger; the flag lets
// one explosion run.
void Razzo::Esplodi() {
  if (isEsplodendo) return;
  StartCoroutine(EsplodiCoroutine());
}

engine::Routine Razzo::EsplodiCoroutine() {
  isEsplodendo = true;
  // Drops a shot the computer may have been preparing, so it cannot carry over to the reloaded
  // rocket.
  if (GirandolaRazzi* w = girandola.get()) w->InterrompiCoroutine();
  bloccato = true;
  if (engine::ParticleSystem* p = particelleEsplosione.get()) p->Play();
  if (engine::GameObject* m = mesh.get()) PeltoTween::ScalaX(m, 0, 0.1f);
  if (engine::ParticleSystem* p = particelleFuoco.get()) p->Stop();
  AudioManagerExtensionMethod::Play(suoniEsplosione, 1, 0, 1);
  co_await engine::WaitForSecondsRealtime{0.3f};
  isEsplodendo = false;
  gameObject().SetActive(false);
  // The reload runs on the wheel, not on this hidden object. It adds 0.25 s to the 0.3 s above, so
  // the next shot is possible 0.55 s after the hit.
  if (GirandolaRazzi* w = girandola.get()) w->CreaRazzo(0);
}

void Razzo::Reflect(engine::Reflector<Razzo>& r) {
  ENGINE_FIELDS(r, velocitaRazzo, velocitaCorrezione, giocatore, myTransform, particelleEsplosione, particelleFuoco,
                mesh, spriteRazzo, suoniEsplosione, suonoPartenza, girandola);
}

}  // namespace Quorvane::Vessaros::Fireworks

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Fireworks::Razzo, engine::Component)
