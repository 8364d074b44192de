/*
 * Flies one ship, steered by a joystick or by the computer, across a field whose edges wrap round.
 * The touch handlers and the computer's branch of Update set direzione and motoreAcceso;
 * FixedUpdate turns them into force and stores the speed in velocita. Update then reads that speed
 * for the engine's volume and the colour of the glow. Trigger contacts are passed to the
 * controller, while collisions push the ship back here.
 */
#include "Games/Astronavi/Astronave.h"

#include "Games/Astronavi/ControllerAstronavi.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Astronavi {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void Astronave::Awake() { rigid = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>()); }

void Astronave::Motore(bool acceso) {
  motoreAcceso = acceso;
  // Stops new particles only; those already out live on to their end.
  if (engine::ParticleSystem* p = particellaMotore.get()) p->emission.enabled = acceso;
}

void Astronave::OnPress() { Motore(true); }

void Astronave::OnKeep() {
  const ControllerAstronavi* c = controller.get();
  // While canTap is false the stick is not read and direzione keeps its last value until OnRelease
  // zeroes it.
  if (!c || !c->canTap) return;
  if (const JoystickMobile* j = joystick.get()) direzione = j->direzione;
}

void Astronave::OnRelease() {
  Motore(false);
  direzione = Vector2::zero();
}

// Returns whether the ship was moved. One axis is handled a call, height first: with limits 5 and
// -5 a ship at y 5.2 goes to y -5 and keeps its x, and an x past its limit waits for a later step.
bool Astronave::Teletrasporta() {
  const ControllerAstronavi* c = controller.get();
  engine::Rigidbody2D* rb = rigid.get();
  if (!c || !c->limiteAltoDx || !c->limiteBassoSx || !rb) return false;
  const Vector3 alto = c->limiteAltoDx->position(), basso = c->limiteBassoSx->position();
  Vector2 p = rb->position();
  if (p.y >= alto.y) p.y = basso.y;
  else if (p.y <= basso.y) p.y = alto.y;
  else if (p.x >= alto.x) p.x = basso.x;
  else if (p.x <= basso.x) p.x = alto.x;
  else return false;
  rb->SetPosition(p);
  // Without this the trail would be drawn right across the field, from the old edge to the new
  // one.
  if (engine::TrailRenderer* t = trailAurea.get()) t->Clear();
  return true;
}

void Astronave::Update() {
  const float dt = engine::Time::deltaTime();
  const ControllerAstronavi* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  if (CPU) {
    if (c->canTap) {
      if (!motoreAcceso) Motore(true);
      const Vector3 qui = transform().position();
      if (c->stella && c->stella->activeSelf()) {
        // Normalising first makes difficolta the strength of the push, whatever the distance: a
        // star 3 right and 4 up with difficolta 0.5 gives (0.3, 0.4).
        const Vector3 d = (c->stella->transform().position() - qui).normalized() * difficolta;
        direzione = Vector2(d.x, d.y);
      } else if (const Astronave* rosso = c->astronaveRosso.get()) {
        // With no star out the computer goes for the red ship at half strength, regardless of
        // difficolta.
        const Vector3 d = (rosso->transform().position() - qui).normalized() * 0.5f;
        direzione = Vector2(d.x, d.y);
      }
    } else {
      if (motoreAcceso) Motore(false);
      direzione = Vector2::zero();
    }
  }
  engine::AudioSource* motore = rumoreMotore.get();
  const Vector2 d = direzione;
  if (motoreAcceso) {
    // A zero direction has no heading to turn to, so the ship keeps facing where it did.
    if (engine::Transform* m = mesh.get(); m && d != Vector2::zero()) {
      const Quaternion verso = Quaternion::LookRotation(Vector3::forward(), Vector3(d.x, d.y, 0));
      // Covers a share of the remaining angle each frame: at 0.02 s and a rate of 10, a fifth of
      // it.
      m->SetRotation(Quaternion::Slerp(m->rotation(), verso, dt * velocitaLerpRotazione));
    }
    // Speed 10 gives half volume.
    if (motore) motore->SetVolume(PeltoFramework::Remap(velocita, 0, 20, 0, 1));
  } else if (motore && motore->volume() > 0) {
    // Fades at 3 a second, so full volume takes a third of a second to go; the max stops it at 0.
    motore->SetVolume(std::max(0.0f, motore->volume() - 3 * dt));
  }
  // The clamp holds speeds outside the two thresholds at the plain end colours: with thresholds 5
  // and 15, speed 10 gives 0.5 and speed 20 gives 1.
  const float t = engine::Math::Clamp01(
      PeltoFramework::Remap(velocita, velocitaMinimaPerAurea, velocitaMassimaPerAurea, 0, 1));
  const engine::Color colore = engine::Color::Lerp(coloreSfondo, coloreAurea, t);
  if (engine::SpriteRenderer* s = spriteAurea.get()) s->color = colore;
  if (engine::TrailRenderer* tr = trailAurea.get()) {
    tr->startColor = colore;
    tr->endColor = colore;
  }
}

