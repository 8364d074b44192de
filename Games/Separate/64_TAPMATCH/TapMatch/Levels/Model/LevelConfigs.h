#pragma once
// The level catalogue in memory: chapters, the entries placed in them, and the linear level numbers
// that map a player's level to a level file.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelJson.h"
#include "PeltoFramework/Base/SharedEvent.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class Chapter {
 public:
  static constexpr int CHAPTERS_COUNT = 13;

  // One shared object per number.
  static Chapter* FindByNumber(int number);
  static int totalLevelsCount();

  const int number;
  int levelsCount() const;
  int totalStarsAmount() const { return 3 * levelsCount(); }
  // Linear number of the chapter's entry at position 1 in the loaded catalogue.
  int firstLevelNumber() const;

  explicit Chapter(int number) : number(number) {}
};

struct LevelConfig {
  int chapterNumber = 0;
  int position = 0;
  std::string path;

  bool isEmpty() const { return path.empty(); }
  std::string trackingId() const;
  std::string ToString() const;
};

class LevelConfigs {
 public:
  static inline const std::string LEVELS_JSON_FILENAME = "Levels.json";

  LevelConfigs() = default;
  // Built from the catalogue record; none: the warning "No Levels.json!" and an empty catalogue.
  explicit LevelConfigs(const std::optional<LevelsJson>& record);
  LevelConfigs(const LevelConfigs&) = delete;
  LevelConfigs& operator=(const LevelConfigs&) = delete;

  std::map<int, std::vector<std::unique_ptr<LevelConfig>>> levelConfigsByChapter;
  std::unordered_map<std::string, LevelConfig*> levelConfigsByPath;

  const std::vector<LevelConfig*>& linearLevelConfigs();
  // Throws std::out_of_range "Invalid level number: " + number outside the linear levels.
  const std::string& GetLevelPath(int levelNumber);
  // 0 (and a warning) for a path that is not a linear level.
  int GetLevelNumber(const std::string& path);
  LevelConfig* GetLevelConfig(const std::string& path) const;
  int GetChapterNumber(const std::string& path) const;
  std::string GetTrackingName(const std::string& path) const;
  LevelConfig* FindOrInitialize(int chapterNumber, int position);
  std::vector<std::unique_ptr<LevelConfig>>& GetLevelConfigsByChapter(const Chapter& chapter) {
    return FindAllByChapter(chapter.number);
  }
  std::vector<std::unique_ptr<LevelConfig>>& FindAllByChapter(int chapterNumber) {
    return levelConfigsByChapter[chapterNumber];
  }
  LevelConfig* FindByPath(const std::string& path) const { return GetLevelConfig(path); }

  // Authoring: each raises OnChanged with the paths whose place changed. The linear levels are
  // not rebuilt by them.
  Shared::SharedEvent<const std::string&> OnChanged;
  LevelConfig* FindOrInitializeFirstAvailable();
  void Remove(const std::string& path);
  void FixPositions(int chapterNumber);
  LevelConfig* ReplaceAtPosition(int chapterNumber, int position, const std::string& path);
  LevelConfig* InsertAtPosition(int chapterNumber, int position, const std::string& path);
  std::vector<LevelConfig*> GetAllSorted() const;
  LevelsJson ToJson() const;

 private:
  void BuildLinear();
  void Renumber(int chapterNumber);
  bool linearBuilt_ = false;
  std::vector<LevelConfig*> linear_;
  std::unordered_map<std::string, int> levelNumbersByPath_;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
