/*
 * Brings a sabre from its present pose to the rest pivot, with the same arm, update and complete
 * cycle as the swing. The start pose is frozen when the motion is armed, while the rest pivot is
 * read anew each frame.
 */
#include "Games/Duell/SaberResetAnimation.h"

#include "engine/core/Time.h"

namespace Quorvane::Vessaros::Duell {

void SaberResetAnimation::StartAnimation(engine::Transform* target) {
  _movementStep = 0;
  _saberTransform = engine::Ref<engine::Transform>(target);
  if (target) {
    // The start must be a copy: the update moves this same transform, so reading it live would
    // shift the start every frame.
    _saberCurrentPosition = target->position();
    _saberCurrentRotation = target->rotation();
  }
  _startAnimation = true;
}

void SaberResetAnimation::UpdateAnimation() {
  engine::Transform* t = _saberTransform.get();
  const engine::Transform* a = _saberInitialPivot.get();
  if (!_startAnimation || !t || !a) return;
  _movementStep += engine::Time::deltaTime() * _saberMovementSpeed;
  _accelerationStep = PosaSulPercorso(*t, _movementStep, _movementAccelerationCurve, _movementPositionCurve,
                                      _movementRotationCurve, _saberCurrentPosition, _saberCurrentRotation,
                                      a->position(), a->rotation());
  if (_movementStep >= 1) Completed();
}

void SaberResetAnimation::Completed() {
  // Disarmed before the event, so that a listener may start the motion again.
  _startAnimation = false;
  _movementStep = 0;
  OnCompleted.Invoke();
}

void SaberResetAnimation::Reflect(engine::Reflector<SaberResetAnimation>& r) {
  ENGINE_FIELDS(r, _saberInitialPivot, _saberMovementSpeed, _movementAccelerationCurve, _movementPositionCurve,
                _movementRotationCurve);
}

}  // namespace Quorvane::Vessaros::Duell
