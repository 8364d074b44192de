#pragma once
// One square of the checkers board: its integer coordinate (x the column from the left, y the row
// from red's edge) and the piece standing on it, if any. Square (x, y) covers the world area from
// (x, y) to (x + 1, y + 1); pieces and highlight markers stand at its centre.
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

namespace Quorvane::Vessaros::Dama {

class PezzoDama;

class Casella {
 public:
  Casella() = default;
  explicit Casella(engine::Vector2Int coordinata) : coordinate(coordinata) {}

  engine::Vector2Int coordinate;
  engine::Ref<PezzoDama> pezzoSopra;  // none on an empty square

  bool IsLibera() const;    // no piece
  bool IsOccupata() const;  // a piece of either player
  bool IsRossa() const;  // a red piece stands here
  bool IsBlu() const;    // a blue piece stands here
  engine::Vector3 GetPosition() const { return {coordinate.x + 0.5f, coordinate.y + 0.5f, 0}; }
  void Svuota() { pezzoSopra.reset(); }
};

}  // namespace Quorvane::Vessaros::Dama
