/*
 * Registers the complete power's tutorial as a component under the shared power tutorial.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerCompleteTutorialView.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerCompleteTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
