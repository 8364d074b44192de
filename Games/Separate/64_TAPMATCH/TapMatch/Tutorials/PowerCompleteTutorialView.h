#pragma once
// The complete power's tutorial, on level 9.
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

class PowerCompleteTutorialView : public PowerTutorialViewBase {
 public:
  PowerCompleteTutorialView() : PowerTutorialViewBase(9, "complete") {}
  static void Reflect(engine::Reflector<PowerCompleteTutorialView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