// The wrap runs on the physics step: a ship put on an edge has moved off it by the next step, so a
// frame without a step never takes it back across.
void Astronave::FixedUpdate() {
  const ControllerAstronavi* c = controller.get();
  if (!c || !c->TemplateAccettato()) return;
  Teletrasporta();
  engine::Rigidbody2D* rb = rigid.get();
  if (!rb) return;
  const Vector2 d = direzione;
  // Force is added instead of setting the velocity, so the ship keeps its momentum when the push
  // ends or turns.
  if (motoreAcceso && d != Vector2::zero()) rb->AddForce(d * potenzaMotori);
  velocita = rb->velocity().magnitude();
}

void Astronave::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "Porta") return;
  // A ship without a joystick hands over a null object, and giocatore still tells who took the
  // star.
  if (ControllerAstronavi* c = controller.get())
    c->PrendiStella(joystick ? &joystick->gameObject() : nullptr, giocatore);
}

void Astronave::OnCollisionEnter2D(engine::Collision2D& collision) {
  if (!collision.gameObject || collision.gameObject->tag != "Palla") return;
  // Points from the other body to the ship, so the impulse pushes the ship away: hit from the
  // left, it is thrown to the right.
  const Vector3 d = transform().position() - collision.gameObject->transform().position();
  const Vector2 verso = Vector2(d.x, d.y).normalized();
  if (engine::Rigidbody2D* rb = rigid.get()) rb->AddForce(verso * potenzaRimbalzo, engine::ForceMode2D::Impulse);
  // With no contact reported, the burst is placed at the ship's own centre.
  const Vector2 punto = collision.contactCount > 0 ? collision.GetContact(0).point : Vector2(transform().position().x, transform().position().y);
  if (VFXManager* vfx = VFXManager::Instance())
    vfx->Esplosione(TipoImpatto::Direzione, {punto.x, punto.y, transform().position().z}, {verso.x, verso.y, 0},
                    Vector3::forward(), engine::Color::black(), 0.5f, 100);
  AudioManagerExtensionMethod::Play(suonoImpattoAsteroide, 1, 0.2f);
}

void Astronave::Reflect(engine::Reflector<Astronave>& r) {
  ENGINE_FIELDS(r, giocatore, CPU, difficolta, potenzaMotori, velocitaLerpRotazione, velocitaMinimaPerAurea,
                velocitaMassimaPerAurea, potenzaRimbalzo, coloreAurea, coloreSfondo, controller, rumoreMotore, joystick,
                particellaMotore, mesh, spriteAurea, trailAurea, suonoImpattoAsteroide);
  r.Method("OnPress", &Astronave::OnPress).Method("OnKeep", &Astronave::OnKeep).Method("OnRelease", &Astronave::OnRelease);
}

}  // namespace Quorvane::Vessaros::Astronavi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Astronavi::Astronave, engine::Component)
