/*
 * Queries a circle around the object's x and y on each Update and discards the result, so the
 * probe leaves the component's own fields as they were.
 */
#include "Games/Topolini/ProvaContactFilter.h"

#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"

namespace Quorvane::Vessaros::Topolini {

void ProvaContactFilter::Update() {
  const engine::Vector3 p = transform().position();
  (void)engine::Physics2D::OverlapCircleAll({p.x, p.y}, raggio, layer);
}

void ProvaContactFilter::Reflect(engine::Reflector<ProvaContactFilter>& r) { ENGINE_FIELDS(r, layer, raggio); }

}  // namespace Quorvane::Vessaros::Topolini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Topolini::ProvaContactFilter, engine::Component)
