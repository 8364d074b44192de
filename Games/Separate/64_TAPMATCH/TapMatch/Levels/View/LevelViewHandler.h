#pragma once
// How the board view reaches the game: the controller implements it and hands itself to the board
// when it loads a level.
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
}
namespace Quorvane::Vessaros::TapMatch::Game::View {
class PowerView;
}

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class LevelViewHandler {
 public:
  virtual ~LevelViewHandler() = default;
  virtual void HapticFeedback() = 0;
  virtual void OnLevelFinished(Model::Level& level) = 0;
  virtual void TilesSolved() = 0;
  virtual engine::Routine UsePowerCo(Game::View::PowerView* powerView) = 0;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
