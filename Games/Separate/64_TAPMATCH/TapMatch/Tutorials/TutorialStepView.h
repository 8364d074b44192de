#pragma once
// One numbered step of a tutorial: an overlay with a speech bubble and a pointer that fade in and
// out together; the pointer's tip is drawn below and to the right of its holder. The step's own
// animator plays the bubble's appearance and disappearance, the pointer's ("PointerHolder/Pointer")
// its pointing or dragging.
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
class Animator;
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

  engine::Animator* animator = nullptr;         // the step's, on its own object
  engine::Animator* pointerAnimator = nullptr;  // the pointer's

  void Awake() override;
  engine::Routine FadeInCo();
  engine::Routine FadeOutCo();
  void CrossFadeAlpha(float from, float to, float duration);
  void PointTo(const engine::Vector3& position);
  void SetPointerAnimation(const std::string& state);
  engine::Transform* pointerHolder() const;

  static void Reflect(engine::Reflector<TutorialStepView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
