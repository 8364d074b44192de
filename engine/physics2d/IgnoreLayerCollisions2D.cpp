/*
 * Holds layer pairs in the shared physics world from enable to disable, and releases the list it
 * took.
 */
#include "engine/physics2d/IgnoreLayerCollisions2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/detail/World2D.h"

namespace engine {

using physics2d::World;

void IgnoreLayerCollisions2D::OnEnable() {
  run_.held = UsableLayerPairs(pairs, "IgnoreLayerCollisions2D on '" + gameObject().name + "'");
  World& w = World::Get();
  for (const LayerPair& p : run_.held) w.HoldLayerPair(p.layer1, p.layer2);
}

void IgnoreLayerCollisions2D::OnDisable() {
  // With no world left there is nothing to release; the list is still cleared, so a second disable
  // releases nothing twice.
  if (World* w = World::Find())
    for (const LayerPair& p : run_.held) w->ReleaseLayerPair(p.layer1, p.layer2);
  run_.held.clear();
}

void IgnoreLayerCollisions2D::Reflect(Reflector<IgnoreLayerCollisions2D>& r) { ENGINE_FIELDS(r, pairs); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::IgnoreLayerCollisions2D, engine::Component)
