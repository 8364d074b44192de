/*
 * Binds the shared power tutorial to one level and one power.
 */
#pragma once
// The back power's tutorial, on level 5.
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::TapMatch::Tutorials {

class PowerBackTutorialView : public PowerTutorialViewBase {
 public:
  // The string is the key given to PowerView::FindByShortType; without a match the tutorial logs
  // an error and ends.
  PowerBackTutorialView() : PowerTutorialViewBase(5, "back") {}
  static void Reflect(engine::Reflector<PowerBackTutorialView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
