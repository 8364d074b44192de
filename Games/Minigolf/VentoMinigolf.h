#pragma once
// A wind obstacle: turned at random to 0 or 25 degrees either way, its gusts (particles) and their
// looping sound switched on and off by the course's scene.
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::Minigolf {

class VentoMinigolf : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particellaVento;
  engine::Ref<engine::AudioSource> suonoVento;

  void MettiRotazioneCaso();
  void AccendiVento();
  void SpegniVento();

  static void Reflect(engine::Reflector<VentoMinigolf>& r);
};

}  // namespace Quorvane::Vessaros::Minigolf
