/*
 * Lays a fruit down at a random angle and, once cut, flies its top half to a random landing point.
 * Both cut directions go through Taglia, which draws the point and starts the animation; Update
 * then waits out the delay and advances the flight every frame until the curve reaches 1. The
 * flags and timers are shared by these steps and cleared at the end.
 */
#include "Games/Duell/FruitController.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Duell {

void FruitController::Start() {
  _initialPosition = engine::Vector3::zero();
  _initialRotation = engine::Vector3{0, 0, static_cast<float>(engine::Random::Range(0, 360))};
  const engine::Quaternion q = engine::Quaternion::Euler(_initialRotation);
  // All four parts get the same rotation so that the halves and their shadows still fit together
  // as one fruit.
  for (const auto* parte : {&_fruitTop, &_fruitTopShadow, &_fruitBottom, &_fruitBottomShadow})
    if (engine::GameObject* g = parte->get()) g->transform().SetRotation(q);
  // The shadow's offset is stored before any flight, because the flight overwrites the shadow's
  // position.
  if (engine::GameObject* s = _fruitTopShadow.get()) _shadowPositionOffset = s->transform().localPosition();
  if (engine::GameObject* s = _fruitBottomShadow.get()) s->SetActive(false);
}

// The two axes are drawn separately, so the point may fall anywhere in the rectangle. From (1, 2)
// to (3, 6) with draws 0.5 and 0.25 it is (2, 3).
void FruitController::Taglia(engine::Vector2 minimo, engine::Vector2 massimo) {
  const float rx = engine::Random::Range(0.0f, 1.0f);
  const float ry = engine::Random::Range(0.0f, 1.0f);
  _cutPosition = engine::Vector3{minimo.x + (massimo.x - minimo.x) * rx, minimo.y + (massimo.y - minimo.y) * ry, 0};
  StartCutAnimation();
}

void FruitController::CutByBladeFromLeftDirection() { Taglia(_cutLeftPositionMinRange, _cutLeftPositionMaxRange); }
void FruitController::CutByBladeFromRightDirection() { Taglia(_cutRightPositionMinRange, _cutRightPositionMaxRange); }

void FruitController::StartCutAnimation() {
  _cutTimer = 0;
  _startedCutAnimation = true;
  // With its shape off, the fruit cannot trigger a blade again while it flies.
  if (engine::Collider2D* c = _fruitCollider.get()) c->SetEnabled(false);
  if (engine::GameObject* s = _fruitBottomShadow.get()) s->SetActive(true);
}

void FruitController::Update() {
  if (!_startedCutAnimation) return;
  _cutTimer += engine::Time::deltaTime();
  // The timer keeps growing past the delay, so this holds on every later frame of the flight.
  if (_cutTimer >= _cutDelayAfterBladeImpact) UpdateCutAnimation();
}

void FruitController::UpdateCutAnimation() {
  _animationTimer += engine::Time::deltaTime() * _cutAnimationSpeed;
  const float a = _cutAnimationCurve.Evaluate(_animationTimer);
  _animationStep = a;
  engine::GameObject* sopra = _fruitTop.get();
  if (sopra) {
    engine::Transform& t = sopra->transform();
    // The position is worked out from the start point each frame rather than added up, so no error
    // builds up: towards (2, 1) from zero, a = 0.5 gives (1, 0.5).
    t.SetPosition(static_cast<const engine::Vector3&>(_initialPosition) + (static_cast<const engine::Vector3&>(_cutPosition) - static_cast<const engine::Vector3&>(_initialPosition)) * a);
    // The spin fades as the half nears its goal: with a force of 10, a = 0.25 turns it 7.5 degrees
    // this frame and a = 1 not at all.
    t.Rotate(engine::Vector3{0, 0, (1 - a) * _cutRotationForce}, engine::Space::World);
    if (engine::GameObject* s = _fruitTopShadow.get())
      s->transform().SetPositionAndRotation(t.position() + static_cast<const engine::Vector3&>(_shadowPositionOffset), t.rotation());
  }
  if (a >= 1) {
    _startedCutAnimation = false;
    _animationTimer = 0;
    _cutTimer = 0;
    _animationStep = 0;
  }
}

void FruitController::Reflect(engine::Reflector<FruitController>& r) {
  ENGINE_FIELDS(r, _fruitType, _fruitTop, _fruitTopShadow, _fruitBottom, _fruitBottomShadow, _fruitCollider,
                _cutAnimationSpeed, _cutAnimationCurve, _cutLeftPositionMinRange, _cutLeftPositionMaxRange,
                _cutRightPositionMinRange, _cutRightPositionMaxRange, _cutRotationForce, _cutDelayAfterBladeImpact);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::FruitController, engine::Component)
