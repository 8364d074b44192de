#pragma once
// One square of the chess board: its coordinates, the piece on it and the marks that the move
// lists leave for the move that follows (an en passant capture, a castling king's destination
// with the rook that goes along and where that rook lands). The controller owns all 64 squares
// for the whole game; pieces point at the square they stand on.
#include "engine/math/VectorInt.h"

namespace Quorvane::Vessaros::Scacchi {

class PezzoScacchi;

class Casella {
 public:
  Casella() = default;
  explicit Casella(engine::Vector2Int c) : coordinate(c) {}

  engine::Vector2Int coordinate;               // (x, y): column from the left, row from the bottom
  PezzoScacchi* pezzoSopra = nullptr;          // the piece standing here, or none
  bool enPassant = false;                      // a pawn landing here captures en passant
  bool arrocco = false;                        // a castling king's destination
  PezzoScacchi* torreArrocco = nullptr;        // the rook that moves with that castling
  Casella* casellaDoveLaTorreDeveAndareDopoArrocco = nullptr;  // and where it goes

  bool IsLibera() const { return pezzoSopra == nullptr; }
};

}  // namespace Quorvane::Vessaros::Scacchi
