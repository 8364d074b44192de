/*
 * Blows a wind: switching on or off sets one flag and changes sound and particles, and the physics
 * callback reads that flag to push non-kinematic bodies along the object's up axis. Turning the
 * object therefore turns the push, with no stored direction to keep in step.
 */
#include "Games/Minigolf/VentoMinigolf.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Minigolf {

void VentoMinigolf::MettiRotazioneCaso() {
  static constexpr float kAngoli[] = {0, 25, -25};
  engine::Vector3 e = transform().localEulerAngles();
  // The upper bound is excluded, so the index is 0 to 2; the angle is set, not added, so repeated
  // calls do not accumulate.
  e.z = kAngoli[engine::Random::Range(0, 3)];
  transform().SetLocalEulerAngles(e);
}

void VentoMinigolf::AccendiVento() {
  acceso = true;
  if (engine::AudioSource* s = suonoVento.get()) {
    if (!s->isPlaying()) s->Play();
    PeltoTween::Audio(s, 1, 1)->SetOwner(this);
  }
  if (engine::ParticleSystem* p = particellaVento.get()) {
    p->emission.rateOverTime = 10.0f;
    if (!p->isPlaying()) p->Play();
  }
}

void VentoMinigolf::SpegniVento() {
  acceso = false;
  if (engine::AudioSource* s = suonoVento.get()) PeltoTween::Audio(s, 0, 1)->SetOwner(this);
  // Particles already emitted live out their time; only new ones stop.
  if (engine::ParticleSystem* p = particellaVento.get()) p->emission.rateOverTime = 0.0f;
}

engine::Vector2 VentoMinigolf::Direzione() const {
  const engine::Vector3 su = transform().up();
  return engine::Vector2{su.x, su.y}.normalized();
}

void VentoMinigolf::OnTriggerStay2D(engine::Collider2D& other) {
  if (!acceso) return;
  engine::Rigidbody2D* rb = other.attachedRigidbody();
  if (!rb || rb->isKinematic()) return;
  // Scaling by mass gives each body the same acceleration: with forzaVento 6, a mass of 2 gets a
  // force of 12 and still gains 6 units/s^2.
  rb->AddForce(Direzione() * (forzaVento * rb->mass));
}

void VentoMinigolf::Reflect(engine::Reflector<VentoMinigolf>& r) {
  ENGINE_FIELDS(r, particellaVento, suonoVento, forzaVento);
  r.Method("MettiRotazioneCaso", &VentoMinigolf::MettiRotazioneCaso)
      .Method("AccendiVento", &VentoMinigolf::AccendiVento)
      .Method("SpegniVento", &VentoMinigolf::SpegniVento);
}

}  // namespace Quorvane::Vessaros::Minigolf

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Minigolf::VentoMinigolf, engine::Component)
