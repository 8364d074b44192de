/*
 * Each frame the container's current width is divided into cellCount equal parts and the result is
 * written as both sides of the grid's cells, so the grid follows a container that changes size.
 */
#include "toolkit/Interfaccia/GridScale.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Layout.h"

namespace Quorvane::Shared::Views {

void GridScale::Awake() {
  if (cellCount < 1) throw engine::DataError("GridScale: cellCount must be at least 1");
}

void GridScale::Update() {
  engine::RectTransform* rt = container.get();
  // Checked again here because the count is a public field that can change after Awake; zero would
  // divide by zero.
  if (!rt || cellCount < 1) return;
  auto* griglia = rt->gameObject().GetComponent<engine::GridLayoutGroup>();
  if (!griglia) return;
  // A container 300 wide with 3 cells gives cells of 100 by 100.
  const float lato = rt->rect().width / static_cast<float>(cellCount);
  griglia->cellSize = engine::Vector2(lato, lato);
}

void GridScale::Reflect(engine::Reflector<GridScale>& r) {
  ENGINE_FIELDS(r, container, cellCount);
  r.Limit(&GridScale::cellCount, 1, 1000);
}

}  // namespace Quorvane::Shared::Views

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Views::GridScale, engine::Component)
