/*
 * Answers a blade's strike with a short turn about z.
 */
#include "Games/Duell/UncuttableController.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::Duell {

void UncuttableController::HitByBlade() {
  // The target is an angle counted from the present one: an item at 10 degrees turns to 45.
  PeltoTween::RuotaZ(&gameObject(), transform().localEulerAngles().z + 35, 0.15f);
}

void UncuttableController::Reflect(engine::Reflector<UncuttableController>&) {}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::UncuttableController, engine::Component)
