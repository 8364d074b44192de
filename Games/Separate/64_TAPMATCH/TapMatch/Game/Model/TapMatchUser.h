#pragma once
// The player's record in the tile-matching game: the level reached (kept as the game's GameUser
// level number) and whether a level was ever lost.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shared/Models/ModelBase.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
}

namespace Quorvane::Vessaros::TapMatch::Game::Model {

class TapMatchUser : public Shared::Models::ModelBase {
 public:
  static inline const std::string GAME_ID = "64_TAPMATCH";
  static inline const std::string HAS_EVER_LOST_PREF = "hasEverLost";

  // Created and loaded on first use.
  static TapMatchUser* instance();
  // Forgets the instance (a new engine context loads it again).
  static void ClearInstance();

  bool hasEverLost = false;

  int currentLevelNumberUncapped() const;
  void IncreaseLevelNumber();
  int currentLevelNumberCapped() const;
  int currentChapterNumber() const;
  bool IsLockedChapter(int chapterNumber) const { return currentChapterNumber() < chapterNumber; }

  // The catalogue level played for a stored level number.
  static int CapLevelNumber(int uncapped, int totalLevelsCount);

  std::string storageName() const override { return "TapMatch.TapMatchUser"; }
  void Save() override;
  void Load() override;

  TapMatchUser() = default;
};

class LevelProgress {
 public:
  int levelNumber = 0;
  int startedCount = 0;
  int playedCount = 0;
  int solvedCount = 0;
  int lostCount = 0;

  static LevelProgress* FindOrInitializeByLevelNumber(int number);
  static void LevelFinished(Levels::Model::Level& level);
  static bool hasLostBefore();
  static std::vector<LevelProgress*> FindAll();
  // Forgets every record.
  static void Clear();

 private:
  static std::map<int, std::unique_ptr<LevelProgress>>& records();
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::Model
