/*
 * Blocks one player's answer buttons after a choice and later starts the return of both groups
 * through AnimationController. ButtonAnswerHandler calls the two methods in turn, once per
 * answered round.
 */
#include "Games/MathGame/ContainerAnimation.h"

#include "Games/MathGame/AnimationController.h"
#include "Games/MathGame/ButtonAnswerHandler.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvane::Vessaros::MathGame {

// The chosen button is blocked too; it is just left out of possibleChoicesButtons. The list is
// rebuilt on each call.
void ContainerAnimation::SelectAndBlockOtherButtons(ButtonAnswerHandler* button) {
  possibleChoicesButtons.clear();
  for (const auto& b : buttonObjects)
    if (b && b.get() != button) possibleChoicesButtons.push_back(b);
  selectedButton = engine::Ref<ButtonAnswerHandler>(button);
  for (const auto& b : buttonObjects)
    if (b) b->SetAccettaPressioni(false);
}

// Restores the alpha but not the presses: those return in AnimationController, once the answers
// are in place.
void ContainerAnimation::ReleaseAndActivateButtons() {
  for (const auto& b : buttonObjects)
    if (b && b->canvasGroup) b->canvasGroup->alpha = 1;
  possibleChoicesButtons.clear();
  if (AnimationController* a = animationController.get()) a->ReturnToGameAreaAnimation();
}

void ContainerAnimation::Reflect(engine::Reflector<ContainerAnimation>& r) {
  ENGINE_FIELDS(r, animationController, buttonObjects);
}

}  // namespace Quorvane::Vessaros::MathGame

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MathGame::ContainerAnimation, engine::Component)
