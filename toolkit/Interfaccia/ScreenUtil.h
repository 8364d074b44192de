#pragma once
// ScreenUtil::safeArea(): the part of the screen not covered by notches and rounded corners, in
// pixels (x, y of the lower left corner, width, height).
#include "engine/math/Rect.h"

namespace Quorvane::Shared::Utils {

class ScreenUtil {
 public:
  static engine::Rect safeArea();
};

}  // namespace Quorvane::Shared::Utils
