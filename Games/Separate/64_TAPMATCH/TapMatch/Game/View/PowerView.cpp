/*
 * Drives a power's button: it binds a scene object to its Power by name, shows the matching
 * children and forwards presses to the board. Awake must succeed first, since it sets the power
 * and the child pointers the rest uses. UpdateState picks the display from the counts, while
 * Update refreshes ad readiness and interactability each frame. Live views are kept in a static
 * registry, from which OnDestroy removes them.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"

#include <algorithm>
#include <cctype>
#include <regex>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shared/Ads/AdsManager.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

using Levels::View::LevelView;

std::vector<PowerView*>& PowerView::registry() {
  static std::vector<PowerView*> r;
  return r;
}

PowerView* PowerView::FindByShortType(const std::string& shortType) {
  for (PowerView* v : registry())
    if (v->power && v->power->shortType == shortType) return v;
  return nullptr;
}

std::vector<PowerView*> PowerView::FindAll() { return registry(); }

void PowerView::Awake() {
  static const std::regex kName("^(.*)Power$");
  std::smatch m;
  const std::string name = gameObject().name;
  // The object's name selects the power: "CompletePower" yields "Complete", lowered to "complete",
  // the key for Power::FindByShortType. A name without the Power ending throws here, an unknown
  // prefix in that lookup.
  if (!std::regex_match(name, m, kName)) throw std::runtime_error("Wrong name: " + name);
  std::string shortType = m[1].str();
  std::transform(shortType.begin(), shortType.end(), shortType.begin(), [](unsigned char c) { return std::tolower(c); });
  power = Model::Power::FindByShortType(shortType);
  // An older view of the same power is dropped, so that FindByShortType finds the newest one.
  std::erase_if(registry(), [&](PowerView* v) { return v == this || (v->power && v->power->shortType == shortType); });
  registry().push_back(this);
  // Missing children give null pointers, which ActivateIf and the other users check for.
  auto child = [](engine::Transform* t, const char* path) -> engine::GameObject* {
    engine::Transform* c = t ? t->Find(path) : nullptr;
    return c ? &c->gameObject() : nullptr;
  };
  engine::Transform* pb = transform().Find("PowerButton");
  button = pb ? pb->gameObject().GetComponent<engine::Button>() : nullptr;
  animator = pb ? pb->gameObject().GetComponent<engine::Animator>() : nullptr;
  availableChild = child(pb, "Available");
  lockedChild = child(pb, "Locked");
  availableFreeChild = child(pb, "Available/Free");
  availableValueChild = child(pb, "Available/Value");
  availableValueText = availableValueChild ? availableValueChild->GetComponentInChildren<engine::Text>(true) : nullptr;
  availableAddChild = child(pb, "Available/Add");
  availableAddNoVideoChild = child(pb, "Available/AddNoVideo");
  if (button) button->onClick.AddListener(this, [this] { ButtonPressed(); });
}

void PowerView::Start() { UpdateState(); }

void PowerView::OnDestroy() { std::erase(registry(), this); }

bool PowerView::available() const {
  if (forceAvailable) return true;
  // Being unlocked is not enough: until its first use the power still shows as locked, unless its
  // tutorial is running.
  return power && !power->locked() && (power->usedCount > 0 || tutorialRunning);
}

bool PowerView::isTutorialLevel() const {
  LevelView* board = LevelView::instance;
  return board && board->level && power && board->level->number() == power->unlockLevelNumber();
}

namespace {
void ActivateIf(engine::GameObject* g, bool on) {
  // Called every frame through RealtimeUpdate, so SetActive is left out when the state already
  // matches.
  if (g && g->activeSelf() != on) g->SetActive(on);
}
}  // namespace

void PowerView::UpdateState() {
  const bool avail = available();
  ActivateIf(availableChild, avail);
  ActivateIf(lockedChild, !avail);
  if (!avail) return;
  // A free use shows neither a number nor the add sign. Otherwise an amount of 2 shows the value
  // 2, and an amount of 0 sets showAdd, from which RealtimeUpdate picks one of the add children.
  const bool free = !forceAvailable && isTutorialLevel() && (power->usedCount > 0 || tutorialRunning);
  showAdd = !free && power->amount() == 0;
  ActivateIf(availableValueChild, !free && power->amount() > 0);
  ActivateIf(availableFreeChild, free);
  RealtimeUpdate();
  if (!free && power->amount() > 0) ShowValue(power->amount());
}

void PowerView::Update() {
  // Read before RealtimeUpdate, because both the add children and GetButtonIsInteractable depend
  // on it.
  rewardedAdReady = Quorvane::Shared::Ads::AdsManager::instance().IsRewardedAdReady(
      ControllerLivello::REWARDED_AD_PLACEMENT_STRING);
  RealtimeUpdate();
}

void PowerView::RealtimeUpdate() {
  const bool interactable = GetButtonIsInteractable();
  if (button && button->interactable() != interactable) button->SetInteractable(interactable);
  ActivateIf(availableAddChild, showAdd && rewardedAdReady && interactable);
  ActivateIf(availableAddNoVideoChild, showAdd && !rewardedAdReady);
}

void PowerView::ShowValue(int value) {
  if (availableValueText) availableValueText->text = std::to_string(value);
}

bool PowerView::GetButtonIsInteractable() const {
  LevelView* board = LevelView::instance;
  if (!board || !board->level || board->level->state != Levels::Model::Level::State::Running || !power) return false;
  // With nothing left, the button can be pressed only while a rewarded ad is ready.
  return power->amount() > 0 || rewardedAdReady;
}

void PowerView::ButtonPressed() {
  LevelView* board = LevelView::instance;
  // Keeps presses out while a back or reshuffle animation holds the input blocked.
  if (!board || board->inputBlocked()) return;
  if (available())
    board->UsePower(this);
  else if (animator)
    animator->Play(TOOLTIP_STATE, animator->GetLayerIndex("Base Layer"), 0);
}

engine::Routine PowerView::PlayIncreaseAnimationCo() {
  if (!animator) co_return;
  engine::Ref<engine::Animator> ref(animator);
  const int strato = animator->GetLayerIndex("Base Layer");
  animator->Play(INCREASE_STATE, strato, 0);
  // One frame passes before the state is read, or the check could still see the previous state and
  // end the wait at once.
  co_await engine::NextFrame{};
  while (engine::Animator* a = ref.get()) {
    const engine::AnimatorStateInfo stato = a->GetCurrentAnimatorStateInfo(strato);
    // The wait ends after one full pass (normalizedTime 1), when another state takes over, or,
    // through ref, when the animator is gone.
    if (!stato.IsName(INCREASE_STATE) || stato.normalizedTime >= 1) break;
    co_await engine::NextFrame{};
  }
}

void PowerView::Reflect(engine::Reflector<PowerView>& r) {
  ENGINE_FIELDS(r, forceAvailable);
  // The method is registered under a string, which does not follow a rename by itself.
  r.Method("ButtonPressed", &PowerView::ButtonPressed);
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::View::PowerView, engine::Component)
