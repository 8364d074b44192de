#pragma once
// Makes the cells of the container's grid layout square, cellCount of them across.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Reflection.h"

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
