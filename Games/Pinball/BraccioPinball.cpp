/*
 * Drives a flipper by switching its hinge motor between two speeds, with one flag remembering
 * which was set last. The hinge itself does the moving; nothing here touches position or angle.
 */
#include "Games/Pinball/BraccioPinball.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/physics2d/Joint2D.h"
#include "engine/render/Camera.h"

namespace Quorvane::Vessaros::Pinball {

void BraccioPinball::AlzaBraccio() {
  // ControllerPinball may call this at many physics steps in a row; without the guard the sound
  // and the shake would restart each time.
  if (alzato) return;
  alzato = true;
  if (engine::HingeJoint2D* v = vincolo.get()) v->motor.motorSpeed = potenzaSalita;
  AudioManagerExtensionMethod::Play(suono, 1, 0.1f, 0.5f);
  if (engine::Camera* cam = engine::Camera::main()) PeltoTween::Shake(&cam->gameObject(), 0.1f, 0.1f, engine::Vector3{0, 0, -10});
}

void BraccioPinball::AbbassaBraccio() {
  if (!alzato) return;
  alzato = false;
  if (engine::HingeJoint2D* v = vincolo.get()) v->motor.motorSpeed = potenzaDiscesa;
}

void BraccioPinball::Reflect(engine::Reflector<BraccioPinball>& r) {
  ENGINE_FIELDS(r, vincolo, trigger, potenzaSalita, potenzaDiscesa, flip, suono, alzato);
  r.Method("AlzaBraccio", &BraccioPinball::AlzaBraccio).Method("AbbassaBraccio", &BraccioPinball::AbbassaBraccio);
}

}  // namespace Quorvane::Vessaros::Pinball

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinball::BraccioPinball, engine::Component)
