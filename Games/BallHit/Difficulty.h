#pragma once
// The computer's shot table for one difficulty setting: its rows in order, each a shot kind with
// the cumulative bound of the draws that pick it. A stronger computer draws higher, so the later
// rows are the better shots.
#include <vector>

#include "Games/BallHit/StateProbability.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::BallHit {

struct Difficulty {
  Difficolta difficultyCode = Difficolta::Easy;
  std::vector<StateProbability> states;

  // The first row whose bound is at least `value`, else the last row. The table must have a row.
  StateProbability::StateName GetState(float value) const;

  static void Reflect(engine::Reflector<Difficulty>& r) { ENGINE_FIELDS(r, difficultyCode, states); }
};

}  // namespace Quorvane::Vessaros::BallHit
