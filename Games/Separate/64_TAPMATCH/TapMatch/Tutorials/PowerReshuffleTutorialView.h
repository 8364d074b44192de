#pragma once
// The reshuffle power's tutorial, on level 12.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace engine {
class Button;
}
namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
class Tile;
}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model

namespace Quorvane::Vessaros::TapMatch::Tutorials {

class PowerReshuffleTutorialView : public PowerTutorialViewBase {
 public:
  PowerReshuffleTutorialView() : PowerTutorialViewBase(12, "reshuffle") {}
  static void Reflect(engine::Reflector<PowerReshuffleTutorialView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
