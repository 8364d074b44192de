#pragma once
// Step tutorials: level 1 teaches a triple, levels 5, 9 and 12 each make the player use one power.
// A tutorial is an object of numbered steps ("Step1", ...), each an overlay with a speech bubble
// and a pointer. While one runs it blocks board input and every button but the one it asks for,
// and forces the action it teaches; the host lets one run at a time.
//
// A tutorial whose action cannot happen (no tile to press, the power's button missing or not
// usable) ends at once with an error in the log and gives input back, so play never locks.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialStepView.h"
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

class TutorialsView;

class TutorialView : public engine::Component {
 public:
  static inline const std::string POINTER_POINT = "PointerPointing";
  static inline const std::string POINTER_DRAG_UP = "PointerDragging_Up";
  static inline const std::string POINTER_DRAG_DOWN = "PointerDragging_Down";
  static inline const std::string POINTER_DRAG_LEFT = "PointerDragging_Left";
  static inline const std::string POINTER_DRAG_RIGHT = "PointerDragging_Right";

  std::map<int, TutorialStepView*> tutorialSteps;
  TutorialsView* tutorialsView = nullptr;

  virtual void Register() = 0;
  virtual void Activate() = 0;
  void Awake() override;
  virtual void OnStepActivated(int, TutorialStepView*) {}

  void RequestActivation();
  TutorialStepView* ActivateStep(int n);
  void DeactivateStep(int n);
  void DeactivateAllSteps();
  engine::Routine FadeInStepCo(int n);
  engine::Routine FadeOutStepCo(int n);
  void Done();
  engine::Routine TapToContinueCo();
  void PointTo(int step, const engine::Vector3& position);
  void SetPointerAnimation(int step, const std::string& state);
  std::string ToString() const { return gameObject().name; }
  // Hides or shows the shell's in-game UI while a step is up.
  static void ShowShellUI(bool on);

  static void Reflect(engine::Reflector<TutorialView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials
