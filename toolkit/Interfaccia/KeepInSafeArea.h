#pragma once
// Keeps its UI rectangle's anchors on the screen's safe area, re-applied the frame after the safe
// area changes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"

class KeepInSafeArea : public engine::Component {
 public:
  void Awake() override;
  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<KeepInSafeArea>& r);

 private:
  void Applica();

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Rect lastSafeArea{0, 0, 0, 0};
};
