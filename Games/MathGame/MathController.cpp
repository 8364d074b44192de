/*
 * Checks the game's setup and plays the blue side when CPU is set. Update starts one timed answer
 * per round: canTap lets it through, BotRoutine waits out the reaction time, and BotSolveQuestion
 * presses a blue button through the same SelectAnwers a player uses. An answer by the other player
 * or a playing effect calls StopBotFromAnswering, which cancels the pending answer.
 * AttendiRisposte then sets canTap again once the answers are in place.
 */
#include "Games/MathGame/MathController.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::MathGame {

// Returns the first problem found, or an empty string. The own references are tested before the
// nested checks, which dereference mathGameLogic and animationController.
std::string MathController::ErroreTemplate() const {
  if (!mathCanvas) return "mathCanvas is missing";
  if (!canvasCamera) return "canvasCamera is missing";
  if (!mathGameLogic) return "mathGameLogic is missing";
  if (!animationController) return "animationController is missing";
  if (blueButtons.size() != 3) return "blueButtons needs 3 buttons, found " + std::to_string(blueButtons.size());
  for (const auto& b : blueButtons)
    if (!b || !b->defaultAnswerText) return "blueButtons holds a button without its number";
  // Each reaction is a range with x as minimum and y as maximum: (1, 3) passes, (3, 1) and (-1, 2)
  // are refused.
  for (auto [nome, r] : {std::pair{"easyBotReaction", easyBotReaction}, std::pair{"mediumBotReaction", mediumBotReaction},
                         std::pair{"hardBotReaction", hardBotReaction}})
    if (r.x < 0 || r.x > r.y) return std::string(nome) + " must run from 0 or more up to its maximum";
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0";
  if (std::string e = mathGameLogic->ErroreTemplate(); !e.empty()) return "MathGameLogic." + e;
  if (std::string e = animationController->ErroreTemplate(); !e.empty()) return "AnimationController." + e;
  return {};
}

void MathController::Awake() {
  // Comes before the base Awake and before any reference is used; a refused setup leaves the rest
  // undone, and Update then stays idle through TemplateAccettato.
  if (RifiutaTemplate("MathController", ErroreTemplate())) return;
  ControllerLivello::Awake();
  mathCanvas->worldCamera = canvasCamera;
  if (botPanel) botPanel->SetActive(CPU);
  if (CPU) {
    if (Controller* c = controller.get()) c->ShowBannerAd();
    // Picks the reaction range and chance once, at start. The chances are percentages, divided by
    // 100 for the 0 to 1 draw in CanBotAnswerCorrect; a setting other than Easy or Medium takes
    // the hard values.
    switch (impostazioneDifficolta) {
      case Difficolta::Easy:
        baseBotReaction = easyBotReaction;
        definedCorrectAnswerChance = chanceOfCorrectAnswerEasy / 100;
        break;
      case Difficolta::Medium:
        baseBotReaction = mediumBotReaction;
        definedCorrectAnswerChance = chanceOfCorrectAnswerMedium / 100;
        break;
      default:
        baseBotReaction = hardBotReaction;
        definedCorrectAnswerChance = chanceOfCorrectAnswerHard / 100;
        break;
    }
  }
}

void MathController::Inizializza() {
  ControllerLivello::Inizializza();
  // Until this point the computer does not act, even if the answers are already in place.
  if (CPU) canTap = true;
}

void MathController::Update() {
  if (!TemplateAccettato() || !CPU || !canTap) return;
  AnimationController* a = animationController.get();
  if (a && a->AreAnswersInPlace() && a->canAnswer) {
    // Lowered before the action starts, or the next frame would start a second answer for the same
    // round.
    canTap = false;
    BotActionThisRound();
  }
}

void MathController::PlayCorrectAnswerSound() {
  AudioManagerExtensionMethod::Play(correctAnswerSound, 1, 0.08f, 0.75f, 0, false, true);
}

void MathController::PlayWrongAnswerSound() {
  AudioManagerExtensionMethod::Play(wrongAnswerSound, 1, 0.08f, 0.75f, 0, false, true);
}

