#pragma once
// A sabre's swing from its rest pivot to a strike pivot.
//
// Each frame of a started swing the step grows by the frame time x `_saberMovementSpeed`
// (progress per second); the acceleration curve turns the step into a, and the sabre stands at
// initial + (final - initial) x position curve(a), turned between the two pivots' rotations by
// rotation curve(a) (the turn may overshoot both ends). At step 1 the swing stops and raises
// OnCompleted. The cut swing and the fail swing of a sabre are two of these records.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Duell {

// Puts `target` at `a` = acceleration(step) of the way from the first pose to the second along
// the position and rotation curves; returns a.
float PosaSulPercorso(engine::Transform& target, float step, const engine::Curve& accelerazione,
                      const engine::Curve& posizione, const engine::Curve& rotazione, const engine::Vector3& da,
                      const engine::Quaternion& rotazioneDa, const engine::Vector3& a, const engine::Quaternion& rotazioneA);

struct SaberCutAnimation {
  engine::Ref<engine::Transform> _saberInitialPivot;  // the rest pose
  engine::Ref<engine::Transform> _saberFinalPivot;    // the strike pose
  float _saberMovementSpeed = 1;                      // progress per second; must be above 0
  engine::Curve _movementAccelerationCurve, _movementPositionCurve, _movementRotationCurve;
  engine::Ref<engine::Transform> _saberTransform;  // the moving sabre, given by StartAnimation
  engine::Ref<engine::Transform> _saberShadow;     // kept for authored data (the shadow follows by itself)
  engine::Vector3 _saberShadowOffset;

  float _animationStep = 0;
  float _accelerationStep = 0;
  bool _startAnimation = false;
  engine::Event<> OnCompleted;

  void StartAnimation(engine::Transform* target);
  void UpdateAnimation();
  void Completed();

  static void Reflect(engine::Reflector<SaberCutAnimation>& r);
};

}  // namespace Quorvane::Vessaros::Duell
