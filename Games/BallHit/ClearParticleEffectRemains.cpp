/*
 * Plays an effect once and then destroys its object, with run_.finito ensuring a single request.
 * Without a particle system the object goes at the first Update.
 */
#include "Games/BallHit/ClearParticleEffectRemains.h"

#include "engine/core/GameObject.h"

namespace Quorvane::Vessaros::BallHit {

void ClearParticleEffectRemains::Start() {
  if (engine::ParticleSystem* p = particleEffect.get()) p->Play();
}

void ClearParticleEffectRemains::Update() {
  if (run_.finito) return;
  const engine::ParticleSystem* p = particleEffect.get();
  if (p && p->IsAlive()) return;
  run_.finito = true;
  engine::Destroy(&gameObject());
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::ClearParticleEffectRemains, engine::Component)
