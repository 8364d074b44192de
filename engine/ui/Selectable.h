#pragma once
// The base of interactive UI elements (Button, Toggle, Slider, Scrollbar, InputField).
//
// A selectable is interactable when its own flag is set and every CanvasGroup above it allows
// interaction. Its state (Normal, Highlighted while the pointer is over it, Pressed while a
// pointer holds it, Selected, Disabled) is shown on targetGraphic by the transition:
// ColorTint fades the graphic's canvas renderer colour to the state's colour x colorMultiplier
// over fadeDuration (real time), SpriteSwap swaps the image's override sprite, Animation sets the
// state's trigger on an Animator of the same object.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Graphic;
class Image;

struct ColorBlock {
  Color normalColor = Color::white();
  Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
  Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
  Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;
  static void Reflect(Reflector<ColorBlock>& r);
};

struct SpriteState {
  std::shared_ptr<Sprite> highlightedSprite;
  std::shared_ptr<Sprite> pressedSprite;
  std::shared_ptr<Sprite> selectedSprite;
  std::shared_ptr<Sprite> disabledSprite;
  static void Reflect(Reflector<SpriteState>& r);
};

struct AnimationTriggers {
  std::string normalTrigger = "Normal";
  std::string highlightedTrigger = "Highlighted";
  std::string pressedTrigger = "Pressed";
  std::string selectedTrigger = "Selected";
  std::string disabledTrigger = "Disabled";
  static void Reflect(Reflector<AnimationTriggers>& r);
};

enum class SelectableTransition { None, ColorTint, SpriteSwap, Animation };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  using Transition = SelectableTransition;

  Selectable() = default;

  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  AnimationTriggers animationTriggers;
  Ref<Graphic> targetGraphic;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Own flag, the groups above, and enabled.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;

  Image* image() const;  // targetGraphic as an Image (null otherwise)
  void Select();

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnSelect(BaseEventData& eventData) override;
  void OnDeselect(BaseEventData& eventData) override;

  // Re-evaluates the state (also done every frame); instant skips the fade.
  void RefreshState(bool instant = false);

  // Every enabled selectable.
  static std::vector<Selectable*> allSelectables();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  static void Reflect(Reflector<Selectable>& r);

 protected:
  bool IsPressed() const;
  bool IsHighlighted() const;
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  friend struct SelectableAccess;
  bool interactable_ = true;
  engine::ResetOnCopy<bool> pointerInside_ = false;
  engine::ResetOnCopy<bool> pointerDown_ = false;
  engine::ResetOnCopy<bool> hasSelection_ = false;
  engine::ResetOnCopy<bool> groupsAllow_ = true;
  engine::ResetOnCopy<bool> applied_ = false;
  engine::ResetOnCopy<SelectionState> lastState_ = SelectionState::Normal;
};

}  // namespace engine
