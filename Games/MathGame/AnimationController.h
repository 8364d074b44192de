#pragma once
// The arithmetic race's fly-out and fly-in of the two questions and the two answer groups, and
// the gate of answering: `canAnswer` opens only when both answer groups rest in place and no
// answer effect plays, and closes at the first answer, for both players.
#include <vector>

#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
class CanvasGroup;
}

namespace Quorvane::Vessaros::MathGame {

class MathController;
class ButtonAnswerHandler;
class ContainerAnimation;

class AnimationController : public engine::Component {
 public:
  engine::Ref<MathController> mathController;
  float blockedButtonAlphaValue = 0.7f;
  float delay = 0.1f;
  float taskAnimationDuration = 0.3f;
  float answersAnimationDuration = 0.3f;
  float fadeOutAlphaValue = 0;
  float blueFadeInAlphaDuration = 0.3f;
  float redFadeInAlphaDuration = 0.3f;
  TipoCurvaAnimazione animationCurve = TipoCurvaAnimazione::Smooth;
  engine::Ref<ContainerAnimation> blueAnswersToAnimate, redAnswersToAnimate;
  engine::Ref<engine::Transform> blueTaskFadeOutObject, blueAnswersFadeOutObject, redTaskFadeOutObject,
      redAnswersFadeOutObject, blueTaskFadeInObject, blueAnswersFadeInObject, redTaskFadeInObject,
      redAnswersFadeInObject;
  std::vector<engine::Ref<ButtonAnswerHandler>> animatedObjectsCanvasGroup;  // every answer button
  std::vector<engine::Ref<engine::Transform>> tasksToAnimate;                // blue's question, then red's
  engine::Ref<engine::Transform> blueTaskOriginalPosition, redTaskOriginalPosition, blueAnswerOriginalPosition,
      redAnswerOriginalPosition;
  engine::Ref<engine::ParticleSystem> correctAnswerEffect, wrongAnswerEffect;
  engine::Ref<ButtonAnswerHandler> selectedGO;
  bool isBlocked = true;
  bool canAnswer = false;
  float winScreenCallbackTime = 0;

  void Awake() override;
  void Update() override;

  void FadeOutObjectsAnimation();
  void ReturnToGameAreaAnimation();
  void BlockAllButtonsAfterAnswer(ButtonAnswerHandler* selectedButton);
  void FadeSelectedButton();
  bool AreAnswersInPlace();
  // Starts the wait that lets the buttons take presses once the answers are in place.
  void RiattivaQuandoPronte();

  std::string ErroreTemplate() const;
  static void Reflect(engine::Reflector<AnimationController>& r);

 private:
  engine::Routine Rientro();
  engine::Routine Riattiva();
  void Muovi(engine::Transform* oggetto, engine::Transform* meta, float tempo);
  void Sfuma(engine::Transform* oggetto, float alpha, float tempo);
};

}  // namespace Quorvane::Vessaros::MathGame
