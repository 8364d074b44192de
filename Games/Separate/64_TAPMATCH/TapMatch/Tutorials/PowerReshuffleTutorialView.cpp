/*
 * Registers the reshuffle power's tutorial as a component under the shared power tutorial.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerReshuffleTutorialView.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerReshuffleTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
