#pragma once
// A sabre's blade: a trigger shape that cuts the fruit and strikes the uncuttable items it meets.
//
// The shape is on at rest and during a swing, off on the way back, so one swing meets the item
// once. `_cutFromLeftSide` tells the fruit which way the blade came. A winning swing makes the
// blade glow in `_successAnimationColor`; PlayResetAnimation brings back its normal colour.
#include "Games/Duell/ICutter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Duell {

class SaberBlade : public engine::Component, public ICutter {
 public:
  engine::Ref<engine::SpriteRenderer> _bladeSprite;
  engine::Ref<engine::Collider2D> _bladeCollider;  // a trigger
  bool _cutFromLeftSide = true;                    // the sabre comes from the left of the item
  engine::Color _successAnimationColor = engine::Color::white();
  float _successAnimationDuration = 0.1f;          // seconds
  engine::Color _resetAnimationColor = engine::Color::white();
  float _resetAnimationDuration = 0.3f;            // seconds

  engine::Event<> OnCutTriggered, OnHitTriggered;

  void Cut(ICuttableItem& cuttable) override;
  void Hit(IUncuttableItem& uncuttable) override;
  void SetColliderActive(bool active);
  void PlaySuccessAnimation();
  void PlayResetAnimation();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<SaberBlade>& r);
};

}  // namespace Quorvane::Vessaros::Duell
