#pragma once
// A UI graphic that draws nothing but takes pointer input (an invisible hit area).
#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

class NonDrawingImage : public engine::Graphic {
 public:
  void SetMaterialDirty() override {}
  void SetVerticesDirty() override {}
  void OnPopulateMesh(engine::VertexHelper& vh) override { vh.Clear(); }
  static void Reflect(engine::Reflector<NonDrawingImage>& r);
};
