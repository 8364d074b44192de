/*
 * Spins its object at a constant speed, independent of the frame rate.
 */
#include "Games/RockPaperScissors/ActiveRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::RockPaperScissors {

void ActiveRotation::Update() {
  // At 60 frames a second each call adds 3 degrees.
  transform().Rotate(engine::Vector3{0, 0, kGradiAlSecondo * static_cast<float>(engine::Time::deltaTime())});
}

// Empty because the speed is a constant and there is no field to expose.
void ActiveRotation::Reflect(engine::Reflector<ActiveRotation>&) {}

}  // namespace Quorvane::Vessaros::RockPaperScissors

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::RockPaperScissors::ActiveRotation, engine::Component)
