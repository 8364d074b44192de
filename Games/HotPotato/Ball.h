#pragma once
// The potato's shadow: each frame the shadow object sits at the potato's position times
// `distanceMultiplier` (all three coordinates), so it trails toward the ring's centre as the
// potato flies outward. SetShadowScale hides (0) or shows (1) it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::HotPotato {

class Ball : public engine::Component {
 public:
  engine::Ref<engine::GameObject> shadow;
  float distanceMultiplier = 1;  // shadow position = potato position x this

  void SetShadowScale(float s);
  void LateUpdate() override;

  static void Reflect(engine::Reflector<Ball>& r);
};

}  // namespace Quorvane::Vessaros::HotPotato
