#pragma once
// A connect-four disc: its first contact with a wall or the floor (tagged "Muro") shows a small
// impact ring at hitPosition and runs AudioPlayAction once; later contacts do nothing.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
struct Collision2D;
}

namespace Quorvane::Vessaros::Connect4 {

class Connect4Pin : public engine::Component {
 public:
  engine::Ref<engine::Transform> hitPosition;  // where the ring shows; the disc itself when unset
  float HitEffectSize = 0.05f;                 // the ring's size is a tenth of this

  bool HasCollided() const { return run_.hasCollided; }
  // Run once on landing (the controller plays the landing sound from it).
  std::function<void()> AudioPlayAction;

  void OnCollisionEnter2D(engine::Collision2D& collision) override;

  static void Reflect(engine::Reflector<Connect4Pin>& r) {
    ENGINE_FIELDS(r, hitPosition, HitEffectSize);
  }

 private:
  struct Run {
    bool hasCollided = false;
  };
  engine::ResetOnCopy<Run> run_;
};

}  // namespace Quorvane::Vessaros::Connect4
