/*
 * Completes a set of three equal icons by sending board tiles to the tray. PerformComplete first
 * chooses the icon, from the tray or, if that is empty, from the accessible tiles, then ranks the
 * matching board tiles and stacks as many as are needed. Continue reaches the same step through a
 * routine that blocks input, waits, and finally lets the board go on.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"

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

namespace {
template <class T>
T* RandomItem(const std::vector<T*>& v) {
  return v.empty() ? nullptr : v[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(v.size())))];
}
}  // namespace

void CompletePowerController::PerformComplete() {
  LevelView* board = LevelView::instance;
  if (!board || !board->level) return;
  Level* level = board->level;
  int icon = 0;
  int needed = 3;
  // With an empty tray the icon comes from a random accessible tile and all three tiles must come
  // from the board.
  if (level->stack->isEmpty()) {
    std::vector<Tile*> candidates;
    for (Tile* t : level->allTiles)
      if (t->isAccessible()) candidates.push_back(t);
    Tile* pick = RandomItem(candidates);
    if (!pick) return;
    icon = pick->iconNumber;
  } else {
    // Counts the unsolved tray tiles per icon. Icons that share the largest count are drawn from
    // at random.
    std::vector<std::pair<int, int>> groups;  // icon, size, in tray order
    for (const Tile* t : level->stack->tiles()) {
      if (t->solved()) continue;
      auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& p) { return p.first == t->iconNumber; });
      if (g == groups.end())
        groups.emplace_back(t->iconNumber, 1);
      else
        ++g->second;
    }
    int largest = 0;
    for (const auto& g : groups) largest = std::max(largest, g.second);
    std::vector<int> best;
    for (const auto& g : groups)
      if (g.second == largest) best.push_back(g.first);
    icon = best[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(best.size())))];
    // For tray icons 5, 5, 7 the largest group is 2, so icon 5 is chosen and one more tile is
    // needed.
    needed = 3 - largest;
  }
  std::vector<std::pair<int, Tile*>> keyed;
  // Tiles in flight or without a layer are left out. The key puts accessible tiles first, then
  // higher layers: an accessible tile on layer 2 scores 102, a covered one on layer 5 scores 5.
  // This holds while layer indexes stay below 100.
  for (Tile* t : level->allTiles)
    if (t->iconNumber == icon && !t->stacking && t->layer())
      keyed.emplace_back((t->isAccessible() ? 100 : 0) + t->layer()->index, t);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Tile*> taken;
  // Takes fewer than needed when the board has no more matching tiles.
  for (size_t i = 0; i < keyed.size() && static_cast<int>(taken.size()) < needed; ++i) taken.push_back(keyed[i].second);
  // Reordered by column, so the tiles are stacked from left to right whatever their rank was.
  std::stable_sort(taken.begin(), taken.end(), [](const Tile* a, const Tile* b) { return a->x() < b->x(); });
  if (LevelStackController* c = LevelStackController::instance)
    for (Tile* t : taken) c->PerformStacked(t, true, FLY_DURATION);
}

void CompletePowerController::Continue() {
  if (LevelView* board = LevelView::instance) board->StartFinishableCoroutine(ContinueCo());
}

engine::Routine CompletePowerController::ContinueCo() {
  LevelView* board = LevelView::instance;
  if (!board) co_return;
  engine::Ref<LevelView> boardRef(board);
  board->BlockInput();
  co_await engine::WaitForSeconds{0.5f};
  // The board may have been destroyed during the half second, in which case nothing is added or
  // stacked.
  if (!boardRef.get()) co_return;
  Model::Power::FindByType(Model::PowerType::CompletePower)->Increase(1);
  PerformComplete();
  boardRef->Continue();
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::Controllers::CompletePowerController, engine::Component)
