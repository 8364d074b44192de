/*
 * Guides the player through pressing icon-1 tiles until the level has three tiles fewer. The
 * coroutine behind OnPlayCo raises those tiles above the overlay, lets the base step fade in,
 * limits the board to them, and then repeats: pick a target, move the pointer there, wait for the
 * tile count to change. End closes the tutorial at once when it cannot go on, while the normal
 * finish fades the step out. The board and its level are checked again around the waits, because
 * either can change meanwhile.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Tutorials/SolveTriplesTutorialView.h"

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

engine::Routine SolveTriplesTutorialView::OnPlayCo() { return SolveTriplesCo(); }

// Closes without a fade. The shell UI has to be shown by hand here, because DeactivateAllSteps
// does not do it as FadeOutStepCo would.
void SolveTriplesTutorialView::End() {
  if (LevelView* board = LevelView::instance) board->whitelistedTiles.reset();
  DeactivateAllSteps();
  ShowShellUI(true);
  Buttons::RestoreButtons();
  Done();
}

engine::Routine SolveTriplesTutorialView::SolveTriplesCo() {
  engine::Ref<SolveTriplesTutorialView> self(this);
  LevelView* board = LevelView::instance;
  if (!board || !board->level) co_return;
  engine::Ref<LevelView> boardRef(board);
  Level* level = board->level;
  std::vector<Tile*> tiles;
  for (Tile* t : level->allTiles)
    if (t->iconNumber == 1) tiles.push_back(t);
  // Done before the fade-in so the tiles already stand out as the overlay appears. Adding an
  // offset keeps the order within a tile: with 100, pictures at 3 and 4 move to 103 and 104.
  for (Tile* t : tiles)
    if (auto* v = board->FindTileView(t))
      for (engine::SpriteRenderer* r : v->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true))
        r->sortingOrder += tutorialSortingOrder;

  // The qualified call is needed: a plain OnPlayCo() would come back to this override and recurse.
  co_await EnterLevelTutorialView::OnPlayCo();
  if (!self.get() || !boardRef.get()) co_return;
  // Comes before the count check, so the early exit below also leaves the board unblocked.
  board->UnblockInput();
  if (tiles.size() < 3) {
    engine::LogError(ToString() + ": level " + std::to_string(levelNumber) + " has " + std::to_string(tiles.size()) +
                     " icon-1 tiles, three are needed - tutorial skipped");
    End();
    co_return;
  }
  // The whitelist holds all the icon-1 tiles found at the start, not just the one pointed at, so
  // the player may press them in another order.
  board->whitelistedTiles = tiles;
  const size_t n = level->allTiles.size();
  // Progress is the drop in the total count: with n = 12 the loop runs at 12, 11 and 10 and stops
  // at 9. The check above guarantees n is at least 3, so the unsigned n - 3 cannot wrap.
  while (boardRef.get() && board->level == level && level->allTiles.size() > n - 3) {
    // The icon-1 board tile furthest right is the one to press next.
    Tile* target = nullptr;
    for (Tile* t : level->allTiles)
      if (t->iconNumber == 1 && (!target || t->x() > target->x())) target = t;
    // Asks whether some tile of the whitelist is accessible, not whether the target itself is.
    const bool pressable =
        std::any_of(level->accessibleTiles.begin(), level->accessibleTiles.end(),
                    [&](const Tile* t) { return std::find(tiles.begin(), tiles.end(), t) != tiles.end(); });
    if (!target || !pressable) {
      engine::LogError(ToString() + ": no icon-1 tile can be pressed - tutorial ended");
      End();
      co_return;
    }
    if (auto* v = board->FindTileView(target)) PointTo(1, v->transform().position());
    const size_t count = level->allTiles.size();
    // A change of the count, a new level or the loss of the board ends this wait; the outer loop
    // then decides whether to pick another target.
    while (boardRef.get() && board->level == level && level->allTiles.size() == count) {
      // The tiles may become unreachable while the player waits (nothing else moves them; kept
      // for safety against a board changed from elsewhere).
      co_await engine::NextFrame{};
    }
    if (!self.get()) co_return;
  }
  // With the board gone there is nothing left to unlock. If only the level changed, the cleanup
  // below still runs.
  if (!boardRef.get()) co_return;
  board->whitelistedTiles.reset();
  // Keeps tiles from being pressed while the step fades out.
  board->BlockInput();
  co_await FadeOutStepCo(1);
  if (!self.get() || !boardRef.get()) co_return;
  board->UnblockInput();
  Buttons::RestoreButtons();
  Done();
}

}  // namespace Quorvane::Vessaros::TapMatch::Tutorials

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Tutorials::SolveTriplesTutorialView,
                          Quorvane::Vessaros::TapMatch::Tutorials::EnterLevelTutorialView)
