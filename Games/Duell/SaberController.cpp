/*
 * Runs one sabre through its swing and its way back. A tap raises OnInteractionStarted, and it is
 * then up to the caller to start a cut or a fail swing; when the swing ends FineColpo starts the
 * matching way back, and when that ends the sabre is free again. The _saberIsAnimating flag covers
 * the whole trip: it blocks taps and lets Update advance the animations.
 */
#include "Games/Duell/SaberController.h"

#include "Games/Duell/SaberBlade.h"
#include "Games/Duell/SaberInput.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Vessaros::Duell {

SaberBlade* SaberController::Blade() const { return _saberBlade.get(); }

void SaberController::Start() {
  _saberIsAnimating = false;
  if (SaberInput* i = _saberInput.get()) i->OnTouched.AddListener([this] { TapInteraction(); });
  // Each swing has its own completion step, but both ways back end in the same one.
  _saberCutAnimation.OnCompleted.AddListener([this] { OnCompletedCutAnimation(); });
  _saberFailAnimation.OnCompleted.AddListener([this] { OnCompletedFailAnimation(); });
  _saberCutResetAnimation.OnCompleted.AddListener([this] { OnCompletedResetAnimation(); });
  _saberFailResetAnimation.OnCompleted.AddListener([this] { OnCompletedResetAnimation(); });
}

// The flag is not set here but when a swing starts, so a tap that leads to no swing leaves the
// sabre free.
void SaberController::TapInteraction() {
  if (!_saberIsAnimating) OnInteractionStarted.Invoke();
}

void SaberController::SetInputActive(bool active) {
  if (SaberInput* i = _saberInput.get()) i->SetColliderActive(active);
}

void SaberController::MostraScia(bool mostra) {
  if (engine::GameObject* s = _saberTrail.get()) s->SetActive(mostra);
}

void SaberController::IniziaColpo(SaberCutAnimation& colpo) {
  _saberIsAnimating = true;
  MostraScia(true);
  colpo.StartAnimation(_saberTransform.get());
}

void SaberController::ExecuteCutAnimation() { IniziaColpo(_saberCutAnimation); }
void SaberController::ExecuteFailAnimation() { IniziaColpo(_saberFailAnimation); }

void SaberController::Update() {
  // The flag has to be set before an animation can advance, which is why IniziaColpo sets it
  // first.
  if (!_saberIsAnimating) return;
  _saberCutAnimation.UpdateAnimation();
  _saberFailAnimation.UpdateAnimation();
  _saberCutResetAnimation.UpdateAnimation();
  _saberFailResetAnimation.UpdateAnimation();
}

void SaberController::FineColpo(SaberResetAnimation& ritorno) {
  // The shape goes off before the way back starts, so the returning blade cannot meet an item.
  if (SaberBlade* b = _saberBlade.get()) b->SetColliderActive(false);
  MostraScia(false);
  ritorno.StartAnimation(_saberTransform.get());
  // The sabre is still busy at this point, so a tap made by a listener is ignored until the way
  // back is over.
  OnInteractionCompleted.Invoke();
}

void SaberController::OnCompletedCutAnimation() {
  // Only the cut swing needs its blade colour brought back; the fail swing goes straight to the
  // return.
  if (SaberBlade* b = _saberBlade.get()) b->PlayResetAnimation();
  FineColpo(_saberCutResetAnimation);
}

void SaberController::OnCompletedFailAnimation() { FineColpo(_saberFailResetAnimation); }

void SaberController::OnCompletedResetAnimation() {
  if (SaberBlade* b = _saberBlade.get()) b->SetColliderActive(true);
  // The flag is cleared before the event, so a listener may tap or start the next swing right
  // away.
  _saberIsAnimating = false;
  OnAnimationCompleted.Invoke();
}

void SaberController::Reflect(engine::Reflector<SaberController>& r) {
  ENGINE_FIELDS(r, _saberTransform, _saberInput, _saberBlade, _saberTrail, _saberCutAnimation, _saberFailAnimation,
                _saberCutResetAnimation, _saberFailResetAnimation, _timer, _accelerationStep);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::SaberController, engine::Component)
