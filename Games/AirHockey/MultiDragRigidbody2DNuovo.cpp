/*
 * Awake builds a pool of draggers indexed by finger number, Update hooks a touched body to its
 * finger's dragger, and the Trascina coroutine then carries that drag to its end. The spring joint
 * is the hand-over between them: Update writes connectedBody and the anchors, and Trascina reads
 * the body back from the joint, so the hooking must come before the coroutine starts. Trascina
 * also owns the clean-up, restoring the drags and freeing the joint for the next touch.
 */
#include "Games/AirHockey/MultiDragRigidbody2DNuovo.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"

namespace Quorvane::Vessaros::AirHockey {

namespace {

// The touch is looked up again on each frame of a drag. A finger that has ended, was cancelled or
// is no longer listed gives nullptr, which ends the loop in Trascina.
const engine::Touch* DitoGiu(int finger) {
  for (const engine::Touch& t : engine::Input::touches())
    if (t.fingerId == finger && t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled)
      return &t;
  return nullptr;
}

engine::Ray Raggio(const engine::Camera& cam, const engine::Touch& t) {
  return cam.ScreenPointToRay({t.position.x, t.position.y, 0});
}

}  // namespace

void MultiDragRigidbody2DNuovo::Awake() {
  run_.draggers.clear();
  // The position in the list is the finger number, while the name counts from 1: finger 0 owns
  // "Dragger1". A negative maxTouch makes no draggers.
  for (int i = 0; i < std::max(0, maxTouch); ++i) {
    engine::GameObject* g = engine::GameObject::Create("Dragger" + std::to_string(i + 1), &transform());
    auto& rb = g->AddComponent<engine::Rigidbody2D>();
    // Kinematic, so the spring pulls the body towards the dragger and not the dragger towards the
    // body.
    rb.bodyType = engine::RigidbodyType2D::Kinematic;
    auto& molla = g->AddComponent<engine::SpringJoint2D>();
    // Otherwise the joint would work out its rest length from the positions of the two bodies and
    // not keep the one set in Trascina.
    molla.autoConfigureDistance = false;
    molla.SetEnabled(false);  // hooked to nothing until a finger takes a body
    run_.draggers.emplace_back(g);
  }
}

engine::GameObject* MultiDragRigidbody2DNuovo::Dragger(int finger) const {
  // The bound is the number of draggers made in Awake, so raising maxTouch later gives no further
  // fingers a dragger.
  if (finger < 0 || finger >= static_cast<int>(run_.draggers.size())) return nullptr;
  return run_.draggers[static_cast<size_t>(finger)].get();
}

void MultiDragRigidbody2DNuovo::Update() {
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  for (const engine::Touch& t : engine::Input::touches()) {
    if (t.phase != engine::TouchPhase::Began || t.fingerId >= maxTouch) continue;
    engine::GameObject* dragger = Dragger(t.fingerId);
    if (!dragger) continue;
    const engine::RaycastHit2D hit = engine::Physics2D::GetRayIntersection(Raggio(*cam, t), lunghezzaRaycast, layerMask.value);
    engine::Rigidbody2D* corpo = hit.rigidbody;
    // A kinematic body does not answer to spring forces, so it is not taken.
    if (!hit || !corpo || corpo->isKinematic()) continue;
    auto* proprio = dragger->GetComponent<engine::Rigidbody2D>();
    auto* molla = dragger->GetComponent<engine::SpringJoint2D>();
    if (!proprio || !molla) continue;
    // Placed at once, before Trascina enables the joint, so the spring does not start out
    // stretched from where the dragger was last left.
    proprio->SetPosition(hit.point);
    molla->connectedBody = corpo;
    molla->anchor = {};
    // The anchor is in the body's own space, so the world hit point is converted while the centre
    // of mass is used as it is.
    molla->connectedAnchor = centerOfMass ? corpo->centerOfMass() : corpo->GetPoint(hit.point);
    // Measured once at the grab: the drag keeps this depth along the finger's ray even if the body
    // or camera moves later.
    const float lunghezza = engine::Vector3::Distance(cam->transform().position(), corpo->transform().position());
    StartCoroutine(Trascina(t.fingerId, lunghezza));
  }
}

engine::Routine MultiDragRigidbody2DNuovo::Trascina(int finger, float lunghezza) {
  engine::GameObject* dragger = Dragger(finger);
  auto* molla = dragger ? dragger->GetComponent<engine::SpringJoint2D>() : nullptr;
  engine::Ref<engine::Rigidbody2D> corpo = molla ? molla->connectedBody.get() : nullptr;
  if (!molla || !corpo) co_return;
  // Chosen before the held values overwrite them. A body with drag 0.3 returns to 0.3, or to
  // dragNormale when forzaValoriDrag is set.
  const float dragPrima = forzaValoriDrag ? dragNormale : corpo->drag;
  const float angularPrima = forzaValoriDrag ? angularDragNormale : corpo->angularDrag;
  // Copied at each grab, so a change to these fields takes effect from the next grab.
  molla->distance = distance;
  molla->dampingRatio = dampingRatio;
  molla->frequency = frequency;
  molla->SetEnabled(true);
  corpo->drag = linearDrag;
  corpo->angularDrag = angularDrag;
  // The joint, dragger and body may be destroyed while the coroutine waits for a frame, so they
  // are held through Refs and tested again after it.
  engine::Ref<engine::SpringJoint2D> mollaRef = molla;
  engine::Ref<engine::GameObject> draggerRef = dragger;
  while (const engine::Touch* t = DitoGiu(finger)) {
    engine::Camera* cam = engine::Camera::main();
    auto* proprio = draggerRef ? draggerRef->GetComponent<engine::Rigidbody2D>() : nullptr;
    // Leaves the loop rather than the coroutine, so whatever still exists is put back below.
    if (!cam || !proprio || !corpo) break;
    const engine::Vector3 p = Raggio(*cam, *t).GetPoint(lunghezza);
    proprio->MovePosition({p.x, p.y});
    co_await engine::NextFrame{};
  }
  if (corpo) {
    corpo->drag = dragPrima;
    corpo->angularDrag = angularPrima;
  }
  if (mollaRef) {
    mollaRef->connectedBody = nullptr;
    mollaRef->SetEnabled(false);
  }
}

void MultiDragRigidbody2DNuovo::Reflect(engine::Reflector<MultiDragRigidbody2DNuovo>& r) {
  ENGINE_FIELDS(r, maxTouch, lunghezzaRaycast, layerMask, centerOfMass, forzaValoriDrag, dragNormale,
                angularDragNormale, distance, dampingRatio, frequency, linearDrag, angularDrag);
  r.Limit(&MultiDragRigidbody2DNuovo::maxTouch, 0, 10);
}

}  // namespace Quorvane::Vessaros::AirHockey

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AirHockey::MultiDragRigidbody2DNuovo, engine::Component)
