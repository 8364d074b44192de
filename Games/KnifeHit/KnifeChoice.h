#pragma once
// The pre-placed knives of each round: `firstRound` for round 0, then an entry of `rounds` drawn
// anew for every later round. Each string is a row of decimal digits, each the index of a slot of
// the log whose knife is shown.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::KnifeHit {

struct KnifeChoice {
  std::string firstRound;
  std::vector<std::string> rounds;  // at least one

  std::vector<int> GetKnives(int round) const;
  // Empty when every pattern indexes one of `slots` slots; else what is wrong (relative field names).
  std::string Errore(size_t slots) const;

  static void Reflect(engine::Reflector<KnifeChoice>& r);
};

}  // namespace Quorvane::Vessaros::KnifeHit
