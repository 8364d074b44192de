/*
 * Turns new finger presses, or a mouse click, into calls to Touch on the objects under them.
 * Update picks out the presses that begin this frame and are not over the interface, and Tocca
 * carries each from screen pixel to world point to collider. No state is kept between frames.
 */
#include "Games/Duell/DuellGameInput.h"

#include "Games/Duell/ITouchable.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "toolkit/Tocco/EventSystemUtil.h"

namespace Quorvane::Vessaros::Duell {

void DuellGameInput::Update() {
  const std::vector<engine::Touch>& dita = engine::Input::touches();
  // Each finger is handled on its own, so two players tapping in the same frame both count.
  for (const engine::Touch& t : dita)
    if (t.phase == engine::TouchPhase::Began && !Quorvane::Shared::Utils::EventSystemUtil::IsOverUI("UI", t.position))
      Tocca(t.position);
  // The mouse is read only when no finger is present, so a touch also reported as a click cannot
  // count twice.
  if (dita.empty() && engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector3 m = engine::Input::mousePosition();
    if (!Quorvane::Shared::Utils::EventSystemUtil::IsOverUI("UI", {m.x, m.y})) Tocca({m.x, m.y});
  }
}

bool DuellGameInput::Tocca(engine::Vector2 pixel) const {
  engine::Camera* cam = _camera ? _camera.get() : engine::Camera::main();
  if (!cam) return false;
  const engine::Vector3 w = cam->ScreenToWorldPoint({pixel.x, pixel.y, 0});
  // The first shape under the finger that belongs to something touchable: a blade lying over its
  // own touch area does not hide it.
  for (engine::Collider2D* c : engine::Physics2D::OverlapPointAll({w.x, w.y})) {
    if (ITouchable* t = c->gameObject().GetComponent<ITouchable>()) {
      t->Touch();
      return true;
    }
  }
  return false;
}

void DuellGameInput::Reflect(engine::Reflector<DuellGameInput>& r) { ENGINE_FIELDS(r, _camera); }

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::DuellGameInput, engine::Component)
