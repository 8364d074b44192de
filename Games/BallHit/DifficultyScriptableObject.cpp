/*
 * Finds the shot table for a difficulty and checks that the tables are usable. Errore reports the
 * two conditions the lookups depend on: GetDifficulty needs a first table to fall back on, and
 * Difficulty::GetState needs a last row.
 */
#include "Games/BallHit/DifficultyScriptableObject.h"

namespace Quorvane::Vessaros::BallHit {

const Difficulty& DifficultyScriptableObject::GetDifficulty(Difficolta difficolta) const {
  for (const Difficulty& d : difficultyList)
    if (d.difficultyCode == difficolta) return d;
  // Returns a reference into the list; BotSense keeps its own copy.
  return difficultyList.front();
}

std::string DifficultyScriptableObject::Errore() const {
  if (difficultyList.empty()) return "difficultyList is empty";
  for (size_t i = 0; i < difficultyList.size(); ++i)
    if (difficultyList[i].states.empty())
      return "difficultyList[" + std::to_string(i) + "] (" + NomeDifficolta(difficultyList[i].difficultyCode) +
             ") has no states";
  return {};
}

void DifficultyScriptableObject::Reflect(engine::Reflector<DifficultyScriptableObject>& r) { ENGINE_FIELDS(r, difficultyList); }

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::DifficultyScriptableObject, engine::Component)
