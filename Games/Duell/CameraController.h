#pragma once
// The duel's camera: a strike on an uncuttable item shakes it for 0.2 s (magnitude 0.2) around
// its place at (0, 0, -10).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Duell {

class CameraController : public engine::Component {
 public:
  void ShakeCamera();
  static void Reflect(engine::Reflector<CameraController>& r);
};

}  // namespace Quorvane::Vessaros::Duell
