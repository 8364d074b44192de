#pragma once
// The trigger on a sword's blade (tagged "Palla"): another blade breaks both swords; a target
// (tagged "Porta") scores for the sword's owner.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Spade {

class Spada;

class ColliderMeshSpada : public engine::Component {
 public:
  engine::Ref<Spada> spada;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<ColliderMeshSpada>& r);
};

}  // namespace Quorvane::Vessaros::Spade
