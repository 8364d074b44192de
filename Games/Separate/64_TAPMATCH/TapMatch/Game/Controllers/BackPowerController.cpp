/*
 * Returns a tile from the tray to the board in two stages. PerformBack marks the tile as moving,
 * blocks input and starts the routine; the routine flies the picture to its place, waits for the
 * flight to end, and only then puts the tile back in the model and opens the input.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"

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

void BackPowerController::PerformBack(const LevelStack::Entry& entry) {
  LevelView* board = LevelView::instance;
  // Set before UpdateTilePositions, so that call already finds the tile marked as in transit.
  entry.tile->stacking = true;
  if (board) board->BlockInput();
  if (LevelStackController* c = LevelStackController::instance) c->UpdateTilePositions();
  if (board) board->StartFinishableCoroutine(PerformBackAnimateCo(entry));
}

// The entry is taken by value because the routine outlives the call that started it, and a
// reference could dangle after the wait.
engine::Routine BackPowerController::PerformBackAnimateCo(LevelStack::Entry entry) {
  LevelView* board = LevelView::instance;
  Tile* tile = entry.tile;
  engine::Ref<LevelView> boardRef(board);
  TileView* view = LevelStackView::instance ? LevelStackView::instance->GetTileView(tile) : nullptr;
  // Stays 0 when there is no picture or board to animate; the model is still restored after the
  // wait.
  float duration = 0;
  if (view && board && board->contentChild) {
    const engine::Vector3 target = board->CalculateTileViewPosition(tile->x(), tile->y(), entry.originalLayerIndex);
    view->transform().SetParent(&board->contentChild->transform(), true);
    const engine::Vector3 here = view->transform().localPosition();
    const float dx = target.x - here.x, dy = target.y - here.y;
    // Time grows with distance: offsets of 3 and 4 give 5 units times the factor, so near and far
    // tiles fly at the same average speed.
    duration = std::sqrt(dx * dx + dy * dy) * LevelStackController::DISTANCE_DURATION_FACTOR;
    Motion::MoveTween::Cancel(view->gameObject());
    Motion::MoveTween::MoveLocal(view->transform(), target, duration);
  }
  // Board and picture may be destroyed during the wait, so both are held as Refs and looked up
  // again afterwards.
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

}  // namespace Quorvane::Vessaros::TapMatch::Game::Controllers

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::Controllers::BackPowerController, engine::Component)
