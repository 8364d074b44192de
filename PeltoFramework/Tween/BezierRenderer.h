#pragma once
// Draws a CurvaBezier into a line renderer at the first frame and again late in every frame.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "PeltoFramework/Tween/CurvaBezier.h"

namespace engine {
class LineRenderer;
}

class BezierRenderer : public engine::Component {
 public:
  bool onStart = true;
  bool onUpdate = true;
  int32_t risoluzioneLinea = 30;  // points of the drawn line
  engine::Ref<engine::LineRenderer> lineRenderer;
  CurvaBezier curva;

  void Disegna();
  // Editor convenience: follow objects, and draw into the object's own line renderer.
  void Reset();

  void Start() override;
  void LateUpdate() override;
  static void Reflect(engine::Reflector<BezierRenderer>& r);
};
