/*
 * Maps a draw to a shot kind: with bounds 0.3, 0.6 and 1, 0.5 picks the second row.
 */
#include "Games/BallHit/Difficulty.h"

namespace Quorvane::Vessaros::BallHit {

StateProbability::StateName Difficulty::GetState(float value) const {
  for (const StateProbability& s : states)
    if (s.probabilityRange >= value) return s.state;
  return states.back().state;
}

}  // namespace Quorvane::Vessaros::BallHit
