/*
 * Tracks whether a UI element is pressed, hovered, selected or disabled, and shows the result as a
 * tint, a sprite or an animation trigger. Event handlers only change flags and call RefreshState,
 * which derives one state from them and passes it to DoStateTransition when it differs from the
 * last one applied. Enabled elements are listed in the shared UI system, and disabling clears the
 * flags so that the next enable starts afresh.
 */
#include "engine/ui/Selectable.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/UISystem.h"

namespace engine {

using ui_detail::FindSystem;
using ui_detail::System;
using ui_detail::UISystem;

void ColorBlock::Reflect(Reflector<ColorBlock>& r) {
  ENGINE_FIELDS(r, normalColor, highlightedColor, pressedColor, selectedColor, disabledColor, colorMultiplier,
                fadeDuration);
}

void SpriteState::Reflect(Reflector<SpriteState>& r) {
  ENGINE_FIELDS(r, highlightedSprite, pressedSprite, selectedSprite, disabledSprite);
}

void AnimationTriggers::Reflect(Reflector<AnimationTriggers>& r) {
  ENGINE_FIELDS(r, normalTrigger, highlightedTrigger, pressedTrigger, selectedTrigger, disabledTrigger);
}

void Selectable::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!on) {
    EventSystem* es = EventSystem::current();
    // A control that no longer responds must not keep the selection, so it is given up before the
    // state is refreshed.
    if (es && es->currentSelectedGameObject() == &gameObject()) es->SetSelectedGameObject(nullptr);
  }
  RefreshState(false);
}

// Looks at the own flag and the canvas groups only; code that also needs the component enabled
// tests isActiveAndEnabled itself.
bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::GroupsAllowInteraction(gameObject()); }

bool Selectable::IsPressed() const { return isActiveAndEnabled() && pointerDown_; }
bool Selectable::IsHighlighted() const { return isActiveAndEnabled() && pointerInside_ && !pointerDown_; }

// The order of the tests is the priority. A left press both selects and holds the element, so it
// shows Pressed; after release it shows Selected, even with the pointer still over it.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (hasSelection_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

void Selectable::Select() {
  EventSystem* es = EventSystem::current();
  // Starting another selection while the event system is in the middle of one is refused, which
  // prevents nested changes.
  if (!es || es->alreadySelecting()) return;
  es->SetSelectedGameObject(&gameObject());
}

void Selectable::RefreshState(bool instant) {
  if (!isActiveAndEnabled()) return;
  SelectionState s = currentSelectionState();
  // An unchanged state is skipped so that a fade or trigger does not restart at every call;
  // instant forces it through.
  if (applied_ && s == lastState_ && !instant) return;
  bool first = !applied_;
  applied_ = true;
  lastState_ = s;
  // The first state after enabling is applied without a fade, as there is no earlier look to fade
  // from.
  DoStateTransition(s, instant || first);
}

