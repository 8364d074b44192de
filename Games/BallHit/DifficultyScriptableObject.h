#pragma once
// The computer's shot tables, one per difficulty setting, authored once for the game.
#include <string>
#include <vector>

#include "Games/BallHit/Difficulty.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::BallHit {

class DifficultyScriptableObject : public engine::Component {
 public:
  std::vector<Difficulty> difficultyList;

  // The first table with that code, else the first table. The list must have a table.
  const Difficulty& GetDifficulty(Difficolta difficolta) const;
  // The first field that cannot be used (an empty list, a table without rows), or empty.
  std::string Errore() const;

  static void Reflect(engine::Reflector<DifficultyScriptableObject>& r);
};

}  // namespace Quorvane::Vessaros::BallHit
