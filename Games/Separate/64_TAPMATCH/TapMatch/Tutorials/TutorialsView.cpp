/*
 * Runs step tutorials one at a time. Awake gathers the tutorials below this object, EnsureStarted
 * registers them and switches them off, and from then on a tutorial is on only while it holds the
 * single slot currentTutorialView. RequestActivation fills that slot and Deactivate empties it.
 * TapToContinueCo lets a running tutorial wait for a tap: it shows the click cover, whose button
 * raises clickCoverCounter, and goes on when that number has changed.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"

#include <algorithm>
#include <regex>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/ButtonClickInterceptor.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/EnterLevelTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/FirstTimeLoseTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerBackTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerCompleteTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerReshuffleTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/SolveTriplesTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialStepView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "shared/Views/PopupView.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Interfaccia/ButtonExtension.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"

namespace Quorvane::Vessaros::TapMatch::Tutorials {

using Levels::Model::Level;
using Levels::Model::Tile;
using Levels::View::LevelView;
using Buttons = Quorvane::Shared::View::ButtonExtension;
using Quorvane::Shared::Utils::GameObjectUtil;

void TutorialsView::Awake() {
  instance = this;
  tutorialViews = gameObject().GetComponentsInChildren<TutorialView>(true);
  // A TutorialView on the host's own object must leave the list, because EnsureStarted switches
  // off the object of every entry and would take the host down with it.
  std::erase_if(tutorialViews, [this](TutorialView* t) { return &t->gameObject() == &gameObject(); });
  for (TutorialView* t : tutorialViews) t->gameObject().SetActive(true);
  if (engine::GameObject* cover = clickCoverChild.get()) {
    // The cover has to start hidden: TapToContinueCo takes a visible one as a wait already in
    // progress and throws.
    cover->SetActive(false);
    if (auto* b = cover->GetComponent<engine::Button>()) b->onClick.AddListener(this, [this] { ClickCoverPressed(); });
  }
}

void TutorialsView::EnsureStarted() {
  if (started_) return;
  // Set before the loop, so a Register that leads back here returns at once instead of registering
  // everything twice.
  started_ = true;
  for (TutorialView* t : tutorialViews) {
    t->Register();
    t->gameObject().SetActive(false);
  }
}

void TutorialsView::OnDestroy() {
  // A newer host may have replaced this one in Awake; its pointer must survive the end of the
  // older host.
  if (instance == this) instance = nullptr;
}

// A request made while another tutorial runs is dropped with a warning, not queued.
void TutorialsView::RequestActivation(TutorialView* tutorial) {
  if (currentTutorialView) {
    engine::LogWarning(currentTutorialView->ToString() + " already active - cannot activate " + tutorial->ToString());
    return;
  }
  // The slot is filled before Activate, so a tutorial that ends inside Activate is already the
  // current one and passes the check in Deactivate.
  currentTutorialView = tutorial;
  tutorial->gameObject().SetActive(true);
  tutorial->Activate();
}

void TutorialsView::Deactivate(TutorialView* tutorial) {
  if (tutorial != currentTutorialView) throw std::logic_error("Cannot deactivate - not active: " + tutorial->ToString());
  currentTutorialView->gameObject().SetActive(false);
  currentTutorialView = nullptr;
}

engine::Routine TutorialsView::TapToContinueCo() {
  // Comparing with a remembered count needs no flag to reset: if it is 3 here, the next press
  // makes it 4 and the loop ends. Without a cover the routine finishes at once, so the tutorial is
  // not left waiting for a tap that cannot come.
  const int counter = clickCoverCounter;
  engine::GameObject* cover = clickCoverChild.get();
  if (!cover) co_return;
  if (cover->activeSelf()) throw std::logic_error("Already active");
  Buttons::WhitelistButtons(&cover->transform());
  cover->SetActive(true);
  while (clickCoverCounter == counter) co_await engine::NextFrame{};
  cover->SetActive(false);
  Buttons::RestoreButtons();
}

void TutorialsView::Reflect(engine::Reflector<TutorialsView>& r) { ENGINE_FIELDS(r, clickCoverChild); }

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::TutorialsView,
                          engine::Component)
