/*
 * Implements on/off switches and the groups that make them exclusive. Clicks, submits and SetIsOn
 * end in Toggle::Set, which stores the state, lets the group switch the other toggles off, fades
 * the graphic and then raises the event. Toggles join their group's list while enabled and leave
 * it when disabled, so a group judges enabled members. The two classes call each other in turn,
 * and the early return in Set for an unchanged value ends that exchange.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

// ---- Toggle ----

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (isOn_ == on) return;
  // Stored before the group is told: when B goes on, the group switches A off, and A's own check
  // must already find B on or A would stay on. A's event is therefore raised before B's.
  isOn_ = on;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // A group that forbids switching off keeps this toggle on when it is the last one.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(*this, notify);
    }
  }
  PlayEffect(toggleTransition == ToggleTransition::None);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
  Graphic* g = graphic.get();
  if (!g) return;
  g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

// Shared by click and submit. The interactable check sits here, so SetIsOn from code also works on
// a toggle the user cannot operate.
void Toggle::InternalToggle() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

void Toggle::SetGroup(ToggleGroup* g) { SetGroupInternal(g, true); }

void Toggle::SetGroupInternal(ToggleGroup* g, bool setMemberValue) {
  // Leaves the old group first, so a toggle is not listed in two groups.
  if (ToggleGroup* old = group_.get()) old->UnregisterToggle(*this);
  if (setMemberValue) group_ = g;
  if (g && isActiveAndEnabled()) g->RegisterToggle(*this);
  // A toggle that joins while on switches the group's other members off, with notification.
  if (g && isOn_ && isActiveAndEnabled()) g->NotifyToggleOn(*this);
}

void Toggle::Awake() { Selectable::Awake(); }

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // group_ is already set, so this just registers again; OnDisable keeps group_ for this purpose.
  SetGroupInternal(group_.get(), false);
  PlayEffect(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.get()) g->UnregisterToggle(*this);
  Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::Reflect(Reflector<Toggle>& r) {
  // Bound to the member itself, so a value written by reflection bypasses Set; OnEnable and Start
  // bring the graphic in line.
  r.Field("isOn", &Toggle::isOn_);
  ENGINE_FIELDS(r, toggleTransition, graphic);
  r.Field("group", &Toggle::group_);
  ENGINE_FIELDS(r, onValueChanged);
  r.Method("SetIsOn", &Toggle::SetIsOn)
      .Method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle& t) {
  for (auto& r : toggles_)
    if (r.get() == &t) return;
  toggles_.emplace_back(&t);
}

// Also sweeps out references whose toggle is gone.
void ToggleGroup::UnregisterToggle(Toggle& t) {
  std::erase_if(toggles_, [&t](const Ref<Toggle>& r) { return r.get() == &t || !r.get(); });
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool sendCallback) {
  // Works on a copy, because the callbacks may add or remove toggles in the group.
  std::vector<Ref<Toggle>> list = toggles_;
  for (auto& r : list) {
    Toggle* t = r.get();
    if (!t || t == &toggle) continue;
    if (sendCallback) t->SetIsOn(false);
    else t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (auto& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, Set would turn the last toggle on again. The old setting is restored after the
  // loop.
  allowSwitchOff = true;
  std::vector<Ref<Toggle>> list = toggles_;
  for (auto& r : list)
    if (Toggle* t = r.get()) {
      if (sendCallback) t->SetIsOn(false);
      else t->SetIsOnWithoutNotify(false);
    }
  allowSwitchOff = old;
}

// Brings the group to a valid state: dead references go first so that front() can be used, then
// the first toggle is switched on if one is required, and of several that are on the earliest
// registered stays.
void ToggleGroup::EnsureValidState() {
  std::erase_if(toggles_, [](const Ref<Toggle>& r) { return !r.get(); });
  if (!allowSwitchOff && !AnyTogglesOn() && !toggles_.empty()) {
    toggles_.front()->SetIsOn(true);
    NotifyToggleOn(*toggles_.front());
  }
  std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    Toggle* first = GetFirstActiveToggle();
    for (Toggle* t : on)
      if (t != first) t->SetIsOn(false);
  }
}

// Toggles register from their own OnEnable, which may run after the group's, so the state is
// checked here as well.
void ToggleGroup::Start() { EnsureValidState(); }
void ToggleGroup::OnEnable() { EnsureValidState(); }

void ToggleGroup::Reflect(Reflector<ToggleGroup>& r) {
  ENGINE_FIELDS(r, allowSwitchOff);
  r.Method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::ToggleTransition)
ENGINE_REGISTER_COMPONENT(engine::Toggle, engine::Selectable)
ENGINE_REGISTER_COMPONENT(engine::ToggleGroup, engine::Component)
