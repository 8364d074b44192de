/*
 * Registers the back power's tutorial as a component derived from the shared power tutorial.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerBackTutorialView.h"

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerBackTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase)
