#pragma once
// PopupView: the base of every popup the PopupManager registers, opens and closes.
//
// At creation it finds its wrapper (the direct child "Wrapper", else its own node), the wrapper's
// animation state machine (optional) and canvas group (required). Open makes it clickable and
// active; Close makes it unclickable and asks the manager to close it. The default animations
// play the authored states, or else fade the whole tree in over 0.125 s (then wait 0.375 s) and
// out over 0.18 s. A popup's object is named after its class without "PopupView".
//
// MarbeckoPopupView animates through the Transizione on its own object; its waits for the
// transition are bounded by the animation's length plus a margin, so a dropped end callback
// cannot hold the popup queue for good.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class CanvasGroup;
class Button;
class Transform;
class GameObject;
}  // namespace engine
class Transizione;

namespace Quorvane::Shared::Views {

class PopupView : public engine::Component {
 public:
  static constexpr float OPEN_DURATION = 0.5f;
  static constexpr float CLOSE_DURATION = 0.18f;

  std::string openAnimationStateName;
  std::string closeAnimationStateName;
  bool moveOnOpenAndClose = true;

  // Found at Awake; a copy finds its own.
  engine::ResetOnCopy<engine::Ref<engine::Transform>> wrapperChild;
  engine::ResetOnCopy<engine::Ref<engine::Animator>> wrapperAnimator;
  engine::ResetOnCopy<engine::Ref<engine::CanvasGroup>> canvasGroup;

  void Awake() override;

  virtual engine::Routine AnimateOpenCo();
  virtual engine::Routine AnimateCloseCo();
  virtual void Open();
  virtual void OpenFinished();
  virtual void Close();
  virtual void CloseFinished() {}
  virtual void ClosePressed() { Close(); }

  void SetVisible(bool visible);

  bool opening() const { return opening_; }
  std::string popupName() const;
  // The class's short name ("MarbeckoPopupView") and dotted full name.
  std::string typeName() const;
  std::string fullTypeName() const;
  bool isOpen() const;
  bool isClosing() const;

  static void AddPopupButtonListener(engine::GameObject* node, std::function<void()> action);
  static void AddPopupButtonListener(engine::Button* button, std::function<void()> action);

  static void Reflect(engine::Reflector<PopupView>& r);

 protected:
  engine::ResetOnCopy<bool> hasCustomOpenOrCloseAnimation = false;
  engine::ResetOnCopy<bool> opening_ = false;

 private:
  static engine::Routine DefaultOpenCo(engine::Ref<PopupView> self);
  static engine::Routine DefaultCloseCo(engine::Ref<PopupView> self);
};

}  // namespace Quorvane::Shared::Views

namespace Quorvane::Shared::Marbecko {

class MarbeckoPopupView : public Views::PopupView {
 public:
  // Extra time allowed past the transition's own length before the wait gives up.
  static constexpr float TRANSITION_WAIT_MARGIN = 1.0f;

  void Awake() override;
  engine::Routine AnimateOpenCo() override;
  engine::Routine AnimateCloseCo() override;

  static void Reflect(engine::Reflector<MarbeckoPopupView>& r);

 private:
  static engine::Routine WaitTransitionCo(engine::Ref<MarbeckoPopupView> self, bool open);
  engine::ResetOnCopy<engine::Ref<Transizione>> transizione;
};

}  // namespace Quorvane::Shared::Marbecko
