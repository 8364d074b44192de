#pragma once
// A player's wall behind the wheel: any rocket that enters it explodes and costs the wall's owner
// a life, whoever fired it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Fireworks {

class GirandolaRazzi;

class MuroFireworks : public engine::Component {
 public:
  engine::Ref<GirandolaRazzi> girandolaDiAppartenenza;  // the wheel of the wall's owner

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<MuroFireworks>& r);
};

}  // namespace Quorvane::Vessaros::Fireworks
