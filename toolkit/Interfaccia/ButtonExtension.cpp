/*
 * Keeps a UI button's enabled state in step with a shared stack of permitted sets and filters its
 * clicks. The static calls only push or pop sets; each extension reads the top of the stack in its
 * own Update and switches its button there, so a change takes effect at that next update. Clicks
 * arrive through the listener added in Start and leave through OnPressed.
 */
#include "toolkit/Interfaccia/ButtonExtension.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"

namespace Quorvane::Shared::View {

namespace {
// The stack of button sets of the running program.
struct PilaBottoni {
  // Only the last set counts; those below wait until it is popped.
  std::vector<std::shared_ptr<const ButtonExtension::InsiemeBottoni>> whitelistedButtonsStack;
};
PilaBottoni& Pila() { return engine::Engine::Current().Service<PilaBottoni>(); }

constexpr double kIntervalloClick = 0.2;
}  // namespace

const std::shared_ptr<const ButtonExtension::InsiemeBottoni> ButtonExtension::EMPTY_BUTTONS_HASHSET =
    std::make_shared<const ButtonExtension::InsiemeBottoni>();

void ButtonExtension::DisableButtons() { Pila().whitelistedButtonsStack.push_back(EMPTY_BUTTONS_HASHSET); }

void ButtonExtension::WhitelistButtons(engine::Transform* node) {
  auto insieme = std::make_shared<InsiemeBottoni>();
  // The set is a snapshot, so buttons created under the node later are not in it. A null or dead
  // node still pushes an empty set, which keeps the matching RestoreButtons balanced.
  if (node && engine::IsAlive(node))
    for (engine::Button* b : node->gameObject().GetComponentsInChildren<engine::Button>(true)) insieme->insert(b->serial());
  Pila().whitelistedButtonsStack.push_back(std::move(insieme));
}

void ButtonExtension::WhitelistButton(engine::Button* button) {
  // Buttons nested below this one are permitted too.
  WhitelistButtons(button && engine::IsAlive(button) ? &button->transform() : nullptr);
}

void ButtonExtension::RestoreButtons() {
  auto& pila = Pila().whitelistedButtonsStack;
  if (pila.empty()) {
    engine::LogError("ResetButtons without Disable...");
    return;
  }
  pila.pop_back();
}

bool ButtonExtension::Contiene(const InsiemeBottoni& insieme, const engine::Button* b) {
  return b && insieme.count(b->serial()) > 0;
}

void ButtonExtension::Awake() {
  button = GetComponent<engine::Button>();
  if (!button) {
    SetEnabled(false);
    engine::LogError("ButtonExtension without Button in " + gameObject().name);
    return;
  }
  for (engine::Transform* figlio : transform().children()) {
    const std::string& nome = figlio->gameObject().name;
    // Only direct children are examined, and the first with each name wins.
    if (nome == "Active" && !activeChild) activeChild = &figlio->gameObject();
    else if (nome == "Inactive" && !inactiveChild) inactiveChild = &figlio->gameObject();
  }
}

void ButtonExtension::Start() {
  // The pair is switched only when both children exist; a lone one keeps its authored state.
  flipActive = activeChild && inactiveChild;
  engine::Button* b = button.get();
  if (!b) return;
  // Update reacts only to changes, so the pair needs this first call to match the starting state.
  UpdateInteractable();
  b->onClick.AddListener(this, [this] { ButtonPressed(); });
}

void ButtonExtension::Update() {
  engine::Button* b = button.get();
  if (!b) return;
  const auto& pila = Pila().whitelistedButtonsStack;
  const bool funziona = pila.empty() || Contiene(*pila.back(), b);
  // This changes enabled, not interactable, so a blocked button keeps its Active or Inactive look.
  if (b->enabled() != funziona) b->SetEnabled(funziona);
  if (b->interactable() != previousInteractable) UpdateInteractable();
}

void ButtonExtension::UpdateInteractable() {
  engine::Button* b = button.get();
  if (!b) return;
  previousInteractable = b->interactable();
  if (flipActive) Utils::GameObjectUtil::ActivateIfElse(previousInteractable, activeChild.get(), inactiveChild.get());
}

void ButtonExtension::ButtonPressed() {
  if (!enabled()) return;
  const double adesso = engine::Time::time();
  // After a reported click at 10.0 the block ends at 10.2. A click at 10.15 is dropped and moves
  // it to 10.35, so one at 10.3 is dropped too.
  if (adesso > blockedUntil) OnPressed.Invoke();
  // Every click moves the block, reported or not: a burst reports only its first click.
  if (!allowFastClicks && gameObject().activeInHierarchy()) blockedUntil = adesso + kIntervalloClick;
  if (AudioManager::IsCreato() && clickSound) AudioManager::Instance()->Play(clickSound, 1, 0, clickVolume, 0, false, true);
}

void ButtonExtension::Reflect(engine::Reflector<ButtonExtension>& r) {
  ENGINE_FIELDS(r, clickSound, clickVolume, allowFastClicks);
}

}  // namespace Quorvane::Shared::View

ENGINE_REGISTER_COMPONENT(Quorvane::Shared::View::ButtonExtension, engine::Component)
