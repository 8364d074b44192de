/*
 * Moves one paint roller by physics force and runs its timed power-ups. Update does nothing until
 * the controller's template is accepted, then calls Inizializza once and from the next frame on
 * counts the power-up timers and, for the computer, steers. Inizializza records the normal drag,
 * speed cap and scale, which the Togli methods put back, so it must come before any power-up.
 * Stick and computer both drive through Muovi, so they share its turning and its canTap gate.
 */
#include "Games/Pittura/RulloPittura.h"

#include <cmath>

#include "Games/Pittura/ControllerPittura.h"
#include "Games/Pittura/PitturaPowerUp.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::Pittura {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void RulloPittura::Start() { avviato_ = true; }

// A missing controller counts as a human roller, and red is never the computer's.
bool RulloPittura::IsCPU() const {
  const ControllerPittura* c = controller.get();
  return c && c->CPU && giocatore == Giocatore::BLU;
}

void RulloPittura::Inizializza() {
  const ControllerPittura* c = controller.get();
  if (c && c->controller) {
    const engine::Color colore = giocatore == Giocatore::ROSSO ? c->controller->coloreRosso : c->controller->coloreBlu;
    if (engine::SpriteRenderer* s = spriteRullo.get()) s->color = colore;
  }
  // The bomb splashes the roller's own paint.
  if (engine::ParticleSystem* b = particelleBomba.get(); b && c)
    b->main.startColor = giocatore == Giocatore::ROSSO ? c->coloreRosso : c->coloreBlu;
  velocitaMovimentoAttuale = velocitaMovimento;
  if (const engine::Rigidbody2D* rb = myRigid.get()) dragIniziale = rb->drag;
  if (LimitaVelocita* l = scriptLimitaVelocita.get()) {
    // Scaled before it is recorded, so the end of a speed power-up returns the computer to its
    // reduced cap. With a cap of 6 and a difficolta of 0.5, both values become 3. Running this
    // twice would shrink the cap again, which inizializzato prevents in Update.
    if (IsCPU()) l->velocitaMassima *= c->difficolta;
    velocitaMassimaIniziale = l->velocitaMassima;
  }
  scalaIniziale = transform().localScale().y;
  // The computer drives straight down until its first decision in PassoCPU replaces this.
  direzioneRandom = Vector2(0, -1);
  inizializzato = true;
}

void RulloPittura::Muovi(Vector2 direzione) {
  const ControllerPittura* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap || !inizializzato) return;
  // With no direction atan2 would yield angle 0 and swing the roller to the right, so a stick at
  // rest must stop here.
  if (direzione.sqrMagnitude() < 1e-10f) return;
  const float dt = engine::Time::deltaTime();
  if (engine::Transform* m = meshRullo.get()) {
    // The drawing's right side is its front: a stick at (0, -1) gives -90 degrees, so the roller
    // faces down.
    const Quaternion verso = Quaternion::Euler(0, 0, std::atan2(direzione.y, direzione.x) * engine::Math::Rad2Deg);
    m->SetRotation(Quaternion::Slerp(m->rotation(), verso, dt * velocitaGirata));
  }
  if (engine::Rigidbody2D* rb = myRigid.get(); rb && meshRullo) {
    // Read after this frame's turn, so the push follows the heading and not the stick; a sharp
    // change of direction becomes a curve.
    const Vector3 avanti = meshRullo->right();
    rb->AddForce(Vector2(avanti.x, avanti.y) * (velocitaMovimentoAttuale * dt));
  }
  velocitaTexture = direzione.magnitude() * velocitaRotazioneTexture;
}

void RulloPittura::OnRelease() { velocitaTexture = 0; }

void RulloPittura::MettiPowerUpVelocita() {
  // Reset before the early return, so a second pick-up at 4 s of 5 makes the effect last 9 s in
  // total without reapplying it.
  timerVelocita = 0;
  if (powerUpVelocita) return;
  powerUpVelocita = true;
  velocitaMovimentoAttuale = velocitaDurantePowerUp;
  if (engine::Rigidbody2D* rb = myRigid.get()) rb->drag = linearDragDurantePowerUp;
  if (LimitaVelocita* l = scriptLimitaVelocita.get()) l->velocitaMassima = velocitaMassimaDurantePowerUp;
  if (engine::ParticleSystem* p = particelleVelocita.get()) p->Play();
}

