/*
 * Turns a press on an answer button, by a player or by the computer, into a scored round and the
 * change to the next question. SelectAnwers passes only while AnimationController's canAnswer is
 * open, scores through MathController, blocks the buttons and starts DopoRisposta. That routine
 * times the fly-out, resets the looks and asks MathGameLogic for the next operation. The pressed
 * button thus drives the whole round change for both players.
 */
#include "Games/MathGame/ButtonAnswerHandler.h"

#include <string>

#include "Games/MathGame/AnimationController.h"
#include "Games/MathGame/ContainerAnimation.h"
#include "Games/MathGame/MathController.h"
#include "Games/MathGame/MathGameLogic.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace Quorvane::Vessaros::MathGame {

void ButtonAnswerHandler::Awake() {
  // The two waits are copied once, so later changes on the controller do not reach this button.
  // Without a controller both stay 0.
  if (MathController* k = mathController.get()) {
    delayBeforeAnimationStart = k->delayBeforeAnimationStart;
    nextAnswerTime = k->nextAnswerTime;
  }
  if (engine::Button* b = button.get()) b->onClick.AddListener(this, [this] { SelectAnwers(); });
}

void ButtonAnswerHandler::SetAccettaPressioni(bool si) {
  if (engine::Button* b = button.get()) b->SetInteractable(si);
}

// The order matters: canAnswer is tested first and closed by BlockAllButtonsAfterAnswer, with no
// wait between, so two presses in one frame cannot both score.
void ButtonAnswerHandler::SelectAnwers() {
  MathController* k = mathController.get();
  AnimationController* a = animationController.get();
  if (!k || !a) return;
  // One answer a round, in both modes: a press still held on another button when the first
  // answer came is not a second answer.
  if (!a->canAnswer) return;
  // Drops the computer's pending answer when the other player was faster. When the computer itself
  // is pressing, its routine has already cleared its handle, so it does not stop itself.
  if (k->CPU) k->StopBotFromAnswering();
  if (VerifyAnswer()) CorrectSelectedAnswer();
  else WrongSelectedAnswer();
  if (ContainerAnimation* g = containerLogic.get()) g->SelectAndBlockOtherButtons(this);
  a->BlockAllButtonsAfterAnswer(this);
  StartCoroutine(DopoRisposta());
}

// Compares text, not numbers: for a correctAnswer of 12 the label must read exactly "12"; "12 " or
// "012" would count as wrong.
bool ButtonAnswerHandler::VerifyAnswer() {
  const MathGameLogic* l = mathGameLogicController.get();
  _correctAnswer = l ? std::to_string(l->correctAnswer) : std::string();
  return defaultAnswerText && defaultAnswerText->text == _correctAnswer;
}

// Each look has its own text, so the number is copied over before the frames are swapped;
// otherwise the new frame would show an old number.
void ButtonAnswerHandler::CorrectSelectedAnswer() {
  if (correctAnswerText && defaultAnswerText) correctAnswerText->text = defaultAnswerText->text;
  if (engine::GameObject* f = defaultAnswerFrame.get()) f->SetActive(false);
  if (engine::GameObject* f = correctAnswerFrame.get()) f->SetActive(true);
  PlayCorrectAnswerParticleEffect(transform().position());
  if (MathController* k = mathController.get()) k->PlayCorrectAnswerSound();
  AddPlayerPoints(player);
}

// Same swap as for a right answer, but the point goes to the opponent: a wrong press by red scores
// for blue.
void ButtonAnswerHandler::WrongSelectedAnswer() {
  if (wrongAnswerText && defaultAnswerText) wrongAnswerText->text = defaultAnswerText->text;
  if (engine::GameObject* f = defaultAnswerFrame.get()) f->SetActive(false);
  if (engine::GameObject* f = wrongAnswerFrame.get()) f->SetActive(true);
  PlayWrongAnswerParticleEffect(transform().position());
  if (MathController* k = mathController.get()) k->PlayWrongAnswerSound();
  AddPlayerPoints(MetodiStaticiCorbettoGames::Inverso(player));
}

// Takes x and y from the button and keeps the effect's own z, so its depth in the scene does not
// change.
void ButtonAnswerHandler::PlayCorrectAnswerParticleEffect(engine::Vector3 buttonPos) {
  if (engine::ParticleSystem* p = correctAnswerParticleEffect.get()) {
    p->transform().SetPosition({buttonPos.x, buttonPos.y, p->transform().position().z});
    p->Play();
  }
}

void ButtonAnswerHandler::PlayWrongAnswerParticleEffect(engine::Vector3 buttonPos) {
  if (engine::ParticleSystem* p = wrongAnswerParticleEffect.get()) {
    p->transform().SetPosition({buttonPos.x, buttonPos.y, p->transform().position().z});
    p->Play();
  }
}

// Switches all three frames whatever the outcome was, so the caller need not know which look was
// shown.
void ButtonAnswerHandler::ReturnAnswersToDefault() {
  if (engine::GameObject* f = defaultAnswerFrame.get()) f->SetActive(true);
  if (engine::GameObject* f = correctAnswerFrame.get()) f->SetActive(false);
  if (engine::GameObject* f = wrongAnswerFrame.get()) f->SetActive(false);
}

// One point per round, passed with winScreenCallbackTime, or 0 when there is no animation
// controller.
void ButtonAnswerHandler::AddPlayerPoints(Giocatore who) {
  MathController* k = mathController.get();
  const AnimationController* a = animationController.get();
  if (k) k->AumentaPunteggioGiocatore(who, 1, true, nullptr, a ? a->winScreenCallbackTime : 0, TipoCalcoloDifficolta::Elastico);
}

bool ButtonAnswerHandler::IsParticlePlaying() const {
  return (correctAnswerParticleEffect && correctAnswerParticleEffect->isPlaying()) ||
         (wrongAnswerParticleEffect && wrongAnswerParticleEffect->isPlaying());
}

// With waits of 1 s and 2 s, the fly-out starts 1 s after the press and the next question is
// requested at 3 s. A nextAnswerTime shorter than the fly-out cuts it off, because the return
// jumps the groups to their fly-in markers.
engine::Routine ButtonAnswerHandler::DopoRisposta() {
  co_await engine::WaitForSeconds{delayBeforeAnimationStart};
  AnimationController* a = animationController.get();
  if (a) {
    // Before the fly-out, because this puts the chosen button back under its group so that it
    // leaves with it.
    a->FadeSelectedButton();
    a->FadeOutObjectsAnimation();
  }
  co_await engine::WaitForSeconds{nextAnswerTime};
  // These three steps run without a wait between them: the look is reset, the return starts and
  // the next operation is requested in the same step, before the groups have flown in.
  ReturnAnswersToDefault();
  if (ContainerAnimation* g = containerLogic.get()) g->ReleaseAndActivateButtons();
  if (MathGameLogic* l = mathGameLogicController.get()) l->DefineNextOperation();
}

void ButtonAnswerHandler::Reflect(engine::Reflector<ButtonAnswerHandler>& r) {
  ENGINE_FIELDS(r, player, mathGameLogicController, mathController, containerLogic, animationController,
                defaultAnswerFrame, correctAnswerFrame, wrongAnswerFrame, correctAnswerText, wrongAnswerText,
                defaultAnswerText, correctAnswerParticleEffect, wrongAnswerParticleEffect, button, canvasGroup);
  r.Method("SelectAnwers", &ButtonAnswerHandler::SelectAnwers);
}

}  // namespace Quorvane::Vessaros::MathGame

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MathGame::ButtonAnswerHandler, engine::Component)
