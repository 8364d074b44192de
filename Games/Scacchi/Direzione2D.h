#pragma once
// The eight directions of the chess board and the two axes of a distance between squares.
#include <cstdint>

#include "engine/math/VectorInt.h"

namespace Quorvane::Vessaros::Scacchi {

// Row y grows towards the top of the screen (blue's side).
enum class Direzione2D : int32_t {
  Nord = 0,       // (0, +1)
  NordEst = 1,    // (+1, +1)
  Est = 2,        // (+1, 0)
  SudEst = 3,     // (+1, -1)
  Sud = 4,        // (0, -1)
  SudOvest = 5,   // (-1, -1)
  Ovest = 6,      // (-1, 0)
  NordOvest = 7,  // (-1, +1)
};

enum class Asse : int32_t { X = 0, Y = 1 };

// The step of one square in that direction.
constexpr engine::Vector2Int Passo(Direzione2D d) {
  constexpr engine::Vector2Int passi[8] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
  return passi[static_cast<int>(d) & 7];
}

}  // namespace Quorvane::Vessaros::Scacchi
