#pragma once
// One numbered step of a tutorial: an overlay with a speech bubble and a pointer that fade in and
// out together; the pointer's tip is drawn below and to the right of its holder.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
}
namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
class Tile;
}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model

namespace Quorvane::Vessaros::TapMatch::Tutorials {

class TutorialStepView : public engine::Component {
 public:
  static inline const std::string APPEAR_STATE = "TutorialSpeechBubbleAppear";
  static inline const std::string DISAPPEAR_STATE = "TutorialSpeechBubbleDisappear";

  std::string lastState;         // the step's own animation
  std::string lastPointerState;  // its pointer's

  engine::Routine FadeInCo();
  engine::Routine FadeOutCo();
  void CrossFadeAlpha(float from, float to, float duration);
  void PointTo(const engine::Vector3& position);
  void SetPointerAnimation(const std::string& state);
  engine::Transform* pointerHolder() const;

  static void Reflect(engine::Reflector<TutorialStepView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
