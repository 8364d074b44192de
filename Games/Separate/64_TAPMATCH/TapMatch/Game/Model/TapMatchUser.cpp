/*
 * Holds the player's single record and the per-level progress counts. The level number itself
 * lives in GameUser; this code reads it uncapped and maps it onto the catalogue for the replay
 * after the last level. Progress records sit in a static map, are created on first lookup and stay
 * in memory until Clear.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"

#include <algorithm>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelConfigs.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "shared/Models/GameUser.h"

namespace Quorvane::Vessaros::TapMatch::Game::Model {

using Levels::Model::Chapter;
using Levels::Model::LevelLoader;

namespace {
std::unique_ptr<TapMatchUser>& slot() {
  static std::unique_ptr<TapMatchUser> user;
  return user;
}
}  // namespace

TapMatchUser* TapMatchUser::instance() {
  auto& u = slot();
  if (!u) {
    u = std::make_unique<TapMatchUser>();
    u->Load();
  }
  return u.get();
}

// Pointers obtained from instance() earlier become invalid here.
void TapMatchUser::ClearInstance() { slot().reset(); }

void TapMatchUser::Load() {
  ModelBase::Load();
  hasEverLost = GetPrefBool(HAS_EVER_LOST_PREF, false);
}

void TapMatchUser::Save() {
  SetPrefBool(HAS_EVER_LOST_PREF, hasEverLost);
  ModelBase::Save();
}

int TapMatchUser::currentLevelNumberUncapped() const {
  return Vessaros::Model::GameUser::FindOrInitialize(GAME_ID)->levelNumber;
}

void TapMatchUser::IncreaseLevelNumber() { Vessaros::Model::GameUser::FindOrInitialize(GAME_ID)->IncreaseLevelNumber(); }

int TapMatchUser::CapLevelNumber(int uncapped, int total) {
  // Zero and negative numbers count as level 1. With 520 levels, 520 stays as it is, 521 gives 1 +
  // 50 = 51, 990 gives 470 + 50 = 520, 991 gives 521 and wraps to 521 - 470 = 51, and 1040 has
  // residue 0 and gives 50.
  const int n = std::max(uncapped, 1);
  if (n <= total) return n;
  const int capped = n % total + 50;
  // Past the catalogue the replay cycle runs over levels 51 to 520 and level 50; the residues
  // that would point past the last level replay levels 51 onwards instead.
  return capped <= total ? capped : capped - (total - 50);
}

int TapMatchUser::currentLevelNumberCapped() const {
  return CapLevelNumber(currentLevelNumberUncapped(), Chapter::totalLevelsCount());
}

int TapMatchUser::currentChapterNumber() const {
  const int capped = currentLevelNumberCapped();
  if (capped < 1) return 1;
  auto& configs = LevelLoader::levelConfigs();
  return configs.GetChapterNumber(configs.GetLevelPath(capped));
}

// ---- LevelProgress ----

std::map<int, std::unique_ptr<LevelProgress>>& LevelProgress::records() {
  static std::map<int, std::unique_ptr<LevelProgress>> r;
  return r;
}

LevelProgress* LevelProgress::FindOrInitializeByLevelNumber(int number) {
  // The index operator inserts an empty slot for a new number, and the reference lets the code
  // below fill it in place. Returned pointers stay valid until Clear, also when more levels are
  // added.
  auto& r = records()[number];
  if (!r) {
    r = std::make_unique<LevelProgress>();
    r->levelNumber = number;
  }
  return r.get();
}

void LevelProgress::LevelFinished(Levels::Model::Level& level) {
  LevelProgress* p = level.levelProgress();
  ++p->playedCount;
  // Any finish reason other than Success counts as lost, so each call adds one to playedCount and
  // one to either solvedCount or lostCount.
  if (level.finishReason == Levels::Model::Level::FinishReason::Success)
    ++p->solvedCount;
  else
    ++p->lostCount;
}

bool LevelProgress::hasLostBefore() {
  bool lost = false;
  for (int n = TapMatchUser::instance()->currentLevelNumberCapped(); n >= 1; --n)
    lost = FindOrInitializeByLevelNumber(n)->lostCount > 0 || lost;
  return lost;
}

std::vector<LevelProgress*> LevelProgress::FindAll() {
  std::vector<LevelProgress*> r;
  for (int n = 1; n <= TapMatchUser::instance()->currentLevelNumberCapped(); ++n) r.push_back(FindOrInitializeByLevelNumber(n));
  return r;
}

void LevelProgress::Clear() { records().clear(); }

}  // namespace Quorvane::Vessaros::TapMatch::Game::Model
