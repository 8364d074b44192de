#pragma once
// Surface settings of 2D colliders: friction and bounciness. Materials are shared assets
// (".physicsMaterial2D" files holding {"friction": .., "bounciness": ..}); every collider that holds
// a material picks up a change of its values, or a swap of the material, at the next physics step
// or query.
//
// When two colliders touch, the contact's friction is the square root of the product of their
// frictions and its bounciness the larger of their bouncinesses.
#include <memory>
#include <string>

namespace engine {

struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;   // 0 = ice
  float bounciness = 0.0f; // 0 = no bounce, 1 = no energy lost

  // Reads {"friction": .., "bounciness": ..} (both keys optional). Returns nullptr and a plain
  // message in *error for broken JSON, an unknown key, a value that is not a number, or a negative
  // value.
  static std::shared_ptr<PhysicsMaterial2D> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace engine
