#pragma once
// On an effect made at a contact: plays its particles when it is created and removes its object in
// the first frame they are no longer playing.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::BallHit {

class ClearParticleEffectRemains : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> particleEffect;
  bool isOver() const { return run_.finito; }

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<ClearParticleEffectRemains>& r) { ENGINE_FIELDS(r, particleEffect); }

 private:
  struct Run {
    bool finito = false;
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::BallHit
