#pragma once
// How a game reports its end to the shell; NomeEnum gives a value's name ("RED_WIN").
#include "PeltoFramework/Base/NomeEnum.h"

namespace Quorvane::Vessaros::Models {

enum class GameFinishedState : int {
  RED_WIN = 0,
  BLUE_WIN = 1,
  TIE = 2,
  SINGLE_WIN = 3,        // the shell may then offer the next level
  SINGLE_LOSE = 4,
  SINGLE_GAME_OVER = 5,  // ended without a win or a loss
};

}  // namespace Quorvane::Vessaros::Models
