/*
 * Turns a left click or a submit into one onClick event, both through Press, which does nothing
 * while the button is inactive or not interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

void Button::Reflect(Reflector<Button>& r) { ENGINE_FIELDS(r, onClick); r.Method("Press", &Button::Press); }

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Button, engine::Selectable)
