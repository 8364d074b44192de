/*
 * Gives the inherited power tutorial its level and power; the flow itself stays in the base.
 */
#pragma once
// The reshuffle power's tutorial, on level 12.
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::TapMatch::Tutorials {

class PowerReshuffleTutorialView : public PowerTutorialViewBase {
 public:
  // The base also puts this string into its error messages, besides using it to find the power's
  // button.
  PowerReshuffleTutorialView() : PowerTutorialViewBase(12, "reshuffle") {}
  static void Reflect(engine::Reflector<PowerReshuffleTutorialView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
