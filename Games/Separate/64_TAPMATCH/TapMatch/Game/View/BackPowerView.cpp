/*
 * Ties the back power's button to the tray. A press takes the last entry out of the level's stack
 * and passes it to BackPowerController, which flies the tile home; false means that no tile was
 * sent.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/BackPowerView.h"

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

using Levels::View::LevelView;

bool BackPowerView::GetButtonIsInteractable() const {
  LevelView* board = LevelView::instance;
  // The base check has to come first: its true result guarantees a board and a running level,
  // which the rest dereferences unchecked.
  return PowerView::GetButtonIsInteractable() && board->level->stack && !board->level->stack->isEmpty();
}

bool BackPowerView::PerformAction() {
  LevelView* board = LevelView::instance;
  if (!board || !board->level || board->level->stack->isEmpty()) return false;
  // The entry also carries the tile's original layer index, which the controller needs to put it
  // back.
  std::optional<Levels::Model::LevelStack::Entry> entry = board->level->stack->RemoveLastEntry();
  if (!entry) return false;
  if (Controllers::BackPowerController* c = Controllers::BackPowerController::instance) {
    c->PerformBack(*entry);
    return true;
  }
  return false;
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::View::BackPowerView,
                          Quorvane::Vessaros::TapMatch::Game::View::PowerView)
