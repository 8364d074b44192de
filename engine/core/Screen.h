#pragma once
// The screen (window or headless surface) in pixels; y counts from the bottom.
#include "engine/math/Rect.h"

namespace engine {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();  // the part not covered by notches and rounded corners (whole screen here)
  static ScreenOrientation orientation();
  static int sleepTimeout();  // -1: never sleep
  static void SetSleepTimeout(int v);
  // Set by the window or the headless back end when the size changes.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  static void SetSafeArea(const Rect& r);
};

}  // namespace engine
