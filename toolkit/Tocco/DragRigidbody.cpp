/*
 * Casts a ray from each new touch into the 3D world and, when it hits a rigid body, stores a grab
 * record tying the touch to that body. Release removes the records of the touch. The list is the
 * source of truth and the count is recomputed from it after each change, because OnPress compares
 * the count with the limit.
 */
#include "toolkit/Tocco/DragRigidbody.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Physics.h"
#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

void DragRigidbody::Start() {
  if (!telecamera) telecamera = engine::Camera::main();
  if (!telecamera) engine::LogWarning("Drag rigidbody: non trovo nessuna telecamera");
}

void DragRigidbody::OnPress(Tocco* tocco) {
  // At most tocchiMassimi grabs at once.
  if (!tocco || numeroOggettiPresi >= tocchiMassimi) return;
  engine::Camera* cam = telecamera.get();
  if (!cam) return;
  const engine::Ray ray = cam->ViewportPointToRay(tocco->posizioneScreen);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray, hit, distanzaRaggio, layerMask.value) || !hit.collider) return;
  // The body must sit on the same object as the collider; a collider on a child of the body grabs
  // nothing.
  engine::Rigidbody* rb = hit.collider->gameObject().GetComponent<engine::Rigidbody>();
  if (!rb) return;
  OggettoPreso preso;
  preso.toccoAssociato = tocco;
  preso.rigidbodyAssociato = rb;
  // Measured from the ray's origin, which need not be the camera's position, so that GetPoint on
  // the same ray leads back to the hit.
  preso.distanzaDallaTelecamera = Vector3::Distance(ray.origin, hit.point);
  // This is a world-space point along the ray, not viewport coordinates.
  preso.posizioneViewportIniziale = ray.GetPoint(preso.distanzaDallaTelecamera);
  preso.posizioneIniziale = hit.collider->transform().position();
  listaOggettiPresi.push_back(preso);
  numeroOggettiPresi = static_cast<int>(listaOggettiPresi.size());
}

void DragRigidbody::OnKeep(Tocco*) {}

void DragRigidbody::OnRelease(Tocco* tocco) {
  if (!tocco) return;
  std::erase_if(listaOggettiPresi, [tocco](const OggettoPreso& p) { return p.toccoAssociato.get() == tocco; });
  // The count follows the grab records: a touch that grabbed nothing lowers nothing.
  numeroOggettiPresi = static_cast<int>(listaOggettiPresi.size());
}

void DragRigidbody::Reflect(engine::Reflector<DragRigidbody>& r) {
  ENGINE_FIELDS(r, distanzaRaggio);
  r.Property("layerMask", &DragRigidbody::layerMaskBits, &DragRigidbody::SetLayerMaskBits);
  ENGINE_FIELDS(r, tocchiMassimi, telecamera);
  r.Method("OnPress", &DragRigidbody::OnPress)
      .Method("OnKeep", &DragRigidbody::OnKeep)
      .Method("OnRelease", &DragRigidbody::OnRelease);
  // With a limit of 0 the test in OnPress is already true at zero grabs, so no press grabs.
  r.Limit(&DragRigidbody::tocchiMassimi, 0, 20);
}

ENGINE_REGISTER_COMPONENT(DragRigidbody, engine::Component)
