#pragma once
// Add-on of a UI layer button: a click sound, a guard against repeated clicks, and an
// "Active"/"Inactive" pair of child objects that follows whether the button is interactable.
//
// Button sets: DisableButtons pushes an empty set, WhitelistButtons a set of the buttons under a
// node (inactive ones included). While a set is on top of the stack only the extended buttons in
// it work; RestoreButtons pops it. Every push needs its RestoreButtons. The stack belongs to the
// running program (one per engine context), not to a scene.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class Button;
}

namespace Quorvane::Shared::View {

class ButtonExtension : public engine::Component {
 public:
  // A set of buttons, by the identity of their objects in the engine's table.
  using InsiemeBottoni = std::unordered_set<uint32_t>;

  // ---- authored ----
  std::shared_ptr<engine::AudioClip> clickSound;  // played at every click
  float clickVolume = 1;
  bool allowFastClicks = false;  // when false, clicks closer than 0.2 s of game time are not reported

  // Raised for each accepted click.
  engine::Event<> OnPressed;

  // The set DisableButtons pushes.
  static const std::shared_ptr<const InsiemeBottoni> EMPTY_BUTTONS_HASHSET;

  static void DisableButtons();
  // Only the extended buttons on the node and below it keep working.
  static void WhitelistButtons(engine::Transform* node);
  static void WhitelistButton(engine::Button* button);
  static void RestoreButtons();

  void Awake() override;
  void Start() override;
  void Update() override;
  static void Reflect(engine::Reflector<ButtonExtension>& r);

 private:
  void UpdateInteractable();
  void ButtonPressed();
  static bool Contiene(const InsiemeBottoni& insieme, const engine::Button* button);

  engine::Ref<engine::Button> button;
  engine::Ref<engine::GameObject> activeChild, inactiveChild;
  bool flipActive = false;
  bool previousInteractable = true;
  double blockedUntil = 0;
};

}  // namespace Quorvane::Shared::View
