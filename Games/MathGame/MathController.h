#pragma once
// The arithmetic race: both players answer the same question, each on their own half; the first
// answer decides the round, a right one scoring for its player and a wrong one for the other.
// Against the computer blue answers after a reaction time drawn from the setting's range (up to
// 0.5 s slower when it leads), right with the setting's chance.
//
// The template (Resources/08_MATHGAME.json) authors the canvas with both halves, the markers of
// the animations, the buttons, the looks, the effects, the sounds, the ranges and the computer's
// tuning. A template with a missing piece or a range whose minimum lies above its maximum is
// refused with an error naming the field, and the game closes.
#include <vector>

#include "Games/MathGame/AnimationController.h"
#include "Games/MathGame/ButtonAnswerHandler.h"
#include "Games/MathGame/ContainerAnimation.h"
#include "Games/MathGame/MathGameLogic.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Canvas;
class Camera;
}

namespace Quorvane::Vessaros::MathGame {

class MathController : public ControllerLivello {
 public:
  engine::Ref<engine::Canvas> mathCanvas;
  engine::Ref<engine::Camera> canvasCamera;
  engine::Ref<MathGameLogic> mathGameLogic;
  engine::Ref<AnimationController> animationController;
  float delayBeforeAnimationStart = 0.6f;
  float nextAnswerTime = 0.4f;
  engine::Ref<engine::GameObject> botPanel;
  std::vector<engine::Ref<ButtonAnswerHandler>> blueButtons;
  engine::Vector2 easyBotReaction{2.5f, 4}, mediumBotReaction{1.8f, 3}, hardBotReaction{1.2f, 2.2f};
  float chanceOfCorrectAnswerEasy = 60, chanceOfCorrectAnswerMedium = 75, chanceOfCorrectAnswerHard = 90;
  engine::Vector2 baseBotReaction;
  float calculatedBotReaction = 0;
  float definedCorrectAnswerChance = 0;
  ClipAudio correctAnswerSound, wrongAnswerSound;

  bool BotInAttesa() const { return botRoutine_.id != 0; }

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  void PlayCorrectAnswerSound();
  void PlayWrongAnswerSound();
  void BotActionThisRound();
  float CalculateBotReaction();
  bool CanBotAnswerCorrect();
  void BotSolveQuestion(bool selectCorrectAnswer);
  void StopBotFromAnswering();

  static void Reflect(engine::Reflector<MathController>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine BotRoutine(float attesa);
  engine::Routine AttendiRisposte();
  engine::ResetOnCopy<engine::RoutineHandle> botRoutine_;
  engine::ResetOnCopy<engine::RoutineHandle> attesa_;
};

}  // namespace Quorvane::Vessaros::MathGame
