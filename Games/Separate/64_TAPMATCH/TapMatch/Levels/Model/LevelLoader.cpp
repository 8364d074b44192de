/*
 * Finds level files through a catalogue that is read once, and turns their rows of text into
 * levels full of tiles. The LoadLevel overloads reduce a level number or a chapter and position to
 * a path, read the record and hand it to BuildLevel. That fills the layers row by row, lets the
 * initializer deal icons if there is one, validates, and announces the level. Faults travel as
 * exceptions up to TryLoadLevel, which logs them and returns null.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"

#include <cctype>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/TileFactory.h"
#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Libreria/FileUtil.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)); }
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)); }

// Splits at runs of white space; leading or trailing space, and an empty text, give empty tokens.
std::vector<std::string> SplitAtWhitespace(const std::string& s) {
  std::vector<std::string> r;
  std::string cur;
  for (size_t i = 0; i < s.size();) {
    if (IsSpace(s[i])) {
      r.push_back(cur);
      cur.clear();
      while (i < s.size() && IsSpace(s[i])) ++i;
    } else {
      cur += s[i++];
    }
  }
  // Pushed even when empty: a row with trailing space ends in an empty token, which SetRow then
  // rejects as a wrong tile format.
  r.push_back(cur);
  return r;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsSpace(s[b])) ++b;
  while (e > b && IsSpace(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// One cell of a row: the offsets add to the tile's grid position, and an empty icon means that the
// file leaves the icon open.
struct TileToken {
  int offsetX = 0, offsetY = 0;
  char type = '_';
  std::string icon;
};

// Two optional offset digits, one type character, then the icon number.
std::optional<TileToken> ParseToken(const std::string& token) {
  TileToken t;
  size_t typeAt = 0;
  // Three characters are needed so that a type remains after the offsets. "12t5" gives offsets 1
  // and 2, type t and icon 5, while "t12" has no offsets and icon 12.
  if (token.size() >= 3 && IsDigit(token[0]) && IsDigit(token[1]) && IsWordChar(token[2])) {
    t.offsetX = token[0] - '0';
    t.offsetY = token[1] - '0';
    typeAt = 2;
  }
  if (token.size() <= typeAt || !IsWordChar(token[typeAt])) return std::nullopt;
  t.type = token[typeAt];
  t.icon = token.substr(typeAt + 1);
  return t;
}

int ParseIconNumber(const std::string& icon, const std::string& token) {
  // Six digits at most keep the value at or below 999999, so std::stoi cannot overflow.
  if (icon.empty() || icon.size() > 6) throw std::invalid_argument("Wrong icon number: " + token);
  for (char c : icon)
    if (!IsDigit(c)) throw std::invalid_argument("Wrong icon number: " + token);
  return std::stoi(icon);
}

}  // namespace

// Returns the owning pointer itself by reference, so that levelConfigs can fill it and
// ResetLevelConfigs can empty it.
std::unique_ptr<LevelConfigs>& LevelLoader::configs() {
  static std::unique_ptr<LevelConfigs> c;
  return c;
}

LevelConfigs& LevelLoader::levelConfigs() {
  auto& c = configs();
  if (!c) {
    // Stays empty when the file is missing or cannot be parsed. The catalogue is then built
    // without a record and kept as well, so the file is not tried again until ResetLevelConfigs.
    std::optional<LevelsJson> record;
    if (auto text = Shared::Utils::FileUtil::LoadTextFile(RESOURCES_BASE_PATH,
                                                          LEVELS_FOLDER + LevelConfigs::LEVELS_JSON_FILENAME)) {
      try {
        record = LevelsJson::Parse(*text);
      } catch (const std::exception& e) {
        Shared::Log::Error(LevelConfigs::LEVELS_JSON_FILENAME + ": " + e.what());
      }
    }
    c = std::make_unique<LevelConfigs>(record);
  }
  return *c;
}

// Destroys the catalogue, so references obtained earlier from levelConfigs must not be used
// afterwards.
void LevelLoader::ResetLevelConfigs() { configs().reset(); }

std::optional<LevelJson> LevelLoader::LoadLevelJson(const std::string& path) {
  auto text = Shared::Utils::FileUtil::LoadTextFile(RESOURCES_BASE_PATH, LEVELS_FOLDER + path);
  if (!text) return std::nullopt;
  return LoadLevelJsonString(*text);
}

LevelJson LevelLoader::LoadLevelJsonString(const std::string& text) { return LevelJson::Parse(text); }

std::unique_ptr<Level> LevelLoader::LoadLevel(const std::string& path,
                                              std::unique_ptr<LevelInitializer> levelInitializer) {
  std::optional<LevelJson> json = LoadLevelJson(path);
  if (!json) throw std::runtime_error("No level file: " + LEVELS_FOLDER + path);
  return BuildLevel(path, std::move(*json), std::move(levelInitializer));
}

std::unique_ptr<Level> LevelLoader::LoadLevel(int levelNumber, std::unique_ptr<LevelInitializer> levelInitializer) {
  return LoadLevel(levelConfigs().GetLevelPath(levelNumber), std::move(levelInitializer));
}

std::unique_ptr<Level> LevelLoader::LoadLevel(int chapterNumber, int position,
                                              std::unique_ptr<LevelInitializer> levelInitializer) {
  return LoadLevel(levelConfigs().FindOrInitialize(chapterNumber, position)->path, std::move(levelInitializer));
}

// The order matters: defaults go into the record before it moves into the level, the tiles must
// exist before icons are dealt around them, and Validate sees the finished deal.
std::unique_ptr<Level> LevelLoader::BuildLevel(const std::string& path, LevelJson levelJson,
                                               std::unique_ptr<LevelInitializer> levelInitializer) {
  auto level = std::make_unique<Level>();
  level->path = path;
  level->state = Level::State::Initializing;
  if (levelJson.iconsCount == 0) levelJson.iconsCount = Level::ICON_NUMBERS_COUNT;
  if (levelJson.initializeStackSize == 0) levelJson.initializeStackSize = 5;
  level->levelJson = std::move(levelJson);
  // Reads the level's own copy, since the parameter has been moved from.
  for (const LayerJson& layerJson : level->levelJson.layers) {
    Layer* layer = level->GetFirstEmptyLayer();
    // Rows are listed from the top while y counts from the bottom, so row 0 lands at y = HEIGHT -
    // 1 and row 1 one below it.
    for (size_t j = 0; j < layerJson.rows.size(); ++j)
      SetRow(*level, *layer, Level::HEIGHT - 1 - static_cast<int>(j), layerJson.rows[j]);
  }
  // Without an initializer the tiles keep the icons of the file, with 0 where the file gives none.
  if (levelInitializer) {
    level->levelInitializer = std::move(levelInitializer);
    level->Initialize();
  }
  level->Validate();
  // Comes last, so listeners receive a level that has been dealt and validated.
  OnLevelLoaded.Invoke(*level);
  return level;
}

// The initializer is used up even when loading fails, so a caller that moves on to another level
// needs a new one.
std::unique_ptr<Level> LevelLoader::TryLoadLevel(const std::string& path,
                                                 std::unique_ptr<LevelInitializer> levelInitializer) {
  try {
    return LoadLevel(path, std::move(levelInitializer));
  } catch (const std::exception& e) {
    Shared::Log::Error("Cannot load level " + LEVELS_FOLDER + path + ": " + e.what());
    return nullptr;
  }
}

// Makes a tile owned by the level but does not place it: position, layer and the list of all tiles
// are left to the caller. "t(1,2)" splits into the word "t" and the rest "(1,2)", whereas "t(" or
// "t x" throws.
Tile* LevelLoader::InstantiateTile(Level& level, const std::string& text) {
  // A word, then optionally "(" arguments ")" closing the text.
  size_t word = 0;
  while (word < text.size() && IsWordChar(text[word])) ++word;
  const std::string rest = text.substr(word);
  const bool arguments = rest.size() >= 2 && rest.front() == '(' && rest.back() == ')' &&
                         rest.find_first_of("\r\n") == std::string::npos;
  if (word == 0 || (!rest.empty() && !arguments)) throw std::invalid_argument("Cannot parse tile: " + text);
  Tile* tile = level.Adopt(TileFactory::NewInstanceByShortType(text.substr(0, word)));
  tile->level = &level;
  return tile;
}

// The token's index is its column, so an empty cell must be written as "_" to keep later tiles in
// place. In "t _ t3" the second tile stands in column 2 with icon 3, and the first has icon 0, to
// be dealt later.
void LevelLoader::SetRow(Level& level, Layer& layer, int y, const std::string& rowString) {
  const std::vector<std::string> tokens = SplitAtWhitespace(rowString);
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string token = Trim(tokens[i]);
    const std::optional<TileToken> t = ParseToken(token);
    if (!t) throw std::invalid_argument("Wrong tile format: " + token);
    // Skipped before the icon is parsed, so whatever follows the underscore is not checked.
    if (t->type == '_') continue;
    // The tile and its icon number are worked out before Adopt, so a bad token throws without
    // leaving a half-made tile in the level.
    std::unique_ptr<Tile> owned = TileFactory::NewInstanceByShortType(std::string(1, t->type));
    const int iconNumber = t->icon.empty() ? 0 : ParseIconNumber(t->icon, token);
    Tile* tile = level.Adopt(std::move(owned));
    tile->SetX(Level::TILE_SIZE * static_cast<int>(i) + t->offsetX);
    tile->SetY(Level::TILE_SIZE * y + t->offsetY);
    // Built after both coordinates are set, because it contains them. LevelStackView finds a
    // tile's view by this name.
    tile->name = "Tile_L" + std::to_string(layer.index) + "_Y" + std::to_string(tile->y()) + "_X" +
                 std::to_string(tile->x());
    tile->iconNumber = iconNumber;
    tile->SetLayer(&layer);
    level.AddToAllTiles(tile);
  }
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
