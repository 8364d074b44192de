#pragma once
// The duel's touch input: every finger that comes down this frame (or the mouse button, where
// there is no finger) is turned into a world point through `_camera` and touches the first
// touchable shape under it (an ITouchable beside a collider: the sabres' touch areas). Fingers on
// the in-game interface are left to it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Duell {

class DuellGameInput : public engine::Component {
 public:
  engine::Ref<engine::Camera> _camera;  // the main camera when unset
  static inline engine::Event<> OnTouch;  // declared for listeners; the duel raises nothing on it

  void Update() override;
  // Touches what lies under the pixel position (y from the bottom); true when something was touched.
  bool Tocca(engine::Vector2 pixel) const;

  static void Reflect(engine::Reflector<DuellGameInput>& r);
};

}  // namespace Quorvane::Vessaros::Duell
