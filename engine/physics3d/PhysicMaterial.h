#pragma once
// Surface settings of a collider: friction and bounciness. Materials are shared assets: every
// collider holding the same material sees a change to it at its next new contact.
#include <memory>
#include <string>

namespace engine {

struct PhysicMaterial {
  std::string name;
  float dynamicFriction = 0.6f;  // friction while sliding (the one the solver uses)
  float staticFriction = 0.6f;   // friction at rest; kept for authored data and game code
  float bounciness = 0.0f;       // 0 = no bounce, 1 = no energy lost

  // Reads {"dynamicFriction": .., "staticFriction": .., "bounciness": ..} (every key optional).
  // Returns nullptr and a plain message in *error for broken JSON, an unknown key, a wrong kind
  // or a value out of range (frictions below 0, bounciness outside 0..1).
  static std::shared_ptr<PhysicMaterial> FromJson(const std::string& text, std::string* error = nullptr);
};

}  // namespace engine
