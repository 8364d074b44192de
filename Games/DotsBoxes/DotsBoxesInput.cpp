/*
 * Turns the first and last frame of each finger into calls on the touchable object below it.
 * Update asks Sotto for the target and reads a gate flag, which is set either at once or by a
 * routine after a delay.
 */
#include "Games/DotsBoxes/DotsBoxesInput.h"

#include "Games/DotsBoxes/ITouchable.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace Quorvane::Vessaros::DotsBoxes {

namespace {

// Gives null both when no shape lies under the point and when the shape's object has no
// ITouchable.
ITouchable* Sotto(engine::Camera& camera, engine::Vector2 pixel) {
  const engine::Vector3 w = camera.ScreenToWorldPoint({pixel.x, pixel.y, 0});
  engine::Collider2D* forma = engine::Physics2D::OverlapPoint({w.x, w.y});
  return forma ? forma->gameObject().GetComponent<ITouchable>() : nullptr;
}

}  // namespace

void DotsBoxesInput::SetInputActive(bool active, float delay) { StartCoroutine(Imposta(active, delay)); }

engine::Routine DotsBoxesInput::Imposta(bool active, float delay) {
  // Pending calls don't know of each other, so the last to expire wins: opening after 0.15 s and
  // closing after 0.05 s, requested together, leaves the gate open.
  co_await engine::WaitForSeconds{delay};
  _inputIsActive = active;
}

void DotsBoxesInput::Update() {
  engine::Camera* camera = _camera.get();
  if (!camera) return;
  for (const engine::Touch& t : engine::Input::touches()) {
    // Tested for each finger, not once per frame, because a handler called in this loop may shut
    // the gate.
    if (!_inputIsActive) return;
    if (t.phase != engine::TouchPhase::Began && t.phase != engine::TouchPhase::Ended) continue;
    ITouchable* bersaglio = Sotto(*camera, t.position);
    if (!bersaglio) continue;
    if (t.phase == engine::TouchPhase::Began) bersaglio->OnTouchBegin();
    else bersaglio->OnTouchEnd();
  }
}

void DotsBoxesInput::Reflect(engine::Reflector<DotsBoxesInput>& r) { ENGINE_FIELDS(r, _camera); }

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::DotsBoxesInput, engine::Component)
