#pragma once
// Marks the pinball's ball; it holds its controller and its own placement.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::Pinball {

class ControllerPinball;

class PallaPinball : public engine::Component {
 public:
  engine::Ref<ControllerPinball> controllerLivello;
  engine::ResetOnCopy<engine::Transform*> myTransform = nullptr;

  void Awake() override { myTransform = &transform(); }

  static void Reflect(engine::Reflector<PallaPinball>& r);
};

}  // namespace Quorvane::Vessaros::Pinball
