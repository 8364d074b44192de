/*
 * Runs a one-step overlay that ends in one of two outcomes, chosen by its buttons. Awake wires the
 * buttons, Activate fades step 1 in and then narrows the button lock to this overlay, and each
 * button starts a coroutine that fades the step out, reports the tutorial done and only then calls
 * the game. The component can be destroyed during a fade, so these coroutines hold a Ref to it and
 * stop when the Ref comes back empty.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/FirstTimeLoseTutorialView.h"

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
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerBackTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerCompleteTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerReshuffleTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/SolveTriplesTutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialStepView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/TutorialsView.h"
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

// The base Awake collects the numbered steps and switches them off. The lookups here go by
// transform path, so a renamed child is skipped silently and its button gets no listener.
void FirstTimeLoseTutorialView::Awake() {
  instance = this;
  TutorialView::Awake();
  if (engine::Transform* holder = transform().Find("Step1/SpeechBubbleHolder")) {
    if (engine::Transform* b = holder->Find("ButtonContinue"))
      Quorvane::Shared::Views::PopupView::AddPopupButtonListener(&b->gameObject(), [this] { ButtonContinuePressed(); });
    if (engine::Transform* b = holder->Find("CloseButton"))
      Quorvane::Shared::Views::PopupView::AddPopupButtonListener(&b->gameObject(), [this] { CloseButtonPressed(); });
  }
  // A missing hole is stored as null, which ActivateCo takes as nothing to move.
  engine::Transform* hole = transform().Find("Step1/HoleHolder/Hole");
  step1HoleChild = hole ? &hole->gameObject() : nullptr;
}

void FirstTimeLoseTutorialView::OnDestroy() {
  // Cleared only while it still points here, so destroying an older instance does not wipe out a
  // newer one that has taken the slot.
  if (instance == this) instance = nullptr;
}

void FirstTimeLoseTutorialView::Activate() { StartCoroutine(ActivateCo()); }

engine::Routine FirstTimeLoseTutorialView::ActivateCo() {
  engine::Ref<FirstTimeLoseTutorialView> self(this);
  // The buttons stay locked for the whole fade, so neither choice can be made while the step is
  // still appearing.
  Buttons::DisableButtons();
  // The hole is moved over the tray before the fade, so it is already in place when the step
  // becomes visible.
  if (step1HoleChild && Levels::View::LevelStackView::instance)
    step1HoleChild->transform().SetPosition(Levels::View::LevelStackView::instance->transform().position());
  co_await FadeInStepCo(1);
  if (!self.get()) co_return;
  // The general lock is lifted first, then replaced by a whitelist rooted at this transform.
  Buttons::RestoreButtons();
  Buttons::WhitelistButtons(&transform());
}

// Both exits share this: the fade-out also switches the step off and brings the shell UI back, and
// the buttons are released last.
engine::Routine FirstTimeLoseTutorialView::EndCo() {
  co_await FadeOutStepCo(1);
  Buttons::RestoreButtons();
}

engine::Routine FirstTimeLoseTutorialView::ContinueCo() {
  engine::Ref<FirstTimeLoseTutorialView> self(this);
  co_await EndCo();
  if (!self.get()) co_return;
  // The tutorial is handed back to its host before the game resumes, so the two do not overlap.
  Done();
  if (auto* c = Game::Controllers::CompletePowerController::instance) c->Continue();
}

engine::Routine FirstTimeLoseTutorialView::CloseCo() {
  engine::Ref<FirstTimeLoseTutorialView> self(this);
  co_await EndCo();
  if (!self.get()) co_return;
  Done();
  // The loss is reported only after the overlay is closed; with no controller the overlay just
  // goes away.
  if (TapMatchController* c = TapMatchController::instance)
    c->GameFinishedSingle(ControllerLivello::GameFinishedState::SINGLE_LOSE, false, 0, true);
}

void FirstTimeLoseTutorialView::ButtonContinuePressed() { StartCoroutine(ContinueCo()); }
void FirstTimeLoseTutorialView::CloseButtonPressed() { StartCoroutine(CloseCo()); }

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::FirstTimeLoseTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::TutorialView)
