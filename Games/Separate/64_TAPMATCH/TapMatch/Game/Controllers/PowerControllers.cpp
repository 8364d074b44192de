/*
 * Carries out the back, complete and reshuffle powers on the board found through
 * LevelView::instance. Back flies one removed tray tile to its old layer; complete chooses
 * matching board tiles and passes them to LevelStackController; reshuffle settles new icons in the
 * model before any view is rebuilt. Routines hold the board through an engine::Ref and look it up
 * again after a wait, since it may be gone by then. Back and reshuffle block board input at the
 * start and open it again as the last step of their routine.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/PowerControllers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/Power.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/BoardSolver.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelInitializer.h"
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
  // The index must stay below the size, so this relies on Range leaving out its upper bound. An
  // empty list gives null, which PerformComplete takes as nothing to do.
  return v.empty() ? nullptr : v[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(v.size())))];
}
}  // namespace

// ---- back ----

void BackPowerController::PerformBack(const LevelStack::Entry& entry) {
  LevelView* board = LevelView::instance;
  // Flagged first, so that PerformComplete does not collect the tile while it is on its way;
  // PerformBackAnimateCo clears the flag after PutBack.
  entry.tile->stacking = true;
  if (board) board->BlockInput();
  if (LevelStackController* c = LevelStackController::instance) c->UpdateTilePositions();
  if (board) board->StartFinishableCoroutine(PerformBackAnimateCo(entry));
}

// The entry is taken by value because the routine outlives the caller's local entry; a reference
// would dangle after the wait. Without a tile view or board content the flight is skipped and
// duration stays 0, yet the tile is still put back.
engine::Routine BackPowerController::PerformBackAnimateCo(LevelStack::Entry entry) {
  LevelView* board = LevelView::instance;
  Tile* tile = entry.tile;
  engine::Ref<LevelView> boardRef(board);
  TileView* view = LevelStackView::instance ? LevelStackView::instance->GetTileView(tile) : nullptr;
  float duration = 0;
  if (view && board && board->contentChild) {
    const engine::Vector3 target = board->CalculateTileViewPosition(tile->x(), tile->y(), entry.originalLayerIndex);
    view->transform().SetParent(&board->contentChild->transform(), true);
    // Read after the reparenting, so that here and target are both local to the board's content.
    // The duration follows the flat distance and ignores z: dx 3 and dy 4 give 5 times
    // DISTANCE_DURATION_FACTOR.
    const engine::Vector3 here = view->transform().localPosition();
    const float dx = target.x - here.x, dy = target.y - here.y;
    duration = std::sqrt(dx * dx + dy * dy) * LevelStackController::DISTANCE_DURATION_FACTOR;
    // An earlier tween on the object is dropped first, or two moves would compete for the same
    // position.
    Motion::MoveTween::Cancel(view->gameObject());
    Motion::MoveTween::MoveLocal(view->transform(), target, duration);
  }
  engine::Ref<TileView> viewRef(view);
  co_await engine::WaitForSeconds{duration};
  // Back on the board before the input opens again, whatever happened to the picture.
  tile->PutBack(entry.originalLayerIndex);
  tile->stacking = false;
  if (TileView* v = viewRef.get()) {
    v->performUpdate = true;
    v->UpdatePosition();
    tile->TriggerUpdated();
  }
  if (LevelView* b = boardRef.get()) b->UnblockInput();
}

// ---- complete ----

void CompletePowerController::PerformComplete() {
  LevelView* board = LevelView::instance;
  if (!board || !board->level) return;
  Level* level = board->level;
  int icon = 0;
  int needed = 3;
  if (level->stack->isEmpty()) {
    std::vector<Tile*> candidates;
    for (Tile* t : level->allTiles)
      if (t->isAccessible()) candidates.push_back(t);
    Tile* pick = RandomItem(candidates);
    if (!pick) return;
    icon = pick->iconNumber;
  } else {
    // Unsolved tray tiles are counted per icon. Icons 4, 7, 4 give the groups (4, 2) and (7, 1):
    // largest is 2, best holds only 4 and one tile is needed. Icons 4, 7 tie at 1, so one of them
    // is drawn at random and two tiles are needed.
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
    needed = 3 - largest;
  }
  // Only tiles that have a layer and are not flagged as stacking can be pulled. Accessible ones
  // get 100 on top of their layer index, so an accessible tile on layer 2 (102) goes before a
  // covered one on layer 5 (5). This ranking holds while layer indices stay below 100.
  std::vector<std::pair<int, Tile*>> keyed;
  for (Tile* t : level->allTiles)
    if (t->iconNumber == icon && !t->stacking && t->layer())
      keyed.emplace_back((t->isAccessible() ? 100 : 0) + t->layer()->index, t);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Tile*> taken;
  // When the board holds fewer matching tiles than needed, all of them are taken.
  for (size_t i = 0; i < keyed.size() && static_cast<int>(taken.size()) < needed; ++i) taken.push_back(keyed[i].second);
  // The choice is already made here; sorting by x only sets the order in which the tiles are
  // handed over, left to right.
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
  // Checked before the count is raised: if the board went away during the half second, no power is
  // granted and no tile moves.
  if (!boardRef.get()) co_return;
  Model::Power::FindByType(Model::PowerType::CompletePower)->Increase(1);
  PerformComplete();
  boardRef->Continue();
}

// ---- reshuffle ----

bool ReshufflePowerController::Deal() {
  LevelView* board = LevelView::instance;
  if (!board || !board->level || !board->level->levelInitializer) return false;
  Level* level = board->level;
  std::vector<std::pair<Tile*, int>> before;
  for (Tile* t : level->allTiles) before.emplace_back(t, t->iconNumber);
  auto restore = [&] {
    for (auto& [t, icon] : before) {
      t->iconNumber = icon;
      t->ComputeBlockedIconNumbers();
    }
  };
  // A maxDeals of 0 or less still gives one attempt. A deal that is not Clearable is simply dealt
  // over by the next attempt; the saved icons come back after a throw, which may leave a deal half
  // done, or when the attempts run out.
  for (int attempt = 0; attempt < std::max(1, maxDeals); ++attempt) {
    try {
      level->levelInitializer->Reshuffle();
    } catch (const std::exception& e) {
      engine::LogWarning(std::string("reshuffle deal dropped: ") + e.what());
      restore();
      continue;
    }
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
  // The deal is settled before input is blocked or a view is touched, so a false return leaves
  // nothing to undo.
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
  // Input stays blocked until the awaited build of the views has ended.
  co_await board->AddTileViewsCo(true);
  if (LevelView* b = boardRef.get()) b->UnblockInput();
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::Controllers::BackPowerController, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::Controllers::CompletePowerController, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::Controllers::ReshufflePowerController, engine::Component)
