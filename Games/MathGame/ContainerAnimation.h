#pragma once
// One player's group of three answer buttons: after an answer it blocks the group and keeps the
// buttons that were not chosen, and releases them all for the next question.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::MathGame {

class AnimationController;
class ButtonAnswerHandler;

class ContainerAnimation : public engine::Component {
 public:
  engine::Ref<AnimationController> animationController;
  std::vector<engine::Ref<ButtonAnswerHandler>> buttonObjects;
  std::vector<engine::Ref<ButtonAnswerHandler>> possibleChoicesButtons;
  engine::Ref<ButtonAnswerHandler> selectedButton;

  void SelectAndBlockOtherButtons(ButtonAnswerHandler* button);
  void ReleaseAndActivateButtons();

  static void Reflect(engine::Reflector<ContainerAnimation>& r);
};

}  // namespace Quorvane::Vessaros::MathGame
