/*
 * Moves and fades the questions and answer groups between their out, in and resting markers.
 * ButtonAnswerHandler shuts the gate through BlockAllButtonsAfterAnswer, then calls
 * FadeSelectedButton and FadeOutObjectsAnimation in that order; ContainerAnimation later calls
 * ReturnToGameAreaAnimation, whose routine Rientro flies the next round in and clears isBlocked.
 * From then on AreAnswersInPlace decides when canAnswer opens, and Riattiva waits on it to turn
 * the buttons back on. MathController polls the same method for the computer player, so both sides
 * depend on isBlocked and canAnswer.
 */
#include "Games/MathGame/AnimationController.h"

#include "Games/MathGame/ButtonAnswerHandler.h"
#include "Games/MathGame/ContainerAnimation.h"
#include "Games/MathGame/MathController.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"

namespace Quorvane::Vessaros::MathGame {

namespace {

// A missing group gives a null transform, which Muovi, Sfuma and AlPosto accept.
engine::Transform* Di(const engine::Ref<ContainerAnimation>& g) { return g ? &g->transform() : nullptr; }

// The distance is compared squared and without z: below 1e-8 means closer than 0.0001 units, so a
// tiny rounding difference still counts as arrived. A missing object or marker counts as not in
// place, which keeps the gate shut.
bool AlPosto(const engine::Transform* oggetto, const engine::Transform* meta) {
  if (!oggetto || !meta) return false;
  const engine::Vector3 d = oggetto->position() - meta->position();
  return d.x * d.x + d.y * d.y < 1e-8f;
}

}  // namespace

// Gives the first problem as text, or an empty string when the setup is usable. MathController
// includes it in its own check at start; the movement code relies on the result, since it indexes
// tasksToAnimate[0] and [1] directly.
std::string AnimationController::ErroreTemplate() const {
  if (!blueAnswersToAnimate || !redAnswersToAnimate) return "blueAnswersToAnimate and redAnswersToAnimate are needed";
  if (tasksToAnimate.size() != 2 || !tasksToAnimate[0] || !tasksToAnimate[1])
    return "tasksToAnimate needs blue's and red's question";
  for (const auto* m : {&blueTaskFadeOutObject, &blueAnswersFadeOutObject, &redTaskFadeOutObject, &redAnswersFadeOutObject,
                        &blueTaskFadeInObject, &blueAnswersFadeInObject, &redTaskFadeInObject, &redAnswersFadeInObject,
                        &blueTaskOriginalPosition, &redTaskOriginalPosition, &blueAnswerOriginalPosition,
                        &redAnswerOriginalPosition})
    if (!*m) return "a position marker of the animations is missing";
  for (const auto* g : {&blueAnswersToAnimate, &redAnswersToAnimate})
    if ((*g)->buttonObjects.size() != 3) return "an answer group needs 3 buttons";
  return {};
}

void AnimationController::Awake() {
  // The wrong answer's effect sets the time for both outcomes: a duration of 1 s gives 1.4 s.
  // ButtonAnswerHandler hands the value on with each point.
  if (engine::ParticleSystem* p = wrongAnswerEffect.get()) winScreenCallbackTime = p->main.duration + 0.4f;
  else winScreenCallbackTime = 0.4f;
  // isBlocked starts true, so the wait begun here cannot end until it is cleared, as Rientro does.
  RiattivaQuandoPronte();
}

void AnimationController::Update() {
  // While an effect plays the gate is held shut on each frame, and a pending answer of the
  // computer is dropped; StopBotFromAnswering is therefore called many times for one effect and
  // has to bear repeats.
  const bool effetto = (correctAnswerEffect && correctAnswerEffect->isPlaying()) ||
                       (wrongAnswerEffect && wrongAnswerEffect->isPlaying());
  if (!effetto) return;
  canAnswer = false;
  if (MathController* k = mathController.get(); k && k->CPU) k->StopBotFromAnswering();
}

// A time of 0 or less is a jump, not a tween. The running move is cancelled first, or it would
// carry the object away from the marker it was just placed on.
void AnimationController::Muovi(engine::Transform* oggetto, engine::Transform* meta, float tempo) {
  if (!oggetto || !meta) return;
  if (tempo <= 0) {
    PeltoTween::Cancella(&oggetto->gameObject(), Tween::TipoTween::Muovi);
    oggetto->SetPosition(meta->position());
    return;
  }
  PeltoTween::Muovi(&oggetto->gameObject(), meta->position(), tempo)->SetCurvaAnimazione(animationCurve)->SetOwner(this);
}

// Fades through the object's own CanvasGroup; an object without one is left as it is.
void AnimationController::Sfuma(engine::Transform* oggetto, float alpha, float tempo) {
  if (!oggetto) return;
  if (engine::CanvasGroup* g = oggetto->gameObject().GetComponent<engine::CanvasGroup>())
    PeltoTween::Alpha(g, alpha, tempo)->SetCurvaAnimazione(animationCurve)->SetOwner(this);
}

// isBlocked goes up before anything moves, so AreAnswersInPlace cannot reopen the gate while the
// groups still stand close to their resting place. The fades out share their durations with the
// fades in.
void AnimationController::FadeOutObjectsAnimation() {
  isBlocked = true;
  Muovi(tasksToAnimate[0].get(), blueTaskFadeOutObject.get(), taskAnimationDuration);
  Muovi(tasksToAnimate[1].get(), redTaskFadeOutObject.get(), taskAnimationDuration);
  Muovi(Di(blueAnswersToAnimate), blueAnswersFadeOutObject.get(), answersAnimationDuration);
  Muovi(Di(redAnswersToAnimate), redAnswersFadeOutObject.get(), answersAnimationDuration);
  Sfuma(tasksToAnimate[0].get(), fadeOutAlphaValue, blueFadeInAlphaDuration);
  Sfuma(Di(blueAnswersToAnimate), fadeOutAlphaValue, blueFadeInAlphaDuration);
  Sfuma(tasksToAnimate[1].get(), fadeOutAlphaValue, redFadeInAlphaDuration);
  Sfuma(Di(redAnswersToAnimate), fadeOutAlphaValue, redFadeInAlphaDuration);
}

// Everything jumps to the fly-in markers first, so the new round enters from there and not from
// where the old one left. The zero time also cuts off a fly-out that is still running.
void AnimationController::ReturnToGameAreaAnimation() {
  Muovi(tasksToAnimate[0].get(), blueTaskFadeInObject.get(), 0);
  Muovi(tasksToAnimate[1].get(), redTaskFadeInObject.get(), 0);
  Muovi(Di(blueAnswersToAnimate), blueAnswersFadeInObject.get(), 0);
  Muovi(Di(redAnswersToAnimate), redAnswersFadeInObject.get(), 0);
  StartCoroutine(Rientro());
}

// Questions come in first and the answers follow after delay. With the defaults, the questions
// arrive at about 0.3 s, the answers start at 0.1 s and arrive at about 0.4 s.
engine::Routine AnimationController::Rientro() {
  Muovi(tasksToAnimate[0].get(), blueTaskOriginalPosition.get(), taskAnimationDuration);
  Muovi(tasksToAnimate[1].get(), redTaskOriginalPosition.get(), taskAnimationDuration);
  Muovi(Di(blueAnswersToAnimate), blueAnswersFadeInObject.get(), answersAnimationDuration);
  Muovi(Di(redAnswersToAnimate), redAnswersFadeInObject.get(), answersAnimationDuration);
  Sfuma(tasksToAnimate[0].get(), 1, blueFadeInAlphaDuration);
  Sfuma(tasksToAnimate[1].get(), 1, redFadeInAlphaDuration);
  co_await engine::WaitForSeconds{delay};
  Muovi(Di(blueAnswersToAnimate), blueAnswerOriginalPosition.get(), answersAnimationDuration);
  Muovi(Di(redAnswersToAnimate), redAnswerOriginalPosition.get(), answersAnimationDuration);
  Sfuma(Di(blueAnswersToAnimate), 1, blueFadeInAlphaDuration);
  Sfuma(Di(redAnswersToAnimate), 1, redFadeInAlphaDuration);
  // Cleared while the answers are still on their way: from here the position test in
  // AreAnswersInPlace holds the gate until both groups arrive.
  isBlocked = false;
  RiattivaQuandoPronte();
}

void AnimationController::RiattivaQuandoPronte() { StartCoroutine(Riattiva()); }

engine::Routine AnimationController::Riattiva() {
  engine::WaitUntil pronte{[this] { return AreAnswersInPlace(); }};
  co_await pronte;
  // Both players' groups are reopened, because one answer blocks and dims them all.
  // ReleaseAndActivateButtons restores the alpha of the answering group alone, so the other group
  // gets its full alpha back here.
  for (const auto* g : {&blueAnswersToAnimate, &redAnswersToAnimate})
    if (*g)
      for (const auto& b : (*g)->buttonObjects)
        if (b) {
          b->SetAccettaPressioni(true);
          if (b->canvasGroup) b->canvasGroup->alpha = 1;
        }
}

void AnimationController::BlockAllButtonsAfterAnswer(ButtonAnswerHandler* selectedButton) {
  canAnswer = false;
  // Closed until the next question is in place, also once the answer's effect has ended.
  isBlocked = true;
  // Remembered for FadeSelectedButton, which runs later from the button's routine.
  selectedGO = engine::Ref<ButtonAnswerHandler>(selectedButton);
  if (!selectedButton) return;
  selectedButton->SetAccettaPressioni(false);
  engine::Transform& t = selectedButton->transform();
  // Lifts the chosen button out of its group to the group's own parent. FadeSelectedButton must
  // put it back before the fly-out, or it would stay behind when the group moves.
  if (engine::Transform* gruppo = t.parent()) t.SetParent(gruppo->parent(), true);
  // The chosen button keeps its full alpha until FadeSelectedButton, so it stands out against the
  // others, dimmed to blockedButtonAlphaValue.
  for (const auto& b : animatedObjectsCanvasGroup) {
    if (!b || b.get() == selectedButton) continue;
    b->SetAccettaPressioni(false);
    if (b->canvasGroup) PeltoTween::Alpha(b->canvasGroup.get(), blockedButtonAlphaValue, 0.2f)->SetOwner(this);
  }
}

void AnimationController::FadeSelectedButton() {
  ButtonAnswerHandler* b = selectedGO.get();
  if (!b) return;
  if (ContainerAnimation* g = b->containerLogic.get()) {
    b->transform().SetParent(&g->transform(), true);
  }
  if (b->canvasGroup) PeltoTween::Alpha(b->canvasGroup.get(), blockedButtonAlphaValue, 0.2f)->SetOwner(this);
}

// More than a query: a true result also opens canAnswer. It is polled by Riattiva and by
// MathController, so the gate can open from either; a caller must not use it just to look.
bool AnimationController::AreAnswersInPlace() {
  if (isBlocked) return false;
  if (!AlPosto(Di(blueAnswersToAnimate), blueAnswerOriginalPosition.get()) ||
      !AlPosto(Di(redAnswersToAnimate), redAnswerOriginalPosition.get()))
    return false;
  if ((correctAnswerEffect && correctAnswerEffect->isPlaying()) || (wrongAnswerEffect && wrongAnswerEffect->isPlaying()))
    return false;
  canAnswer = true;
  return true;
}

void AnimationController::Reflect(engine::Reflector<AnimationController>& r) {
  ENGINE_FIELDS(r, mathController, blockedButtonAlphaValue, delay, taskAnimationDuration, answersAnimationDuration,
                fadeOutAlphaValue, blueFadeInAlphaDuration, redFadeInAlphaDuration, animationCurve, blueAnswersToAnimate,
                redAnswersToAnimate, blueTaskFadeOutObject, blueAnswersFadeOutObject, redTaskFadeOutObject,
                redAnswersFadeOutObject, blueTaskFadeInObject, blueAnswersFadeInObject, redTaskFadeInObject,
                redAnswersFadeInObject, animatedObjectsCanvasGroup, tasksToAnimate, blueTaskOriginalPosition,
                redTaskOriginalPosition, blueAnswerOriginalPosition, redAnswerOriginalPosition, correctAnswerEffect,
                wrongAnswerEffect);
  // A duration of 0 is within the limits and makes Muovi place the object at once.
  r.Limit(&AnimationController::blockedButtonAlphaValue, 0, 1)
      .Limit(&AnimationController::fadeOutAlphaValue, 0, 1)
      .Limit(&AnimationController::delay, 0, 5)
      .Limit(&AnimationController::taskAnimationDuration, 0, 5)
      .Limit(&AnimationController::answersAnimationDuration, 0, 5);
}

}  // namespace Quorvane::Vessaros::MathGame

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MathGame::AnimationController, engine::Component)
