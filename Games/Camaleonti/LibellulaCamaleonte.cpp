/*
 * Moves a dragonfly inside its box, from a stick or from the computer, and turns its body toward
 * its flight. OnMuovi applies the movement for both: the stick calls it directly, Update goes
 * through PassoCPU, and the direction it applied stays in direzioneMovimento for LateUpdate to
 * turn the mesh and the shadow. Flight and turning both stop while the controller's canTap is off.
 */
#include "Games/Camaleonti/LibellulaCamaleonte.h"

#include <cmath>

#include "Games/Camaleonti/ControllerCamaleonti.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::Camaleonti {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void LibellulaCamaleonte::OnMuovi(Vector2 direzione) {
  const ControllerCamaleonti* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  if (c->turnoCamaleonte == Giocatore::BLU) direzione = direzione * -1.0f;
  Vector3 p = transform().position() + Vector3(direzione.x, direzione.y, 0) * (engine::Time::deltaTime() * velocita);
  // z is put back after the clamp, so the box bounds only x and y whatever its own depth.
  const float z = p.z;
  p = areaMovimento.Clampa(p);
  p.z = z;
  transform().SetPosition(p);
  direzioneMovimento = direzione;
}

void LibellulaCamaleonte::TornaAlCentro() {
  timerFrequenzaCPU = 0;
  const Vector3 centro(0, 0, transform().position().z);
  const engine::GameObject* t = transizione.get();
  if (t && t->activeSelf()) PeltoTween::Muovi(&gameObject(), centro, 0.3f);
  else transform().SetPosition(centro);
}

void LibellulaCamaleonte::PassoCPU(float dt) {
  const ControllerCamaleonti* c = controller.get();
  timerFrequenzaCPU += dt;
  if (timerFrequenzaCPU >= c->PerForza(c->intervalloFrequenzaCPULibellula)) {
    timerFrequenzaCPU = 0;
    const Vector2 d = engine::Random::insideUnitCircle();
    direzioneMovimento = d;
  }
  // Feeding the stored direction back works because the computer flies only while red is the
  // chameleon: in blue's turn OnMuovi would flip its sign each frame.
  OnMuovi(direzioneMovimento);
}

void LibellulaCamaleonte::Update() {
  const ControllerCamaleonti* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  if (c->CPU && c->turnoCamaleonte == Giocatore::ROSSO && isAttiva) PassoCPU(engine::Time::deltaTime());
}

void LibellulaCamaleonte::LateUpdate() {
  const ControllerCamaleonti* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  engine::Transform* m = mesh.get();
  const Vector2 d = direzioneMovimento;
  // A zero direction would give angle 0 and turn a resting dragonfly to the right; skipping it
  // keeps the last heading.
  if (!m || d.sqrMagnitude() < 1e-8f) return;
  const Quaternion verso = Quaternion::Euler(0, 0, std::atan2(d.y, d.x) * engine::Math::Rad2Deg);
  m->SetRotation(Quaternion::Slerp(m->rotation(), verso, engine::Time::deltaTime() * 20));
  if (engine::Transform* o = ombra.get()) o->SetRotation(m->rotation());
}

void LibellulaCamaleonte::Reflect(engine::Reflector<LibellulaCamaleonte>& r) {
  ENGINE_FIELDS(r, velocita, raggio, transizione, controller, areaMovimento, ombra, mesh, isAttiva, posizioneWanted);
  r.Method("OnMuovi", &LibellulaCamaleonte::OnMuovi).Method("TornaAlCentro", &LibellulaCamaleonte::TornaAlCentro);
}

}  // namespace Quorvane::Vessaros::Camaleonti

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Camaleonti::LibellulaCamaleonte, engine::Component)
