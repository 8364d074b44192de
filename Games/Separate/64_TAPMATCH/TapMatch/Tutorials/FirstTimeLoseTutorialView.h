#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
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

// Offers the rescue after a lost level: the overlay leaves the tray visible through its hole, and
// only its two buttons work (continue: the rescue completion; close: the level is lost). Nothing
// in the game asks for it yet; the game-over panel serves the full tray.
class FirstTimeLoseTutorialView : public TutorialView {
 public:
  static inline FirstTimeLoseTutorialView* instance = nullptr;
  engine::GameObject* step1HoleChild = nullptr;

  void Awake() override;
  void OnDestroy() override;
  void Register() override {}
  void Activate() override;
  engine::Routine ActivateCo();
  void ButtonContinuePressed();
  void CloseButtonPressed();
  static void Reflect(engine::Reflector<FirstTimeLoseTutorialView>&) {}

 private:
  engine::Routine EndCo();
  engine::Routine ContinueCo();
  engine::Routine CloseCo();
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
