#pragma once
// The power buttons under the board. Each is an object named after its power ("BackPower",
// "CompletePower", "ReshufflePower") with a child "PowerButton" (the UI button, with the animator
// whose "Base Layer" has the states "PowerButton_Tooltip" and "PowerButton_Increase") holding
// "Available" (with "Free", "Value", "Add", "AddNoVideo") and "Locked".
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros::TapMatch::Game::Model {
class Power;
}

namespace Quorvane::Vessaros::TapMatch::Game::View {

class PowerView : public engine::Component {
 public:
  static inline const std::string TOOLTIP_STATE = "PowerButton_Tooltip";
  static inline const std::string INCREASE_STATE = "PowerButton_Increase";

  bool forceAvailable = false;

  Model::Power* power = nullptr;
  engine::Button* button = nullptr;
  engine::GameObject* availableChild = nullptr;
  engine::GameObject* lockedChild = nullptr;
  engine::GameObject* availableFreeChild = nullptr;
  engine::GameObject* availableValueChild = nullptr;
  engine::Text* availableValueText = nullptr;
  engine::GameObject* availableAddChild = nullptr;
  engine::GameObject* availableAddNoVideoChild = nullptr;
  bool tutorialRunning = false;
  bool showAdd = false;
  bool rewardedAdReady = false;
  engine::Animator* animator = nullptr;  // on "PowerButton": plays the tooltip and the increase

  static PowerView* FindByShortType(const std::string& shortType);
  static std::vector<PowerView*> FindAll();

  bool available() const;
  bool isTutorialLevel() const;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void UpdateState();
  void RealtimeUpdate();
  void ShowValue(int value);
  void ButtonPressed();
  engine::Routine PlayIncreaseAnimationCo();

  virtual bool GetButtonIsInteractable() const;
  // True when the power acted and the use is to be counted.
  virtual bool PerformAction() = 0;

  static void Reflect(engine::Reflector<PowerView>& r);

 private:
  static std::vector<PowerView*>& registry();
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::View
