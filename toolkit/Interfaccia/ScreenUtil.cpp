/*
 * Forwards the safe area query to the engine's screen.
 */
#include "toolkit/Interfaccia/ScreenUtil.h"

#include "engine/core/Screen.h"

namespace Quorvane::Shared::Utils {

engine::Rect ScreenUtil::safeArea() { return engine::Screen::safeArea(); }

}  // namespace Quorvane::Shared::Utils
