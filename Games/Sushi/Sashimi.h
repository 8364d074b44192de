#pragma once
// One piece of sushi on the plate. Each time it is activated it becomes an onigiri (worth 3
// instead of 1) with chance `percentualeOnigiri`, showing `spriteOnigiri`.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Sushi {

class Sashimi : public engine::Component {
 public:
  float percentualeOnigiri = 0.2f;  // 0 to 1
  engine::ResetOnCopy<bool> isOnigiri = false;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  std::shared_ptr<engine::Sprite> spriteOnigiri;

  void OnEnable() override;

  static void Reflect(engine::Reflector<Sashimi>& r);
};

}  // namespace Quorvane::Vessaros::Sushi