void MathController::BotActionThisRound() {
  calculatedBotReaction = CalculateBotReaction();
  botRoutine_ = StartCoroutine(BotRoutine(calculatedBotReaction));
}

engine::Routine MathController::BotRoutine(float attesa) {
  co_await engine::WaitForSeconds{attesa};
  // The handle is cleared before answering, because SelectAnwers calls StopBotFromAnswering, which
  // would otherwise stop the routine that is running this very call.
  botRoutine_ = engine::RoutineHandle{};
  BotSolveQuestion(CanBotAnswerCorrect());
}

// A random time in the chosen range plus half of difficoltaCalcolataInversa: a draw of 2 s with an
// inverse of 1 gives 2.5 s, with 0 it stays 2 s.
float MathController::CalculateBotReaction() {
  CalcolaDifficolta(TipoCalcoloDifficolta::Elastico);
  return engine::Random::Range(baseBotReaction.x, baseBotReaction.y) + 0.5f * difficoltaCalcolataInversa;
}

bool MathController::CanBotAnswerCorrect() { return engine::Random::value() <= definedCorrectAnswerChance; }

// For an answer of 12 on buttons 10, 12 and 15, a right choice presses 12 and a wrong one presses
// 10 or 15 at random. If no button fits the choice, none is pressed.
void MathController::BotSolveQuestion(bool selectCorrectAnswer) {
  const std::string giusta = std::to_string(mathGameLogic->correctAnswer);
  ButtonAnswerHandler* scelto = nullptr;
  std::vector<ButtonAnswerHandler*> sbagliate;
  for (const auto& b : blueButtons) {
    if (!b) continue;
    if (b->defaultAnswerText->text == giusta) scelto = selectCorrectAnswer ? b.get() : scelto;
    else sbagliate.push_back(b.get());
  }
  if (!selectCorrectAnswer && !sbagliate.empty())
    scelto = sbagliate[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(sbagliate.size())))];
  if (scelto) scelto->SelectAnwers();
  calculatedBotReaction = CalculateBotReaction();
  // SelectAnwers may already have started this wait through StopBotFromAnswering, hence the test.
  // It is still needed here for when no button was pressed or the press was turned down, or canTap
  // would stay false.
  if (!attesa_.id) attesa_ = StartCoroutine(AttendiRisposte());
}

// Can be called on every frame of an effect: a stopped routine is forgotten at once, and attesa_
// keeps a second wait from starting beside the first.
void MathController::StopBotFromAnswering() {
  if (botRoutine_.id) StopCoroutine(botRoutine_);
  botRoutine_ = engine::RoutineHandle{};
  canTap = false;
  if (!attesa_.id) attesa_ = StartCoroutine(AttendiRisposte());
}

engine::Routine MathController::AttendiRisposte() {
  engine::WaitUntil pronte{[this] { return animationController->AreAnswersInPlace(); }};
  co_await pronte;
  // Cleared so that the next stop can start a new wait; a handle left over would block it and the
  // computer would not play again.
  attesa_ = engine::RoutineHandle{};
  canTap = true;
}

void MathController::Reflect(engine::Reflector<MathController>& r) {
  ENGINE_FIELDS(r, mathCanvas, canvasCamera, mathGameLogic, animationController, delayBeforeAnimationStart,
                nextAnswerTime, botPanel, blueButtons, easyBotReaction, mediumBotReaction, hardBotReaction,
                chanceOfCorrectAnswerEasy, chanceOfCorrectAnswerMedium, chanceOfCorrectAnswerHard, correctAnswerSound,
                wrongAnswerSound);
  r.Limit(&MathController::chanceOfCorrectAnswerEasy, 0, 100)
      .Limit(&MathController::chanceOfCorrectAnswerMedium, 0, 100)
      .Limit(&MathController::chanceOfCorrectAnswerHard, 0, 100)
      .Limit(&MathController::delayBeforeAnimationStart, 0, 10)
      .Limit(&MathController::nextAnswerTime, 0, 10);
}

}  // namespace Quorvane::Vessaros::MathGame

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MathGame::MathController, Quorvane::Vessaros::ControllerLivello)
