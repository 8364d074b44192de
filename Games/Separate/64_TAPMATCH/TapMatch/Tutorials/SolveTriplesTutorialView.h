#pragma once
// Level 1: only the icon-1 tiles can be pressed and the pointer shows the next one, until three
// have left the board. Without three icon-1 tiles, or with none pressable, it ends with an error.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/EnterLevelTutorialView.h"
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

class SolveTriplesTutorialView : public EnterLevelTutorialView {
 public:
  SolveTriplesTutorialView() : EnterLevelTutorialView(1) {}
  // Sorting order given to the tutorial tiles' pictures, above the overlay.
  int tutorialSortingOrder = 100;
  engine::Routine OnPlayCo() override;
  static void Reflect(engine::Reflector<SolveTriplesTutorialView>& r) { ENGINE_FIELDS(r, tutorialSortingOrder); }

 private:
  engine::Routine SolveTriplesCo();
  void End();
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
