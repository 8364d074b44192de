#pragma once
// Whether a screen point lies over UI elements of a named layer, and the platform's touches.
#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/math/Math.h"

namespace Quorvane::Shared::Utils {

class EventSystemUtil {
 public:
  // True when at least one UI element under the screen point (pixels) lies on the layer named
  // `uiLayerName`; false for a layer name that does not exist or without an event system.
  static bool IsOverUI(const std::string& uiLayerName, engine::Vector2 position);
};

class InputUtil {
 public:
  // The platform's current touches.
  static const std::vector<engine::Touch>& touches();
};

}  // namespace Quorvane::Shared::Utils
