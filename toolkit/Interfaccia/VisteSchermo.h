#pragma once
// The screen's safe area and the UI helpers that follow the screen.
//
// ScreenUtil::safeArea(): the part of the screen not covered by notches and rounded corners, in
// pixels (x, y of the lower left corner, width, height).
// KeepInSafeArea: keeps its UI rectangle's anchors on the safe area, re-applied the frame after
// the safe area changes.
// GridScale: makes the cells of the container's grid layout square, cellCount of them across.
// NonDrawingImage: a UI graphic that draws nothing but takes pointer input (an invisible hit area).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"
#include "engine/math/Rect.h"
#include "engine/ui/Graphic.h"

namespace Quorvane::Shared::Utils {

class ScreenUtil {
 public:
  static engine::Rect safeArea();
};

}  // namespace Quorvane::Shared::Utils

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

namespace Quorvane::Shared::Views {

class GridScale : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> container;  // carries the grid layout
  int cellCount = 3;                               // at least 1

  void Awake() override;
  void Update() override;
  static void Reflect(engine::Reflector<GridScale>& r);
};

}  // namespace Quorvane::Shared::Views

class NonDrawingImage : public engine::Graphic {
 public:
  void SetMaterialDirty() override {}
  void SetVerticesDirty() override {}
  void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
  static void Reflect(engine::Reflector<NonDrawingImage>& r);
};
