/*
 * Update picks the body and records the grab, and FixedUpdate steers it by velocity from that
 * record. Both measure the mouse through PuntoMouse at the distance stored in run_, so the two
 * points can be compared.
 */
#include "Games/AirHockey/NewDragRigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"

namespace Quorvane::Vessaros::AirHockey {

engine::Camera* NewDragRigidbody::Telecamera() const {
  if (auto* propria = GetComponent<engine::Camera>()) return propria;
  return engine::Camera::main();
}

engine::Vector3 NewDragRigidbody::PuntoMouse(const engine::Camera& cam) const {
  const engine::Vector3 m = engine::Input::mousePosition();
  return cam.ScreenPointToRay({m.x, m.y, 0}).GetPoint(run_.distanza);
}

void NewDragRigidbody::Update() {
  // The release is handled before the press, so a click that does both in one frame ends holding
  // the new body.
  if (engine::Input::GetMouseButtonUp(0)) run_.corpo = nullptr;
  if (!engine::Input::GetMouseButtonDown(0)) return;
  engine::Camera* cam = Telecamera();
  if (!cam) return;
  const engine::Vector3 m = engine::Input::mousePosition();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay({m.x, m.y, 0}), hit) || !hit.rigidbody) return;
  run_.corpo = hit.rigidbody;
  // Must be set before PuntoMouse is called, which reads it.
  run_.distanza = hit.distance;
  run_.mouseIniziale = PuntoMouse(*cam);
  run_.corpoIniziale = hit.rigidbody->position();
}

void NewDragRigidbody::FixedUpdate() {
  engine::Rigidbody* corpo = run_.corpo.get();
  engine::Camera* cam = Telecamera();
  if (!corpo || !cam) return;
  // The target is the starting position plus the mouse's travel. With the default 500 and a step
  // of 0.02 s the factor is 10, so a gap of 0.5 gives a speed of 5.
  const engine::Vector3 verso = PuntoMouse(*cam) - run_.mouseIniziale + run_.corpoIniziale - corpo->position();
  corpo->SetVelocity(verso * forceAmount * engine::Time::deltaTime());
}

void NewDragRigidbody::Reflect(engine::Reflector<NewDragRigidbody>& r) { ENGINE_FIELDS(r, forceAmount); }

}  // namespace Quorvane::Vessaros::AirHockey

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AirHockey::NewDragRigidbody, engine::Component)
