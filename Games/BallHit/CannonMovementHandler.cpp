/*
 * Turns each cannon and its shadow by the same step per frame, so the pair keeps its relative
 * angle. Update reads each cannon's InputValidation, which CannonSettings switches off while
 * re-arming, and BeachBallHandler calls RestartMatch some time after a goal.
 */
#include "Games/BallHit/CannonMovementHandler.h"

#include "Games/BallHit/InputValidation.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"

namespace Quorvane::Vessaros::BallHit {

namespace {

bool PuoGirare(const engine::GameObject* cannone) {
  const InputValidation* v = cannone ? cannone->GetComponent<InputValidation>() : nullptr;
  // A missing cannon or InputValidation counts as permission; Gira skips null objects.
  return !v || v->canRotate;
}

void Gira(engine::GameObject* g, float gradi) {
  if (g) g->transform().Rotate(engine::Vector3::forward(), gradi, engine::Space::World);
}

}  // namespace

void CannonMovementHandler::Update() {
  if (!canRotate) return;
  canRedSpin = PuoGirare(cannonRed.get());
  canBlueSpin = PuoGirare(cannonBlue.get());
  // Scaled by frame time: 0.6 x 360 = 216 degrees a second, or 3.6 degrees in a frame of 1/60
  // second.
  const float gradi = spinSpeed * engine::Time::deltaTime() * multiplier;
  if (canRedSpin) {
    Gira(cannonRed.get(), gradi);
    Gira(redShadowDuck.get(), gradi);
  }
  if (canBlueSpin) {
    Gira(cannonBlue.get(), gradi);
    Gira(blueShadowDuck.get(), gradi);
  }
}

void CannonMovementHandler::RestartMatch(float seconds) {
  canRotate = false;
  // The target of -360 is the same facing as 0, and absent objects are skipped.
  for (engine::GameObject* g : {cannonRed.get(), cannonBlue.get(), redShadowDuck.get(), blueShadowDuck.get()})
    if (g) PeltoTween::RuotaZ(g, -360, seconds)->SetCurvaAnimazione(smoothSetUp);
  canRotate = true;
}

void CannonMovementHandler::Reflect(engine::Reflector<CannonMovementHandler>& r) {
  ENGINE_FIELDS(r, spinSpeed, multiplier, smoothSetUp, canRotate, canBlueSpin, canRedSpin, cannonRed, cannonBlue,
                redShadowDuck, blueShadowDuck);
  r.Method("RestartMatch", &CannonMovementHandler::RestartMatch);
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::CannonMovementHandler, engine::Component)
