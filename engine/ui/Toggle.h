#pragma once
// Toggles and toggle groups. A click flips isOn (a toggle in a group that forbids switching off
// stays on); onValueChanged is raised with the new value whenever it changes, except through
// SetIsOnWithoutNotify. `graphic` (the check mark) is shown while on, fading over 0.1 s with
// toggleTransition Fade.
#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

enum class ToggleTransition { None, Fade };

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ToggleTransition toggleTransition = ToggleTransition::Fade;
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  static void Reflect(Reflector<Toggle>& r);

 private:
  friend class ToggleGroup;
  void Set(bool on, bool notify);
  void PlayEffect(bool instant);
  void InternalToggle();
  void SetGroupInternal(ToggleGroup* g, bool setMemberValue);
  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // Turns the other toggles of the group off (with notification).
  void NotifyToggleOn(Toggle& toggle, bool sendCallback = true);
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);
  void EnsureValidState();
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;
  void SetAllTogglesOff(bool sendCallback = true);

  void Start() override;
  void OnEnable() override;
  static void Reflect(Reflector<ToggleGroup>& r);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
