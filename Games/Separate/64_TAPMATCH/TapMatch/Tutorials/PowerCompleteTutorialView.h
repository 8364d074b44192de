/*
 * Configures the inherited power tutorial through its constructor and adds no steps of its own.
 */
#pragma once
// The complete power's tutorial, on level 9.
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::TapMatch::Tutorials {

class PowerCompleteTutorialView : public PowerTutorialViewBase {
 public:
  // The string has to equal the short type of a PowerView, or the base finds no button and ends
  // the tutorial.
  PowerCompleteTutorialView() : PowerTutorialViewBase(9, "complete") {}
  static void Reflect(engine::Reflector<PowerCompleteTutorialView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