// Only ColorTint makes use of instant; sprite swaps happen at once anyway, and animation timing is
// left to the controller.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
  switch (transition) {
    case SelectableTransition::None:
      break;
    case SelectableTransition::ColorTint: {
      Color c = colors.normalColor;
      switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
      }
      if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
      break;
    }
    case SelectableTransition::SpriteSwap: {
      Image* img = image();
      if (!img) break;
      switch (state) {
        // Normal has no sprite of its own in spriteState: clearing the override brings back the
        // image's regular one.
        case SelectionState::Normal: img->overrideSprite = nullptr; break;
        case SelectionState::Highlighted: img->overrideSprite = spriteState.highlightedSprite; break;
        case SelectionState::Pressed: img->overrideSprite = spriteState.pressedSprite; break;
        case SelectionState::Selected: img->overrideSprite = spriteState.selectedSprite; break;
        case SelectionState::Disabled: img->overrideSprite = spriteState.disabledSprite; break;
      }
      break;
    }
    case SelectableTransition::Animation: {
      Animator* a = GetComponent<Animator>();
      if (!a || !a->isActiveAndEnabled() || !a->runtimeAnimatorController) break;
      // Points at the chosen name instead of copying the string; the triggers are members, so the
      // pointer stays valid throughout.
      const std::string* trigger = &animationTriggers.normalTrigger;
      switch (state) {
        case SelectionState::Normal: trigger = &animationTriggers.normalTrigger; break;
        case SelectionState::Highlighted: trigger = &animationTriggers.highlightedTrigger; break;
        case SelectionState::Pressed: trigger = &animationTriggers.pressedTrigger; break;
        case SelectionState::Selected: trigger = &animationTriggers.selectedTrigger; break;
        case SelectionState::Disabled: trigger = &animationTriggers.disabledTrigger; break;
      }
      // Clears all five triggers before setting one, so a trigger still pending from a quick
      // earlier change, such as Highlighted just before Pressed, cannot compete with the new
      // state. Empty names are skipped, which lets a state go without a trigger.
      for (const std::string* t : {&animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                                   &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                                   &animationTriggers.disabledTrigger})
        if (!t->empty()) a->ResetTrigger(*t);
      if (!trigger->empty()) a->SetTrigger(*trigger);
      break;
    }
  }
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject(), &e);
  // Recorded even when the element is not interactable: it still shows Disabled, because that test
  // comes first, but would show Pressed if it became interactable while held.
  pointerDown_ = true;
  RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  // Clears the hold whether or not the element is interactable, so one disabled during a press
  // does not stay pressed.
  pointerDown_ = false;
  RefreshState(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  RefreshState(false);
}

void Selectable::OnSelect(BaseEventData&) {
  hasSelection_ = true;
  RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
  hasSelection_ = false;
  RefreshState(false);
}

// Returns a copy of the list, so callers may enable or disable elements while looping over it. The
// pointers are not owned and become invalid when their objects are destroyed.
std::vector<Selectable*> Selectable::allSelectables() {
  UISystem* s = FindSystem();
  return s ? s->selectables : std::vector<Selectable*>();
}

void Selectable::Awake() {
  // Only an unset target is filled in, from a graphic on the same object; an assigned one is
  // respected.
  if (!targetGraphic.assigned()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  UISystem::Add(System().selectables, this);
  // Forgets the last applied state so that the look is applied again, even if the state is the
  // same as before disabling.
  applied_ = false;
  RefreshState(true);
}

void Selectable::OnDisable() {
  if (UISystem* s = FindSystem()) UISystem::Remove(s->selectables, this);
  // The matching exit, release or deselect event may not arrive while disabled, so the flags are
  // dropped here; otherwise the element could come back looking pressed.
  pointerInside_ = pointerDown_ = hasSelection_ = false;
  applied_ = false;
  // Back to the plain look at once.
  switch (transition) {
    case SelectableTransition::ColorTint:
      if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(Color::white(), 0, true, true);
      break;
    case SelectableTransition::SpriteSwap:
      if (Image* img = image()) img->overrideSprite = nullptr;
      break;
    // None and Animation have no look to undo here, so the animator keeps whatever state it is in.
    default:
      break;
  }
}

void Selectable::OnDestroy() {
  // The list holds raw pointers, so the entry must not outlive the object. The system itself may
  // already be gone, hence the null check.
  if (UISystem* s = FindSystem()) UISystem::Remove(s->selectables, this);
}

void Selectable::Reflect(Reflector<Selectable>& r) {
  // Goes through the setter, unlike the plain fields, so a change made by reflection also drops
  // the selection and refreshes the look.
  r.Property<bool>("interactable", &Selectable::interactable, &Selectable::SetInteractable);
  ENGINE_FIELDS(r, transition, colors, spriteState, animationTriggers, targetGraphic);
  r.Method("Select", &Selectable::Select)
      .Method("SetInteractable", &Selectable::SetInteractable);
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::ColorBlock)
ENGINE_REGISTER_TYPE(engine::SpriteState)
ENGINE_REGISTER_TYPE(engine::AnimationTriggers)
ENGINE_REGISTER_ENUM(engine::SelectableTransition)
ENGINE_REGISTER_COMPONENT(engine::Selectable, engine::Component)
