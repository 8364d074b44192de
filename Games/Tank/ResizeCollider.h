#pragma once
// Sizes a box shape from two corner markers one frame after creation (Resize): 0.4 of the markers'
// horizontal distance by 0.5 of their vertical one. Reset takes the box shape of its own object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class BoxCollider2D;
}

namespace Quorvane::Vessaros::Tank {

class ResizeCollider : public engine::Component {
 public:
  engine::Ref<engine::BoxCollider2D> boxCollider;
  engine::Ref<engine::Transform> verticeAltoSinistra, verticeBassoDestra;

  void Resize();
  void Reset();

  void Awake() override;
  static void Reflect(engine::Reflector<ResizeCollider>& r);

 private:
  engine::Routine DopoUnFrame();
};

}  // namespace Quorvane::Vessaros::Tank
