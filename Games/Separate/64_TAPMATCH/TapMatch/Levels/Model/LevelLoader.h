#pragma once
// Reads the catalogue and the level files and builds levels from them.
//
// Files live among the resources under "64_TAPMATCH/Levels/". LoadLevel throws on any fault of a
// file (the messages name the rule broken); TryLoadLevel is the game's entry: it logs the fault
// with the file's path and returns none, so the caller can move on.
#include <memory>
#include <optional>
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelConfigs.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelInitializer.h"
#include "PeltoFramework/Base/SharedEvent.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class LevelLoader {
 public:
  static inline const std::string LEVELS_FOLDER = "64_TAPMATCH/Levels/";
  static inline const std::string RESOURCES_BASE_PATH = "Assets/Games/Separate/64_TAPMATCH/Resources";

  // Raised with every level built.
  static inline Shared::SharedEvent<Level&> OnLevelLoaded;

  // The catalogue, read on first use and kept.
  static LevelConfigs& levelConfigs();
  // Forgets the catalogue (a new engine context reads it again).
  static void ResetLevelConfigs();

  // None when the file does not exist.
  static std::optional<LevelJson> LoadLevelJson(const std::string& path);
  static LevelJson LoadLevelJsonString(const std::string& text);

  static std::unique_ptr<Level> LoadLevel(const std::string& path, std::unique_ptr<LevelInitializer> levelInitializer);
  static std::unique_ptr<Level> LoadLevel(int levelNumber, std::unique_ptr<LevelInitializer> levelInitializer);
  static std::unique_ptr<Level> LoadLevel(int chapterNumber, int position,
                                          std::unique_ptr<LevelInitializer> levelInitializer);
  // Builds a level from a record already read (the level file of `path`).
  static std::unique_ptr<Level> BuildLevel(const std::string& path, LevelJson levelJson,
                                           std::unique_ptr<LevelInitializer> levelInitializer);
  // LoadLevel, with any fault logged as an error naming the file; none then.
  static std::unique_ptr<Level> TryLoadLevel(const std::string& path,
                                             std::unique_ptr<LevelInitializer> levelInitializer);

  // A tile of the level from "<type>" or "<type>(<arguments>)"; the arguments are not used.
  static Tile* InstantiateTile(Level& level, const std::string& text);
  // Fills whole-tile row y of the layer from a row string.
  static void SetRow(Level& level, Layer& layer, int y, const std::string& rowString);

  static int GetLevelNumber(const std::string& path) { return levelConfigs().GetLevelNumber(path); }
  static std::string GetTrackingName(const std::string& path) { return levelConfigs().GetTrackingName(path); }
  static int GetChapterNumber(const std::string& path) { return levelConfigs().GetChapterNumber(path); }

 private:
  static std::unique_ptr<LevelConfigs>& configs();
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
