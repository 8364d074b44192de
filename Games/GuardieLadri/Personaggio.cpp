/*
 * Turns a run direction into forces on a 2D body and keeps the drawn body, the clips and the
 * footstep volume in step with the speed that results. Corri pushes the body and records direzione
 * and isRunning; FixedUpdate then limits the velocity, and Update reads the recorded values to
 * turn the mesh and choose a clip. Awake has to run first, because it finds the body and stores
 * the start position that Resetta goes back to.
 */
#include "Games/GuardieLadri/Personaggio.h"

#include <algorithm>

#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/anim/Animation.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::GuardieLadri {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

engine::Rigidbody2D* Personaggio::Corpo() const { return myRigid.get(); }

void Personaggio::Awake() {
  // Clips are played and compared by name later on; a missing clip leaves its name empty, and that
  // animation is then skipped.
  if (animazioneCorsa) nomeAnimazioneCorsa = animazioneCorsa->name;
  if (animazioneIdle) nomeAnimazioneIdle = animazioneIdle->name;
  myRigid = engine::Ref<engine::Rigidbody2D>(GetComponent<engine::Rigidbody2D>());
  if (engine::Animation* a = animazione.get(); a && !nomeAnimazioneIdle.empty()) a->Play(nomeAnimazioneIdle);
  posizioneIniziale = transform().position();
  ImpostaDirezione();
  Colora();
}

void Personaggio::Corri(Vector2 direzioneCorsa) {
  if (!canTap) return;
  // A zero direction is stored too, but Update ignores it, so the mesh keeps its last facing.
  direzione = direzioneCorsa;
  isRunning = direzioneCorsa.magnitude() > 0.02f;
  // With the default values a full deflection gives 1 x 800 x 1.5 = 1200 of force.
  if (engine::Rigidbody2D* rb = Corpo()) rb->AddForce(direzioneCorsa * (modificatoreVelocita * velocitaCorsa * 1.5f));
}

void Personaggio::Fermati() { isRunning = false; }

void Personaggio::Blocca() {
  if (engine::Rigidbody2D* rb = Corpo()) rb->SetVelocity(Vector2::zero());
}

void Personaggio::Sposta(Vector3 velocita) {
  if (engine::Rigidbody2D* rb = Corpo()) rb->SetVelocity({velocita.x, velocita.y});
}

void Personaggio::Resetta() {
  // The body takes only x and y; the transform, set next, restores z as well.
  if (engine::Rigidbody2D* rb = Corpo()) rb->SetPosition({posizioneIniziale.x, posizioneIniziale.y});
  transform().SetPosition(posizioneIniziale);
  ImpostaDirezione();
  // The facing is applied at once here, whereas Update turns the mesh gradually.
  if (engine::Transform* m = mesh.get()) m->SetRotation(Quaternion::LookRotation(Vector3::forward(), static_cast<engine::Vector2>(direzione)));
  isRunning = false;
}

void Personaggio::ImpostaDirezione() {
  direzione = giocatore == Giocatore::ROSSO ? Vector2(0, 1) : Vector2(0, -1);
}

void Personaggio::Colora() {
  const engine::Color colore = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  for (const auto& r : partiDaColorare)
    if (engine::SpriteRenderer* s = r.get()) s->color = colore;
}

void Personaggio::FixedUpdate() {
  engine::Rigidbody2D* rb = Corpo();
  if (!rb) return;
  // With velocitaMassima 10 and modificatoreVelocita 0.5 the cap is 5: a velocity of (6, 8),
  // length 10, becomes (3, 4), the same direction at half the speed.
  const float cap = velocitaMassima * modificatoreVelocita;
  const Vector2 v = rb->velocity();
  if (v.magnitude() >= cap) rb->SetVelocity(v.normalized() * cap);
}

void Personaggio::Update() {
  engine::Rigidbody2D* rb = Corpo();
  velocitaAttuale = rb ? rb->velocity().magnitude() : 0.0f;
  const Vector2 d = direzione;
  if (engine::Transform* m = mesh.get(); m && d != Vector2::zero()) {
    const Quaternion verso = Quaternion::LookRotation(Vector3::forward(), Vector3(d.x, d.y, 0));
    // The share of the remaining turn grows with the frame time: at lerpRotazione 100, a frame of
    // 0.005 s covers half of it.
    m->SetRotation(Quaternion::Slerp(m->rotation(), verso, engine::Time::deltaTime() * lerpRotazione));
  }
  engine::Animation* a = animazione.get();
  if (a && !nomeAnimazioneCorsa.empty() && velocitaMassima > 0)
    if (engine::AnimationState* corsa = (*a)[static_cast<const std::string&>(nomeAnimazioneCorsa)])
      corsa->speed = PeltoFramework::Remap(velocitaAttuale, 0, velocitaMassima, 0.3f, 3);
  if (passiRumorosi && velocitaMassima > 0)
    if (engine::AudioSource* passi = suonoPassi.get())
      passi->SetVolume(PeltoFramework::Remap(velocitaAttuale, 0, velocitaMassima, 0, volumePassiMassimo));
  // This exit comes after the footsteps, so their volume follows the speed even without an
  // Animation.
  if (!a) return;
  if (isRunning) {
    // The IsPlaying test keeps the fade from being started again on each frame of the run.
    if (!nomeAnimazioneCorsa.empty() && !a->IsPlaying(static_cast<const std::string&>(nomeAnimazioneCorsa))) a->CrossFade(static_cast<const std::string&>(nomeAnimazioneCorsa), 0.1f);
  } else if (!nomeAnimazioneIdle.empty() && !a->IsPlaying(static_cast<const std::string&>(nomeAnimazioneIdle))) {
    a->CrossFade(static_cast<const std::string&>(nomeAnimazioneIdle), 0.2f);
  }
}

void Personaggio::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().tag != "TestaSerpente") return;
  engine::Rigidbody2D* rb = Corpo();
  if (!rb) return;
  // The shove points from the other collider to this runner: from (0, 0) to (3, 4) the direction
  // is (0.6, 0.8), an impulse of (4800, 6400) at the default strength.
  const Vector3 d = transform().position() - other.transform().position();
  const Vector2 verso = Vector2(d.x, d.y).normalized();
  rb->AddForce(verso * potenzaSpallata, engine::ForceMode2D::Impulse);
}

void Personaggio::Reflect(engine::Reflector<Personaggio>& r) {
  ENGINE_FIELDS(r, giocatore, modificatoreVelocita, velocitaCorsa, lerpRotazione, velocitaMassima, potenzaSpallata,
                passiRumorosi, volumePassiMassimo, canTap, suonoPassi, mesh, animazione, animazioneCorsa,
                animazioneIdle, coloreRosso, coloreBlu, partiDaColorare);
  r.Method("Corri", &Personaggio::Corri)
      .Method("Fermati", &Personaggio::Fermati)
      .Method("Blocca", &Personaggio::Blocca)
      .Method("Sposta", &Personaggio::Sposta)
      .Method("Resetta", &Personaggio::Resetta)
      .Method("ImpostaDirezione", &Personaggio::ImpostaDirezione)
      .Method("Colora", &Personaggio::Colora);
}

}  // namespace Quorvane::Vessaros::GuardieLadri

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::GuardieLadri::Personaggio, engine::Component)
