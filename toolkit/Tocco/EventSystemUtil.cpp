/*
 * Both helpers only query the engine: one raycasts the UI at a point, the other passes on the
 * input system's touch list by reference, without a copy.
 */
#include "toolkit/Tocco/EventSystemUtil.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Quorvane::Shared::Utils {

bool EventSystemUtil::IsOverUI(const std::string& uiLayerName, engine::Vector2 position) {
  const int layer = engine::LayerMask::NameToLayer(uiLayerName);
  if (layer < 0) return false;
  engine::EventSystem* es = engine::EventSystem::current();
  if (!es) return false;
  engine::PointerEventData e(es);
  e.position = position;
  std::vector<engine::RaycastResult> risultati;
  es->RaycastAll(e, risultati);
  // All hits are checked, not just the topmost, so an element of the layer counts even when
  // another covers it.
  for (const engine::RaycastResult& r : risultati)
    if (engine::GameObject* g = r.gameObject.get(); g && g->layer == layer) return true;
  return false;
}

const std::vector<engine::Touch>& InputUtil::touches() { return engine::Input::touches(); }

}  // namespace Quorvane::Shared::Utils
