#pragma once
// One answer button of the arithmetic race. Its tap (and the computer, for blue's) calls
// SelectAnwers: a right number scores for the button's player, a wrong one for the other; the
// button shows the right or wrong look with its effect and sound, every button is blocked, and the
// round flies out and the next question flies in.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class Text;
class ParticleSystem;
class Button;
class CanvasGroup;
}

namespace Quorvane::Vessaros::MathGame {

class MathGameLogic;
class MathController;
class ContainerAnimation;
class AnimationController;

class ButtonAnswerHandler : public engine::Component {
 public:
  Giocatore player = Giocatore::ROSSO;
  engine::Ref<MathGameLogic> mathGameLogicController;
  engine::Ref<MathController> mathController;
  engine::Ref<ContainerAnimation> containerLogic;
  engine::Ref<AnimationController> animationController;
  engine::Ref<engine::GameObject> defaultAnswerFrame, correctAnswerFrame, wrongAnswerFrame;
  engine::Ref<engine::Text> correctAnswerText, wrongAnswerText, defaultAnswerText;
  engine::Ref<engine::ParticleSystem> correctAnswerParticleEffect, wrongAnswerParticleEffect;
  engine::Ref<engine::Button> button;           // its press calls SelectAnwers
  engine::Ref<engine::CanvasGroup> canvasGroup;  // its fade

  std::string _correctAnswer;
  float delayBeforeAnimationStart = 0;
  float nextAnswerTime = 0;

  void Awake() override;

  void SelectAnwers();
  bool VerifyAnswer();
  void CorrectSelectedAnswer();
  void WrongSelectedAnswer();
  void PlayCorrectAnswerParticleEffect(engine::Vector3 buttonPos);
  void PlayWrongAnswerParticleEffect(engine::Vector3 buttonPos);
  void ReturnAnswersToDefault();
  void AddPlayerPoints(Giocatore who);
  bool IsParticlePlaying() const;
  void SetAccettaPressioni(bool si);

  static void Reflect(engine::Reflector<ButtonAnswerHandler>& r);

 private:
  engine::Routine DopoRisposta();
};

}  // namespace Quorvane::Vessaros::MathGame
