#pragma once
// One finger on the touch screen, as the frame sees it.
#include "engine/math/Vector2.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  // Small and non-negative: a new finger takes the lowest id that no finger on the screen (or
  // one reporting its end this frame) holds.
  int fingerId = 0;
  Vector2 position;       // pixels, y from the bottom
  Vector2 rawPosition;    // the unfiltered position (the same here: nothing is filtered)
  Vector2 deltaPosition;  // change since the frame before (zero in the Began frame)
  float deltaTime = 0;    // real seconds since this finger last changed
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;       // quick taps at the same place in a row
  float pressure = 1;
  float radius = 0;
};

}  // namespace engine
