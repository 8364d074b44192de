/*
 * Eases the camera towards its target's position, clamped to the controller's area, at a fixed
 * depth of coordinataZ.
 */
#include "Games/KingYard/TelecameraFollow.h"

#include <algorithm>

#include "Games/KingYard/ControllerKingYard.h"
#include "PeltoFramework/Libreria/PeltoFrameworkForme.h"
#include "engine/core/Time.h"

namespace Quorvane::Vessaros::KingYard {

void TelecameraFollow::LateUpdate() {
  const ControllerKingYard* c = controller.get();
  const engine::Transform* t = target.get();
  if (!c || !t || !c->areaRicalcolata) return;
  const engine::Vector3 meta = PeltoFramework::ClampBox(t->position(), c->areaClampGiardino);
  // At velocitaLerp 100, a frame of 10 ms or more gives 1 and the camera lands on its goal at
  // once; the clamp stops longer frames overshooting.
  const float k = std::clamp(engine::Time::deltaTime() * velocitaLerp, 0.0f, 1.0f);
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), {meta.x, meta.y, coordinataZ}, k));
}

void TelecameraFollow::Reflect(engine::Reflector<TelecameraFollow>& r) {
  ENGINE_FIELDS(r, velocitaLerp, coordinataZ, target, controller);
}

}  // namespace Quorvane::Vessaros::KingYard

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KingYard::TelecameraFollow, engine::Component)
