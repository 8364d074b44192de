/*
 * Takes a tile off the board model and into the tray model in one go, then lets coroutines catch
 * the picture up over several frames. PerformStacked starts PerformStackedAnimateCo, which awaits
 * the flight in StackTileCo and, for a completed set, runs one SolveTileCo per solved tile in
 * parallel. Solved tiles keep their place in the stack until SolveTileCo removes them, so slot
 * indices can change while other tiles are flying. The tile's stacking flag keeps
 * UpdateTilePositions away from a tile that its own flight still steers.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"

#include <cmath>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Shared/MoveTween.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/CoroutineUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Controllers {

using Model::Level;
using Model::Tile;
using View::LevelStackView;
using View::LevelView;
using View::TileView;

void LevelStackController::Awake() { instance = this; }

// Another controller may have taken over the pointer in its Awake, so only the one still
// registered clears it.
void LevelStackController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

bool LevelStackController::PerformStacked(Tile* tile, bool triggeredByPower, float duration) {
  Level* level = tile ? tile->level : nullptr;
  if (!level || !tile->layer()) return false;
  // A refusal must leave the tile on the board: the tray's room is checked before the tile moves.
  if (!triggeredByPower && level->stack->isFull()) {
    engine::LogWarning("LevelStack is full - tile stays on the board: " + tile->ToString());
    return false;
  }
  // Kept for PutBack: after SetLayer(nullptr) the tile no longer knows which layer it came from.
  const int layerIndex = tile->layer()->index;
  tile->SetLayer(nullptr);
  tile->SetRemoved(true);
  level->RemoveFromAllTiles(tile);
  // Tiles that lay under this one may become accessible here, before the stack is touched.
  level->Validate();
  std::vector<Tile*> solved;
  try {
    solved = level->stack->AddTileAndSolve(tile, layerIndex, triggeredByPower);
  } catch (const std::exception& e) {
    // Reverses the changes above when the stack throws: the removed flag, the board list and the
    // layer.
    tile->PutBack(layerIndex);
    engine::LogError(std::string(e.what()) + " - put back " + tile->ToString());
    return false;
  }
  // Only the picture needs the board view; without one the model move stands and the result is
  // still true.
  if (LevelView* board = LevelView::instance)
    board->StartFinishableCoroutine(PerformStackedAnimateCo(tile, triggeredByPower, duration, std::move(solved)));
  return true;
}

engine::Routine LevelStackController::PerformStackedAnimateCo(Tile* tile, bool triggeredByPower, float duration,
                                                               std::vector<Tile*> solvedTiles) {
  // The controller can be destroyed while the routine is suspended, so the Ref is checked after
  // each wait before members are used.
  engine::Ref<LevelStackController> self(this);
  const bool hasSolved = !solvedTiles.empty();
  // The burst is for taps only; a triple completed by a power still gets the sound and the
  // vanishing below.
  co_await StackTileCo(tile, hasSolved && !triggeredByPower, duration);
  if (!hasSolved || !self.get()) co_return;
  if (solveTileAudioClip) AudioManagerExtensionMethod::Play(solveTileAudioClip, 1, 0, solveTileVolume);
  Quorvane::Shared::Views::ParallelCoroutine parallel;
  for (Tile* t : solvedTiles) parallel.Add(*this, SolveTileCo(t));
  co_await parallel.WaitForAll();
  if (!self.get()) co_return;
  if (LevelView* board = LevelView::instance)
    if (board->levelViewHandler) board->levelViewHandler->TilesSolved();
  // The solved tiles have left the stack by now, so the tiles behind them have lower indices and
  // move up.
  UpdateTilePositions();
}

engine::Routine LevelStackController::StackTileCo(Tile* tile, bool playTilesSolvedAnimation, float duration) {
  engine::Ref<LevelStackController> self(this);
  LevelView* board = LevelView::instance;
  LevelStackView* tray = LevelStackView::instance;
  Level* level = tile->level;
  tile->stacking = true;
  TileView* view = board ? board->FindTileView(tile) : nullptr;
  if (!view || !tray) {
    tile->stacking = false;
    co_return;
  }
  engine::Ref<TileView> viewRef(view);
  view->gameObject().SetActive(true);
  view->performUpdate = false;
  if (playTilesSolvedAnimation && tilesSolvedAnimationPrefab && board->contentChild) {
    engine::GameObject* burst =
        engine::Instantiate(*tilesSolvedAnimationPrefab, &board->contentChild->transform(), false);
    burst->SetActive(true);
    burst->transform().SetPosition(view->transform().position());
    engine::Destroy(burst, 2);
  }
  view->Play(View::TileStates::FLY);
  engine::Vector3 lp = view->transform().localPosition();
  lp.z -= 10;
  view->transform().SetLocalPosition(lp);
  view->transform().SetParent(&tray->itemHolderChild->transform(), true);
  // The model already holds the new tile, so its neighbours make room now; the flying tile is
  // skipped because stacking is set.
  UpdateTilePositions();

  // Flight time grows with distance: a slot 6 units across and 8 down is 10 away, which gives 10 *
  // 0.035 = 0.35.
  if (duration == 0) {
    const engine::Vector3 here = view->transform().position();
    const engine::Vector3 slot = tray->GetSlotPosition(std::max(0, level->stack->IndexOf(tile)));
    const float dx = slot.x - here.x, dy = slot.y - here.y;
    duration = std::sqrt(dx * dx + dy * dy) * DISTANCE_DURATION_FACTOR;
  }
  // Height is tweened once for the whole flight, apart from x, so that x can be re-aimed without
  // disturbing it.
  Motion::MoveTween::MoveY(view->transform(), tray->GetSlotPosition(0).y, duration);
  const double endTime = engine::Time::time() + duration;
  int lastIndex = -1;
  Motion::MoveTweenHandle xTween;
  while (engine::Time::time() <= endTime) {
    if (!viewRef.get() || !self.get()) {
      tile->stacking = false;
      co_return;
    }
    // If the index drops from 4 to 3 with 0.1 left, the old x tween is cancelled and a new one
    // covers the way in that 0.1, so both axes still end together.
    const int index = level->stack->IndexOf(tile);
    if (index >= 0 && index != lastIndex) {
      lastIndex = index;
      const float remaining = static_cast<float>(endTime - engine::Time::time());
      if (remaining > 0) {
        Motion::MoveTween::Cancel(xTween);
        xTween = Motion::MoveTween::MoveX(view->transform(), tray->GetSlotPosition(index).x, remaining);
      }
    }
    co_await engine::NextFrame{};
  }
  if (!viewRef.get() || !self.get()) {
    tile->stacking = false;
    co_return;
  }
  Motion::MoveTween::Cancel(view->gameObject());
  // Read afresh, since the index may have changed on the last frame; a negative one means the tile
  // is no longer in the stack and has no slot to snap to.
  const int index = level->stack->IndexOf(tile);
  if (index >= 0) {
    view->transform().SetPosition(tray->GetSlotPosition(index));
    view->movingToSlotPosition = tray->GetSlotPosition(index);
  }
  // Cleared before the update, so the landed tile takes part in it again; listeners are told last.
  tile->stacking = false;
  UpdateTilePositions();
  OnTileStacked.Invoke(tile);
}

// The model entry goes last, so the slot stays occupied while the tile vanishes. Without a tray or
// a view there is nothing to wait for and the entry is removed at once.
engine::Routine LevelStackController::SolveTileCo(Tile* tile) {
  LevelStackView* tray = LevelStackView::instance;
  TileView* view = tray ? tray->GetTileView(tile) : nullptr;
  Level* level = tile->level;
  if (view) {
    engine::Ref<TileView> ref(view);
    view->Play(View::TileStates::SOLVE);
    while (ref.get() && ref->animator && ref->animator->IsPlaying(View::TileStates::SOLVE)) co_await engine::NextFrame{};
    if (TileView* v = ref.get()) engine::Destroy(&v->gameObject());
  }
  if (level && level->stack) level->stack->Remove(tile);
}

// Stack index i is tray slot i, so calling this after a change to the stack closes gaps or makes
// room.
void LevelStackController::UpdateTilePositions() {
  LevelView* board = LevelView::instance;
  LevelStackView* tray = LevelStackView::instance;
  if (!board || !board->level || !tray) return;
  const std::vector<Tile*> tiles = board->level->stack->tiles();
  for (size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->stacking) continue;
    if (TileView* v = tray->GetTileView(tiles[i])) v->MoveToSlotPosition(tray->GetSlotPosition(static_cast<int>(i)));
  }
}

void LevelStackController::Reflect(engine::Reflector<LevelStackController>& r) {
  ENGINE_FIELDS(r, tilesSolvedAnimationPrefab, solveTileAudioClip, solveTileVolume);
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Controllers

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::Controllers::LevelStackController, engine::Component)
