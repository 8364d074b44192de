#pragma once
// A group of UI elements faded and blocked together.
//
// alpha multiplies the opacity of every graphic below the group's object (groups nest by
// multiplication); interactable = false makes every Selectable below it non-interactable;
// blocksRaycasts = false lets pointer rays pass through every graphic below it. A group with
// ignoreParentGroups stops the walk: groups above it play no part for its subtree.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class CanvasGroup : public Component, public ICanvasRaycastFilter {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // ICanvasRaycastFilter: blocksRaycasts.
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

  // The product of the alphas of the enabled groups on `go` and above it (stopping after a group
  // that ignores its parents); 1 when there is none.
  static float InheritedAlpha(const GameObject& go);
  // Whether every enabled group on `go` and above it (up to one that ignores its parents)
  // is interactable.
  static bool GroupsAllowInteraction(const GameObject& go);

  static void Reflect(Reflector<CanvasGroup>& r);
};

}  // namespace engine
