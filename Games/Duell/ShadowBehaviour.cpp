/*
 * Keeps a shadow at a fixed world offset from the object it follows.
 */
#include "Games/Duell/ShadowBehaviour.h"

#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::Duell {

void ShadowBehaviour::Start() {
  if (const engine::Transform* p = _parentTransform.get()) _positionOffset = transform().position() - p->position();
}

void ShadowBehaviour::LateUpdate() {
  const engine::Transform* p = _parentTransform.get();
  if (!p) return;
  // The offset is added unrotated, so when the object turns, the shadow turns in place and does
  // not swing round it.
  transform().SetPositionAndRotation(p->position() + static_cast<const engine::Vector3&>(_positionOffset), p->rotation());
}

void ShadowBehaviour::Reflect(engine::Reflector<ShadowBehaviour>& r) { ENGINE_FIELDS(r, _parentTransform); }

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::ShadowBehaviour, engine::Component)
