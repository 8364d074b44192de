#pragma once
// A sensor area beside blue's landing point on the log: counts the areas inside it (stuck and
// pre-placed knives turning past) and is busy while any is.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::KnifeHit {

class KnifeHitCollider : public engine::Component {
 public:
  engine::ResetOnCopy<int> triggerCount = 0;
  engine::ResetOnCopy<bool> isColliding = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<KnifeHitCollider>& r);
};

}  // namespace Quorvane::Vessaros::KnifeHit
