/*
 * Moves a sabre between two pivots by a step that grows with the frame time. StartAnimation arms
 * the swing, UpdateAnimation then has to run each frame, and Completed disarms it before telling
 * the listeners. The way back poses its sabre through the same PosaSulPercorso, so a change there
 * alters both motions.
 */
#include "Games/Duell/SaberCutAnimation.h"

#include "engine/core/Time.h"

namespace Quorvane::Vessaros::Duell {

float PosaSulPercorso(engine::Transform& target, float step, const engine::Curve& accelerazione,
                      const engine::Curve& posizione, const engine::Curve& rotazione, const engine::Vector3& da,
                      const engine::Quaternion& rotazioneDa, const engine::Vector3& a,
                      const engine::Quaternion& rotazioneA) {
  const float t = accelerazione.Evaluate(step);
  // Both curves read t, not the raw step: if t is 0.5 and the position curve gives 0.25 there, the
  // sabre stands a quarter of the way along.
  target.SetPositionAndRotation(da + (a - da) * posizione.Evaluate(t),
                                engine::Quaternion::SlerpUnclamped(rotazioneDa, rotazioneA, rotazione.Evaluate(t)));
  return t;
}

void SaberCutAnimation::StartAnimation(engine::Transform* target) {
  _animationStep = 0;
  _saberTransform = engine::Ref<engine::Transform>(target);
  _startAnimation = true;
}

void SaberCutAnimation::UpdateAnimation() {
  engine::Transform* t = _saberTransform.get();
  const engine::Transform* da = _saberInitialPivot.get();
  const engine::Transform* a = _saberFinalPivot.get();
  // With a piece missing the swing stays armed but stands still, and OnCompleted is not raised.
  if (!_startAnimation || !t || !da || !a) return;
  _animationStep += engine::Time::deltaTime() * _saberMovementSpeed;
  _accelerationStep = PosaSulPercorso(*t, _animationStep, _movementAccelerationCurve, _movementPositionCurve,
                                      _movementRotationCurve, da->position(), da->rotation(), a->position(),
                                      a->rotation());
  // The step is not clamped: 0.98 plus 0.05 poses the sabre at step 1.03 before the swing ends.
  if (_animationStep >= 1) Completed();
}

void SaberCutAnimation::Completed() {
  // The state is cleared before the event, so a listener can start this swing again without having
  // it wiped.
  _startAnimation = false;
  _animationStep = 0;
  OnCompleted.Invoke();
}

void SaberCutAnimation::Reflect(engine::Reflector<SaberCutAnimation>& r) {
  ENGINE_FIELDS(r, _saberInitialPivot, _saberFinalPivot, _saberMovementSpeed, _movementAccelerationCurve,
                _movementPositionCurve, _movementRotationCurve, _saberShadow, _saberShadowOffset);
}

}  // namespace Quorvane::Vessaros::Duell