void RulloPittura::TogliPowerUpVelocita() {
  powerUpVelocita = false;
  velocitaMovimentoAttuale = velocitaMovimento;
  if (engine::Rigidbody2D* rb = myRigid.get()) rb->drag = dragIniziale;
  if (LimitaVelocita* l = scriptLimitaVelocita.get()) l->velocitaMassima = velocitaMassimaIniziale;
  if (engine::ParticleSystem* p = particelleVelocita.get()) p->Stop();
}

void RulloPittura::MettiPowerUpIngrandimento() {
  timerIngrandimento = 0;
  if (powerUpIngrandimento) return;
  powerUpIngrandimento = true;
  PeltoTween::Scala(&gameObject(), scalaIngrandimento, 0.3f);
}

void RulloPittura::TogliPowerUpIngrandimento() {
  powerUpIngrandimento = false;
  PeltoTween::Scala(&gameObject(), scalaIniziale, 0.3f);
}

void RulloPittura::PowerUpBomba() {
  if (engine::ParticleSystem* p = particelleBomba.get()) p->Play();
}

void RulloPittura::PassoCPU(float dt) {
  const ControllerPittura* c = controller.get();
  timerCPU += dt;
  // With difficoltaCalcolataInversa at 0.25 a new choice comes after 0.75 s; in between the last
  // direction is kept.
  if (timerCPU > c->difficoltaCalcolataInversa + 0.5f) {
    timerCPU = 0;
    const Vector3 qui = transform().position();
    if (c->powerUpInCampo && c->powerUp) {
      const Vector3 verso = c->powerUp->transform().position() - qui;
      // The wobble weighs more the closer the goal is: 0.2 sideways bends the course by about 3
      // degrees at distance 4, but by up to 30 at distance 0.4.
      const Vector3 r = engine::Random::onUnitSphere() * 0.2f;
      direzioneRandom = Vector2(verso.x + r.x, verso.y + r.y);
    } else if (c->boxPowerUp.IsPositionInside(Vector3(qui.x, qui.y, c->boxPowerUp.zMinima))) {
      // The box test above is given the box's own zMinima, so the roller's depth can't put it
      // outside. Scaling by difficolta changes the vector's length, which in Muovi affects the
      // texture scroll and not the force.
      const Vector3 r = engine::Random::onUnitSphere();
      direzioneRandom = Vector2(r.x, r.y) * c->difficolta;
    } else {
      direzioneRandom = Vector2(-qui.x, -qui.y);
    }
  }
  Muovi(direzioneRandom);
}

void RulloPittura::Update() {
  ControllerPittura* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  if (!inizializzato) {
    // One frame after the roller is created.
    if (avviato_) Inizializza();
    return;
  }
  const float dt = engine::Time::deltaTime();
  // Both timers also run while canTap is false, so a power-up can expire during a pause in play.
  if (powerUpVelocita) {
    timerVelocita += dt;
    if (timerVelocita > durataVelocita) TogliPowerUpVelocita();
  }
  if (powerUpIngrandimento) {
    timerIngrandimento += dt;
    if (timerIngrandimento > durataIngrandimento) TogliPowerUpIngrandimento();
  }
  if (c->canTap && IsCPU()) PassoCPU(dt);
  // A stick still held when play stops would otherwise leave the texture scrolling.
  if (!c->canTap) OnRelease();
}

void RulloPittura::OnTriggerEnter2D(engine::Collider2D& other) {
  PitturaPowerUp* p = other.gameObject().GetComponent<PitturaPowerUp>();
  if (!p || !p->attivo) return;
  // Raccolto lowers attivo but keeps tipoPowerUp, so the kind can still be read in the switch
  // below.
  p->Raccolto(giocatore);
  switch (p->tipoPowerUp) {
    case PitturaPowerUp::TipoPowerUp::Velocita: MettiPowerUpVelocita(); break;
    case PitturaPowerUp::TipoPowerUp::Ingrandimento: MettiPowerUpIngrandimento(); break;
    case PitturaPowerUp::TipoPowerUp::Bomba: PowerUpBomba(); break;
  }
}

void RulloPittura::Reflect(engine::Reflector<RulloPittura>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaMovimento, velocitaGirata, velocitaRotazioneTexture, controller, myRigid, meshRullo,
                spriteRullo, scriptLimitaVelocita, particelleVelocita, particelleBomba, durataVelocita, durataIngrandimento,
                scalaIngrandimento, velocitaDurantePowerUp, linearDragDurantePowerUp, velocitaMassimaDurantePowerUp);
  r.Method("Muovi", &RulloPittura::Muovi).Method("OnRelease", &RulloPittura::OnRelease);
}

}  // namespace Quorvane::Vessaros::Pittura

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pittura::RulloPittura, engine::Component)
