#pragma once
// A sabre's touch area: a finger landing on `_collider` touches the sabre (DuellGameInput calls
// Touch), which raises OnTouched. With the shape off the sabre takes no touch.
#include "Games/Duell/ITouchable.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::Duell {

class SaberInput : public engine::Component, public ITouchable {
 public:
  engine::Ref<engine::Collider2D> _collider;
  engine::Event<> OnTouched;

  void Touch() override;
  void SetColliderActive(bool active);

  static void Reflect(engine::Reflector<SaberInput>& r);
};

}  // namespace Quorvane::Vessaros::Duell
