/*
 * Holds layer pairs in World while the component is enabled and releases them when it is disabled.
 */
#include "engine/physics3d/IgnoreLayerCollisions.h"

#include "engine/core/GameObject.h"
#include "engine/physics3d/detail/World.h"

namespace engine {

using physics3d::World;

void IgnoreLayerCollisions::OnEnable() {
  run_.held = UsableLayerPairs(pairs, "IgnoreLayerCollisions on '" + gameObject().name + "'");
  World& w = World::Get();
  for (const LayerPair& p : run_.held) w.HoldLayerPair(p.layer1, p.layer2);
}

void IgnoreLayerCollisions::OnDisable() {
  // Releases the list stored by OnEnable, not pairs, so editing pairs in between cannot leave
  // holds and releases unmatched.
  if (World* w = World::Find())
    for (const LayerPair& p : run_.held) w->ReleaseLayerPair(p.layer1, p.layer2);
  run_.held.clear();
}

void IgnoreLayerCollisions::Reflect(Reflector<IgnoreLayerCollisions>& r) { ENGINE_FIELDS(r, pairs); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::IgnoreLayerCollisions, engine::Component)
