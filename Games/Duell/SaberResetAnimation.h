#pragma once
// A sabre's way back to its rest pivot, from wherever its swing left it. StartAnimation records
// the sabre's pose as the start; each frame then moves it along the curves as a swing does (see
// SaberCutAnimation), and at step 1 it stops and raises OnCompleted.
#include "Games/Duell/SaberCutAnimation.h"

namespace Quorvane::Vessaros::Duell {

struct SaberResetAnimation {
  engine::Ref<engine::Transform> _saberInitialPivot;  // the rest pose
  float _saberMovementSpeed = 1;                      // progress per second; must be above 0
  engine::Curve _movementAccelerationCurve, _movementPositionCurve, _movementRotationCurve;
  engine::Ref<engine::Transform> _saberTransform;  // the moving sabre, given by StartAnimation

  engine::Vector3 _saberCurrentPosition;      // where the way back began
  engine::Quaternion _saberCurrentRotation;
  float _movementStep = 0;
  float _accelerationStep = 0;
  bool _startAnimation = false;
  engine::Event<> OnCompleted;

  void StartAnimation(engine::Transform* target);
  void UpdateAnimation();
  void Completed();

  static void Reflect(engine::Reflector<SaberResetAnimation>& r);
};

}  // namespace Quorvane::Vessaros::Duell
