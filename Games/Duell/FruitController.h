#pragma once
// A fruit on the table, made of a top and a bottom half with their shadows.
//
// It lies at the table's centre turned by a random whole angle. A blade cuts it once: its shape
// goes off, and after `_cutDelayAfterBladeImpact` seconds the top half flies to a point drawn
// inside the range of the side the blade came from (left ranges for a blade from the left),
// along `_cutAnimationCurve` at `_cutAnimationSpeed` progress per second, spinning by
// (1 - progress) x `_cutRotationForce` degrees a frame; its shadow follows it. The bottom half
// stays, its shadow shown from the cut on.
#include "Games/Duell/FruitType.h"
#include "Games/Duell/ICuttableItem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::Duell {

class FruitController : public engine::Component, public ICuttableItem {
 public:
  FruitType _fruitType = FruitType::Orange;
  engine::Ref<engine::GameObject> _fruitTop, _fruitTopShadow, _fruitBottom, _fruitBottomShadow;
  engine::Ref<engine::Collider2D> _fruitCollider;
  float _cutAnimationSpeed = 2;      // progress per second
  engine::Curve _cutAnimationCurve;  // progress to the share of the way
  engine::Vector2 _cutLeftPositionMinRange, _cutLeftPositionMaxRange;    // where the top half lands
  engine::Vector2 _cutRightPositionMinRange, _cutRightPositionMaxRange;
  float _cutRotationForce = 10;        // degrees per frame at the start of the flight
  float _cutDelayAfterBladeImpact = 0;  // seconds

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> _cutPosition, _initialPosition, _initialRotation, _shadowPositionOffset;
  engine::ResetOnCopy<bool> _startedCutAnimation = false;
  engine::ResetOnCopy<float> _animationTimer = 0, _cutTimer = 0, _animationStep = 0;

  void CutByBladeFromLeftDirection() override;
  void CutByBladeFromRightDirection() override;
  void StartCutAnimation();
  void UpdateCutAnimation();
  FruitType GetFruitType() const { return _fruitType; }

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<FruitController>& r);

 private:
  void Taglia(engine::Vector2 minimo, engine::Vector2 massimo);
};

}  // namespace Quorvane::Vessaros::Duell
