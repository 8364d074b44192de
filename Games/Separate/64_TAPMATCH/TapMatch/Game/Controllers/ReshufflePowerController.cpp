/*
 * Deals the board's icons again in the model and then rebuilds the tile views to match.
 * PerformReshuffle runs Deal to its end first, and only a successful deal blocks input and starts
 * ReshuffleCo, which opens input again when the views are back. Deal works on the live level, so
 * it keeps a copy of the icons to fall back on.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/BoardSolver.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelInitializer.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Shared/MoveTween.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::TapMatch::Game::Controllers {

using Levels::Controllers::LevelStackController;
using Levels::Model::Level;
using Levels::Model::LevelStack;
using Levels::Model::Tile;
using Levels::View::LevelStackView;
using Levels::View::LevelView;
using Levels::View::TileView;

bool ReshufflePowerController::Deal() {
  LevelView* board = LevelView::instance;
  if (!board || !board->level || !board->level->levelInitializer) return false;
  Level* level = board->level;
  // The icon numbers are saved before the first attempt, because Reshuffle changes the tiles in
  // place.
  std::vector<std::pair<Tile*, int>> before;
  for (Tile* t : level->allTiles) before.emplace_back(t, t->iconNumber);
  auto restore = [&] {
    for (auto& [t, icon] : before) {
      t->iconNumber = icon;
      // Blocked icon numbers are derived data, so they are computed again along with the restored
      // icons.
      t->ComputeBlockedIconNumbers();
    }
  };
  for (int attempt = 0; attempt < std::max(1, maxDeals); ++attempt) {
    try {
      level->levelInitializer->Reshuffle();
    } catch (const std::exception& e) {
      engine::LogWarning(std::string("reshuffle deal dropped: ") + e.what());
      // A throw can leave only part of the tiles dealt, so the next attempt starts from the saved
      // icons.
      restore();
      continue;
    }
    // The solver has to prove the deal: any result but Clearable counts as a failed attempt, and
    // with the defaults the eighth failure ends the search.
    if (Levels::Model::BoardSolver::Check(*level, solverBudget) == Levels::Model::BoardSolver::Result::Clearable)
      return true;
  }
  restore();
  engine::LogWarning("reshuffle: no clearable deal found, the board stays as it was");
  return false;
}

bool ReshufflePowerController::PerformReshuffle() {
  LevelView* board = LevelView::instance;
  if (!board || !board->level) return false;
  // Must come before BlockInput: on failure no routine is started that would open the input again.
  if (!Deal()) return false;
  board->BlockInput();
  board->StartFinishableCoroutine(ReshuffleCo());
  return true;
}

engine::Routine ReshufflePowerController::ReshuffleCo() {
  LevelView* board = LevelView::instance;
  if (!board) co_return;
  engine::Ref<LevelView> boardRef(board);
  // The icons are already dealt (PerformReshuffle): the views are made anew for them.
  board->DeleteAllTileViews();
  co_await board->AddTileViewsCo(true);
  if (LevelView* b = boardRef.get()) b->UnblockInput();
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::Controllers::ReshufflePowerController, engine::Component)
