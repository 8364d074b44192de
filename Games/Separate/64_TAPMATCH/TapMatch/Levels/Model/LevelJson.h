#pragma once
// The records of the level files and of the catalogue, as read from their JSON text. Absent fields
// keep their zero value; fields the records do not know are ignored.
#include <string>
#include <vector>

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

struct LayerJson {
  std::vector<std::string> rows;  // top row first
};

struct LevelJson {
  int iconsCount = 0;           // 0: Level::ICON_NUMBERS_COUNT
  std::vector<LayerJson> layers;  // bottom layer first
  int initializeStackSize = 0;  // 0: 5
  std::string updatedAt;

  // Throws std::runtime_error when the text is no JSON object or a field has the wrong type.
  static LevelJson Parse(const std::string& text);
};

struct LevelsLevelJson {
  std::string chapter;  // "ChapterNN"
  int position = 0;
  std::string path;
};

struct LevelsJson {
  std::vector<LevelsLevelJson> levels;

  static LevelsJson Parse(const std::string& text);
  std::string ToText() const;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
