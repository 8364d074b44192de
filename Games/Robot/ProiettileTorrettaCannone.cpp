/*
 * Flies a shell forward frame by frame with its shadow in tow; running out of life and hitting a
 * robot both end in Disattiva.
 */
#include "Games/Robot/ProiettileTorrettaCannone.h"

#include "engine/core/Time.h"

namespace Quorvane::Vessaros::Robot {

void ProiettileTorrettaCannone::Disattiva() {
  // Switching off first matters because Destroy waits: Robot::OnTriggerEnter2D skips inactive
  // shells, so one shell cannot hurt both robots.
  gameObject().SetActive(false);
  engine::Destroy(&gameObject());
}

void ProiettileTorrettaCannone::Update() {
  const float dt = engine::Time::deltaTime();
  transform().SetPosition(transform().position() + transform().up() * (velocita * dt));
  // Set after the move and in world space, so the shadow does not trail a frame behind or turn
  // with the shell.
  if (engine::Transform* o = ombra.get()) o->SetPosition(transform().position() + offset);
  timerVita += dt;
  if (timerVita > kVita) Disattiva();
}

void ProiettileTorrettaCannone::Reflect(engine::Reflector<ProiettileTorrettaCannone>& r) {
  ENGINE_FIELDS(r, velocita, ombra, offset);
}

}  // namespace Quorvane::Vessaros::Robot

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Robot::ProiettileTorrettaCannone, engine::Component)
