/*
 * Serves and updates the screen metrics held by the current engine's ScreenState service.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct ScreenState {
  int width = 720, height = 1280;
  float dpi = 320;
  bool customSafe = false;
  Rect safe;
  int sleep = -2;
};
ScreenState& S() { return Engine::Current().Service<ScreenState>(); }
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
float Screen::dpi() { return S().dpi; }
// Until SetSafeArea is called this follows the size, so 720 by 1280 gives Rect(0, 0, 720, 1280);
// afterwards a resize leaves it alone.
Rect Screen::safeArea() {
  auto& s = S();
  return s.customSafe ? s.safe : Rect(0, 0, static_cast<float>(s.width), static_cast<float>(s.height));
}
ScreenOrientation Screen::orientation() { return ScreenOrientation::Portrait; }
int Screen::sleepTimeout() { return S().sleep; }
void Screen::SetSleepTimeout(int v) { S().sleep = v; }
// Each dimension is checked separately: SetSize(0, 800) keeps the width and sets the height.
void Screen::SetSize(int w, int h) {
  if (w > 0) S().width = w;
  if (h > 0) S().height = h;
}
void Screen::SetDpi(float d) {
  if (d > 0) S().dpi = d;
}
void Screen::SetSafeArea(const Rect& r) {
  S().customSafe = true;
  S().safe = r;
}

}  // namespace engine
