#pragma once
// A shadow that follows an object at the offset it had before the first frame, turned as the
// object is (after the frame's own moves).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Duell {

class ShadowBehaviour : public engine::Component {
 public:
  engine::Ref<engine::Transform> _parentTransform;  // the object it follows
  engine::ResetOnCopy<engine::Vector3> _positionOffset;

  void Start() override;
  void LateUpdate() override;

  static void Reflect(engine::Reflector<ShadowBehaviour>& r);
};

}  // namespace Quorvane::Vessaros::Duell
