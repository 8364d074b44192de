/*
 * Answers opacity, interaction and ray questions from the groups' current fields, walking the
 * parent chain on each call and keeping no cached result.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

bool CanvasGroup::IsRaycastLocationValid(Vector2, const Camera*) const { return blocksRaycasts; }

float CanvasGroup::InheritedAlpha(const GameObject& go) {
  float a = 1.0f;
  for (const GameObject* g = &go; g; g = g->parentObject()) {
    for (Component* c : g->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c);
      if (!group || !group->enabled()) continue;
      // The group's alpha counts before the stop is checked: with 0.5 on the object and 0.5 on an
      // ignoring parent the result is 0.25, whatever lies higher up.
      a *= group->alpha;
      if (group->ignoreParentGroups) return a;
    }
  }
  return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& go) {
  for (const GameObject* g = &go; g; g = g->parentObject()) {
    for (Component* c : g->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c);
      if (!group || !group->enabled()) continue;
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) return true;
    }
  }
  return true;
}

void CanvasGroup::Reflect(Reflector<CanvasGroup>& r) {
  ENGINE_FIELDS(r, alpha, interactable, blocksRaycasts, ignoreParentGroups);
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::CanvasGroup, engine::Component)
