/*
 * Leads the player through one press of a power button. Activate starts a wait for a tile in the
 * tray; then the board and the buttons are locked, step 1 fades in, and the power's button alone
 * is let through, with an interceptor in front of its usual click handlers. The press fades the
 * step out, unlocks the board and passes the click on while tutorialRunning is still set; after
 * that the flag is cleared and the tutorial reports itself done.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/PowerTutorialViewBase.h"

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

void PowerTutorialViewBase::Activate() {
  started = false;
  StartCoroutine(WaitForStackedTileCo());
}

engine::Routine PowerTutorialViewBase::WaitForStackedTileCo() {
  engine::Ref<PowerTutorialViewBase> self(this);
  // Polls once a frame, and goes straight on if the tray already holds a tile. The board and its
  // level are tested first because either may not be there yet.
  while (true) {
    LevelView* board = LevelView::instance;
    if (board && board->level && !board->level->stack->isEmpty()) break;
    co_await engine::NextFrame{};
    if (!self.get()) co_return;
  }
  // If Activate ran twice, two waits can be pending; the first to see a tile sets the flag and the
  // second stops here.
  if (started) {
    engine::LogError(gameObject().name + " already started!");
    co_return;
  }
  started = true;
  LevelView* board = LevelView::instance;
  engine::Ref<LevelView> boardRef(board);
  Game::View::PowerView* power = Game::View::PowerView::FindByShortType(shortType);
  // Tested before anything is locked, so this exit has no lock to undo.
  if (!power || !power->button) {
    engine::LogError(gameObject().name + ": the " + shortType + " power button is missing - tutorial ended");
    Done();
    co_return;
  }
  engine::Ref<Game::View::PowerView> powerRef(power);
  board->BlockInput();
  Buttons::DisableButtons();
  co_await engine::WaitForSeconds{0.2f};
  // The tutorial, the button or the board may be destroyed during the pause; the raw pointers are
  // used below only after their refs are confirmed.
  if (!self.get() || !powerRef.get() || !boardRef.get()) co_return;
  // The flag is set and the state refreshed before the next test, so that it judges the button as
  // it stands during the tutorial.
  power->tutorialRunning = true;
  power->UpdateState();
  if (!power->GetButtonIsInteractable()) {
    // Nothing to spend and no video: the button cannot be pressed, so the lesson cannot happen.
    engine::LogError(gameObject().name + ": the " + shortType + " power cannot be used now - tutorial ended");
    // Takes back the flag, the board lock and the button lock. Step 1 has not been shown yet, so
    // there is nothing to fade out.
    power->tutorialRunning = false;
    power->UpdateState();
    board->UnblockInput();
    Buttons::RestoreButtons();
    Done();
    co_return;
  }
  co_await FadeInStepCo(1);
  if (!self.get() || !powerRef.get()) co_return;
  // The button is opened and intercepted with no wait in between, so a click does not reach its
  // usual handlers first.
  Buttons::WhitelistButtons(&power->gameObject().transform());
  interceptor_ = std::make_shared<ButtonClickInterceptor>(power->button,
                                                          [this](ButtonClickInterceptor& i) { PowerPressed(i); });
}

void PowerTutorialViewBase::PowerPressed(ButtonClickInterceptor&) { StartCoroutine(PowerPressedCo()); }

engine::Routine PowerTutorialViewBase::PowerPressedCo() {
  engine::Ref<PowerTutorialViewBase> self(this);
  // The local copy keeps the interceptor alive through the fade, even if the member is replaced
  // meanwhile.
  std::shared_ptr<ButtonClickInterceptor> interceptor = interceptor_;
  Buttons::RestoreButtons();
  co_await FadeOutStepCo(1);
  if (!self.get()) co_return;
  if (LevelView* board = LevelView::instance) board->UnblockInput();
  // The click withheld until now is passed on here, before tutorialRunning is cleared below, so
  // the use still belongs to the tutorial.
  if (interceptor) interceptor->ResetAndInvoke();
  interceptor_.reset();
  // The power is looked up again, so no pointer from before the fade is relied on.
  if (Game::View::PowerView* power = Game::View::PowerView::FindByShortType(shortType)) {
    power->tutorialRunning = false;
    power->UpdateState();
  }
  Buttons::RestoreButtons();
  Done();
}

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::PowerTutorialViewBase,
                          Quorvane::Vessaros::TapMatch::Tutorials::EnterLevelTutorialView)
