#pragma once
// A slider: a value between minValue and maxValue shown by a fill rectangle and a handle.
//
// Pressing on the slider outside the handle jumps the value to the pointer; pressing the handle
// keeps the offset; dragging moves the value along `direction`. onValueChanged is raised with the
// new value when it changes, except through SetValueWithoutNotify. wholeNumbers rounds.
#include "engine/core/Event.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  using Direction = SliderDirection;

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float v);
  void SetMinValue(float v);
  void SetMaxValue(float v);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;

  void OnEnable() override;
  void LateUpdate() override;
  static void Reflect(Reflector<Slider>& r);

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& eventData, const Camera* cam);
  bool MayDrag(const PointerEventData& eventData) const;
  int axis() const;
  bool reverseValue() const;

  float value_ = 0.0f;
  Vector2 offset_;
};

}  // namespace engine
