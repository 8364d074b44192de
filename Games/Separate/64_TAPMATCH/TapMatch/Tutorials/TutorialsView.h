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

class TutorialStepView : public engine::Component {
 public:
  static inline const std::string APPEAR_STATE = "TutorialSpeechBubbleAppear";
  static inline const std::string DISAPPEAR_STATE = "TutorialSpeechBubbleDisappear";

  std::string lastState;         // the step's own animation
  std::string lastPointerState;  // its pointer's

  engine::Routine FadeInCo();
  engine::Routine FadeOutCo();
  void CrossFadeAlpha(float from, float to, float duration);
  void PointTo(const engine::Vector3& position);
  void SetPointerAnimation(const std::string& state);
  engine::Transform* pointerHolder() const;

  static void Reflect(engine::Reflector<TutorialStepView>&) {}
};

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

  static void Reflect(engine::Reflector<TutorialView>&) {}
};

// Stands between a button and its own click handlers while a tutorial waits for that click.
class ButtonClickInterceptor {
 public:
  ButtonClickInterceptor(engine::Button* button, std::function<void(ButtonClickInterceptor&)> clickHandler);
  engine::Button* button = nullptr;
  std::function<void(ButtonClickInterceptor&)> clickHandler;
  std::optional<engine::Event<>> oldListeners;

  void ButtonClicked();
  void Reset();
  void Invoke();
  void ResetAndInvoke();
};

class EnterLevelTutorialView : public TutorialView {
 public:
  explicit EnterLevelTutorialView(int levelNumber = 0) : levelNumber(levelNumber) {}
  int levelNumber = 0;

  void Register() override;
  void Activate() override;
  void OnDestroy() override;
  virtual bool ShouldRequestActivation(const Levels::Model::Level& level) const;
  virtual engine::Routine OnPlayCo();

 protected:
  void OnBeforePlay(Levels::Model::Level& level);
  void OnPlay();
  uint64_t beforePlayListener_ = 0;
  uint64_t playListener_ = 0;
};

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

class PowerTutorialViewBase : public EnterLevelTutorialView {
 public:
  PowerTutorialViewBase(int levelNumber, std::string shortType)
      : EnterLevelTutorialView(levelNumber), shortType(std::move(shortType)) {}
  std::string shortType;
  bool started = false;

  void Activate() override;
  engine::Routine WaitForStackedTileCo();
  void PowerPressed(ButtonClickInterceptor& interceptor);
  engine::Routine PowerPressedCo();

 private:
  std::shared_ptr<ButtonClickInterceptor> interceptor_;
};

class PowerBackTutorialView : public PowerTutorialViewBase {
 public:
  PowerBackTutorialView() : PowerTutorialViewBase(5, "back") {}
  static void Reflect(engine::Reflector<PowerBackTutorialView>&) {}
};
class PowerCompleteTutorialView : public PowerTutorialViewBase {
 public:
  PowerCompleteTutorialView() : PowerTutorialViewBase(9, "complete") {}
  static void Reflect(engine::Reflector<PowerCompleteTutorialView>&) {}
};
class PowerReshuffleTutorialView : public PowerTutorialViewBase {
 public:
  PowerReshuffleTutorialView() : PowerTutorialViewBase(12, "reshuffle") {}
  static void Reflect(engine::Reflector<PowerReshuffleTutorialView>&) {}
};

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
