#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// A link of a chain, trailing its target at a set distance.
class SeguiCatena : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float velocitaFollow = 20;
  float distanzaMinima = 1;

  void Update() override;
  static void Reflect(engine::Reflector<SeguiCatena>& r);
};
