/*
 * Keeps a value and a handle size, both 0..1, and shows them through the handle's anchors inside
 * its parent. Dragging runs the same mapping backwards, from pointer to handle centre to value,
 * and ends in Set, which clamps, redraws and optionally raises the event. A scroll view can feed
 * in value and size without triggering that event.
 */
#include "engine/ui/Scrollbar.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

int Scrollbar::axis() const {
  return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0 : 1;
}
bool Scrollbar::reverseValue() const {
  return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

float Scrollbar::value() const {
  float v = value_;
  // The stored value stays unrounded and steps apply on reading: with 5 steps, 0.3 becomes
  // round(1.2) / 4 = 0.25. Requiring more than one step also avoids dividing by zero.
  if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
  return v;
}
void Scrollbar::SetValue(float v) { Set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { Set(v, false); }

void Scrollbar::SetSize(float s) {
  float c = Math::Clamp01(s);
  if (c == size_) return;
  size_ = c;
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  float old = value();
  value_ = Math::Clamp01(v);
  UpdateVisuals();
  // Compares stepped values, so with 5 steps a move from 0.30 to 0.35 raises nothing: both read as
  // 0.25.
  if (notify && value() != old) onValueChanged.Invoke(value());
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handleRect.get();
  if (!h) return;
  const int ax = axis();
  Vector2 mn(0, 0), mx(1, 1);
  // The handle can travel only the part it does not cover: value 0.5 with size 0.2 gives movement
  // 0.4 and anchors 0.4..0.6.
  float movement = Math::Clamp01(value()) * (1 - size_);
  if (reverseValue()) {
    SetAxis(mn, ax, 1 - movement - size_);
    SetAxis(mx, ax, 1 - movement);
  } else {
    SetAxis(mn, ax, movement);
    SetAxis(mx, ax, movement + size_);
  }
  if (!(h->anchorMin() == mn)) h->SetAnchorMin(mn);
  if (!(h->anchorMax() == mx)) h->SetAnchorMax(mx);
}

void Scrollbar::UpdateDrag(const PointerEventData& e) {
  RectTransform* h = handleRect.get();
  auto* container = h ? dynamic_cast<RectTransform*>(h->parent()) : nullptr;
  if (!container) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, e.position, e.pressEventCamera(), local)) return;
  const int ax = axis();
  Rect r = container->rect();
  float parentSize = Axis(r.size(), ax);
  // A handle that fills the bar has no room to travel, and 1 - size_ would be a zero divisor
  // below.
  if (parentSize <= 0 || size_ >= 1) return;
  // Where the handle's centre should be, as a fraction of the container.
  float centre = Axis(local - offset_ - r.position(), ax) / parentSize;
  // Inverse of the mapping in UpdateVisuals: a centre at 0.5 with size 0.2 gives 0.4 / 0.8 = 0.5.
  // Results outside 0..1 are clamped by Set.
  float v = (centre - size_ * 0.5f) / (1 - size_);
  SetValue(reverseValue() ? 1 - v : v);
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  offset_ = Vector2::zero();
  RectTransform* h = handleRect.get();
  // Uses the press position, as the pointer may have moved before the drag began. The grab point
  // is kept relative to the handle's centre so the handle does not jump; a press outside leaves
  // zero, which centres the handle on the pointer.
  if (h && RectTransformUtility::RectangleContainsScreenPoint(*h, e.pressPosition, e.enterEventCamera())) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.pressPosition, e.pressEventCamera(), local))
      offset_ = local - h->rect().center();
  }
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::Reflect(Reflector<Scrollbar>& r) {
  ENGINE_FIELDS(r, handleRect, direction, numberOfSteps);
  // Bound straight to the private fields, bypassing Set and SetSize; OnEnable then places the
  // handle to match.
  r.Field("value", &Scrollbar::value_)
      .Field("size", &Scrollbar::size_);
  ENGINE_FIELDS(r, onValueChanged);
  r.Method("SetValue", &Scrollbar::SetValue);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::ScrollbarDirection)
ENGINE_REGISTER_COMPONENT(engine::Scrollbar, engine::Selectable)
