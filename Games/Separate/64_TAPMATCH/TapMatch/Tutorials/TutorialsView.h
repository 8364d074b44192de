#pragma once
// The host of the step tutorials (see TutorialView): it owns every tutorial under it, registers
// them once, and lets only one run at a time.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

class TutorialView;

class TutorialView;

class TutorialsView : public engine::Component {
 public:
  static inline TutorialsView* instance = nullptr;

  std::vector<TutorialView*> tutorialViews;
  engine::Ref<engine::GameObject> clickCoverChild;
  int clickCoverCounter = 0;
  TutorialView* currentTutorialView = nullptr;

  void Awake() override;
  void Start() override { EnsureStarted(); }
  void OnDestroy() override;
  // The start step (registers every tutorial); runs once, early when the game asks for it.
  void EnsureStarted();

  void RequestActivation(TutorialView* tutorial);
  void Deactivate(TutorialView* tutorial);
  void ClickCoverPressed() { ++clickCoverCounter; }
  engine::Routine TapToContinueCo();

  static void Reflect(engine::Reflector<TutorialsView>& r);

 private:
  bool started_ = false;
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
