#pragma once
// A wind obstacle: a fan that blows along its own up axis across a strip of the course. The scene
// turns it at random and switches it on when its course appears (MettiRotazioneCaso, AccendiVento)
// and off when the course leaves (SpegniVento); while on, a ball inside its trigger is pushed
// with forzaVento along the blowing direction.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

namespace Quorvane::Vessaros::Minigolf {

class VentoMinigolf : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particellaVento;
  engine::Ref<engine::AudioSource> suonoVento;  // looping
  float forzaVento = 6;                         // push on a ball in the wind, units/s^2

  engine::ResetOnCopy<bool> acceso = false;

  // 0, +25 or -25 degrees about the screen's depth axis, with equal odds.
  void MettiRotazioneCaso();
  void AccendiVento();
  void SpegniVento();
  // The direction the wind blows in, in the plane.
  engine::Vector2 Direzione() const;

  void OnTriggerStay2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<VentoMinigolf>& r);
};

}  // namespace Quorvane::Vessaros::Minigolf
