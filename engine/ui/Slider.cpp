/*
 * Holds a number between two limits and shows it by stretching a fill rectangle and placing a
 * handle. Pointer input becomes a fraction of the handle's or fill's parent, then a value through
 * SetNormalizedValue, and ends in Set, which clamps, redraws and raises the event on a change.
 * LateUpdate repeats the clamping and drawing because the limits and other settings are public
 * fields that can change without a setter.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

namespace {
void SetAnchors(RectTransform& rt, Vector2 mn, Vector2 mx) {
  // Writes only anchors that differ, since LateUpdate comes through here every frame.
  if (!(rt.anchorMin() == mn)) rt.SetAnchorMin(mn);
  if (!(rt.anchorMax() == mx)) rt.SetAnchorMax(mx);
}
float Axis(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }
}  // namespace

int Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reverseValue() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
  // The limits may be given in either order, so they are sorted before clamping.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  float c = Math::Clamp(v, lo, hi);
  if (wholeNumbers) c = std::round(c);
  return c;
}

float Slider::value() const { return wholeNumbers ? std::round(value_) : value_; }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by. Otherwise value 5 in 0..20 gives 0.25.
  if (Math::Approximately(minValue, maxValue)) return 0;
  return Math::InverseLerp(minValue, maxValue, value());
}
void Slider::SetNormalizedValue(float v) { SetValue(Math::Lerp(minValue, maxValue, v)); }

void Slider::SetMinValue(float v) {
  minValue = v;
  // Clamps the current value again: raising the minimum from 0 to 3 with value 1 moves it to 3 and
  // raises the event.
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  maxValue = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  if (value_ == nv) {
    // Redraws even when the value is unchanged, because a new limit alters its fraction.
    UpdateVisuals();
    return;
  }
  value_ = nv;
  UpdateVisuals();
  // Raised last, so listeners already see the new value and visuals.
  if (notify) onValueChanged.Invoke(nv);
}

void Slider::UpdateVisuals() {
  const int ax = axis();
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn(0, 0), mx(1, 1);
    auto* img = fill->gameObject().GetComponent<Image>();
    // A filled image does the cropping itself, so its rectangle keeps the full 0..1 anchors. Other
    // fills are stretched: 0.25 spans 0..0.25, or 0.75..1 when reversed.
    if (img && img->type == ImageType::Filled) {
      img->fillAmount = n;
    } else if (reverseValue()) {
      SetAxis(mn, ax, 1 - n);
    } else {
      SetAxis(mx, ax, n);
    }
    SetAnchors(*fill, mn, mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 mn(0, 0), mx(1, 1);
    float a = reverseValue() ? 1 - n : n;
    // Both anchors meet at one point on the axis, so the handle keeps its own length while its
    // position follows the value.
    SetAxis(mn, ax, a);
    SetAxis(mx, ax, a);
    SetAnchors(*handle, mn, mx);
  }
}

bool Slider::MayDrag(const PointerEventData& e) const {
  return isActiveAndEnabled() && IsInteractable() && e.button == PointerEventData::InputButton::Left;
}

void Slider::UpdateDrag(const PointerEventData& e, const Camera* cam) {
  RectTransform* handle = handleRect.get();
  RectTransform* fill = fillRect.get();
  RectTransform* clickRect = handle ? dynamic_cast<RectTransform*>(handle->parent()) : nullptr;
  // The handle's parent defines the track; a slider without a usable one is measured against the
  // fill's parent.
  if (!clickRect && fill) clickRect = dynamic_cast<RectTransform*>(fill->parent());
  if (!clickRect) return;
  const int ax = axis();
  Rect r = clickRect->rect();
  float size = Axis(r.size(), ax);
  if (size <= 0) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*clickRect, e.position, cam, local)) return;
  // Measures from the rectangle's low corner instead of its pivot. On a track of 200, a pointer at
  // 54 that grabbed the handle 4 past its pivot gives (54 - 4) / 200 = 0.25.
  local = local - r.position();
  float v = Math::Clamp01((Axis(local, ax) - Axis(offset_, ax)) / size);
  SetNormalizedValue(reverseValue() ? 1 - v : v);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (!MayDrag(e)) return;
  Selectable::OnPointerDown(e);
  offset_ = Vector2::zero();
  RectTransform* handle = handleRect.get();
  // Pressing the handle only remembers where it was grabbed and leaves the value alone until a
  // drag; pressing elsewhere jumps there at once, with a zero offset.
  if (handle && RectTransformUtility::RectangleContainsScreenPoint(*handle, e.position, e.enterEventCamera())) {
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*handle, e.position, e.pressEventCamera(), local))
      offset_ = local;
  } else {
    UpdateDrag(e, e.pressEventCamera());
  }
}

void Slider::OnDrag(PointerEventData& e) {
  if (!MayDrag(e)) return;
  UpdateDrag(e, e.pressEventCamera());
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings a loaded value into range without raising the event.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::LateUpdate() {
  float c = ClampValue(value_);
  // Catches limits or wholeNumbers changed directly; unlike OnEnable, this correction notifies
  // listeners.
  if (c != value_) Set(c, true);
  UpdateVisuals();
}

void Slider::Reflect(Reflector<Slider>& r) {
  ENGINE_FIELDS(r, fillRect, handleRect, direction, minValue, maxValue, wholeNumbers);
  // Bound to the raw field, so writes skip Set; OnEnable or the next LateUpdate clamps and draws
  // them.
  r.Field("value", &Slider::value_);
  ENGINE_FIELDS(r, onValueChanged);
  r.Method("SetValue", &Slider::SetValue)
      .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::SliderDirection)
ENGINE_REGISTER_COMPONENT(engine::Slider, engine::Selectable)
