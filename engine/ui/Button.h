#pragma once
// A button: onClick is raised by a click (press and release over the button) or a submit
// while it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  // Raises onClick when active and interactable (as a click would).
  void Press();

  static void Reflect(Reflector<Button>& r);
};

}  // namespace engine
