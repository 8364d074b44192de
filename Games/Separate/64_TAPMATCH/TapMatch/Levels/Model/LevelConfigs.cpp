/*
 * Builds the level catalogue from the Levels.json record and answers lookups between a player's
 * level number, a level path and a place in a chapter. The per-chapter lists own the entries; the
 * path index and the linear list hold bare pointers to them, so list and index have to change
 * together. Linear numbers are worked out by the first call that needs them and then kept. The
 * authoring calls edit the chapter lists and report paths through OnChanged, and ToJson turns the
 * result back into a record.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelConfigs.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "PeltoFramework/Base/Log.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

namespace {

std::string TwoDigits(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

// The chapter number of "ChapterNN", or none.
std::optional<int> ChapterNumberOf(const std::string& text) {
  static const std::string prefix = "Chapter";
  // Exactly two characters must follow the prefix: "Chapter07" gives 7, while "Chapter7" and
  // "Chapter007" give none. Testing the length first keeps the two reads below in range.
  if (text.size() != prefix.size() + 2 || text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const char a = text[prefix.size()];
  const char b = text[prefix.size() + 1];
  if (!std::isdigit(static_cast<unsigned char>(a)) || !std::isdigit(static_cast<unsigned char>(b))) return std::nullopt;
  return (a - '0') * 10 + (b - '0');
}

}  // namespace

// ---- Chapter ----

Chapter* Chapter::FindByNumber(int number) {
  static std::map<int, std::unique_ptr<Chapter>> chapters;
  // A number seen for the first time gets a null slot here, filled on the next line. Objects are
  // not dropped again, so the returned pointer stays valid for the rest of the run.
  auto& c = chapters[number];
  if (!c) c = std::make_unique<Chapter>(number);
  return c.get();
}

// Each chapter is five levels longer than the one before: 10 in chapter 1, 70 in chapter 13. The
// cap of 100 takes effect only from chapter 19 on.
int Chapter::levelsCount() const { return std::min(100, 5 * number + 5); }

int Chapter::totalLevelsCount() {
  // Summed on the first call and kept; the 13 chapters give 520.
  static const int total = [] {
    int sum = 0;
    for (int n = 1; n <= CHAPTERS_COUNT; ++n) sum += FindByNumber(n)->levelsCount();
    return sum;
  }();
  return total;
}

// Goes by the path in the first slot, which is created if the chapter has none. An empty slot has
// no linear number, so the result is then 0, with a warning.
int Chapter::firstLevelNumber() const {
  LevelConfigs& configs = LevelLoader::levelConfigs();
  return configs.GetLevelNumber(configs.FindOrInitialize(number, 1)->path);
}

// ---- LevelConfig ----

std::string LevelConfig::trackingId() const { return TwoDigits(chapterNumber) + "-" + TwoDigits(position); }

std::string LevelConfig::ToString() const {
  return "LevelConfig " + std::to_string(chapterNumber) + "/" + std::to_string(position) + " " + path;
}

// ---- LevelConfigs ----

LevelConfigs::LevelConfigs(const std::optional<LevelsJson>& record) {
  if (!record) {
    Shared::Log::Warning("No Levels.json!");
    return;
  }
  for (const LevelsLevelJson& e : record->levels) {
    const std::optional<int> chapter = ChapterNumberOf(e.chapter);
    // Entries whose chapter text does not parse are skipped without a log line.
    if (!chapter) continue;
    // A broken entry is an authoring fault: it is reported and left out, the rest stays playable.
    if (e.position < 1) {
      Shared::Log::Error(LEVELS_JSON_FILENAME + ": entry " + e.path + " of " + e.chapter + " has position " +
                         std::to_string(e.position) + ", below 1; entry ignored");
      continue;
    }
    // Checked before a slot is created, so a repeated path leaves no empty slot behind. The first
    // listing of a path wins.
    if (!e.path.empty() && levelConfigsByPath.contains(e.path)) {
      Shared::Log::Error(LEVELS_JSON_FILENAME + ": path " + e.path + " is listed twice; " + e.chapter +
                         " position " + std::to_string(e.position) + " ignored");
      continue;
    }
    // Entries may come in any order: position 4 in a new chapter creates slots 1 to 4, and the
    // first three stay empty until their own entries arrive.
    LevelConfig* config = FindOrInitialize(*chapter, e.position);
    if (!config->path.empty()) {
      Shared::Log::Error(LEVELS_JSON_FILENAME + ": " + e.chapter + " position " + std::to_string(e.position) +
                         " holds both " + config->path + " and " + e.path + "; " + e.path + " ignored");
      continue;
    }
    config->path = e.path;
    levelConfigsByPath[e.path] = config;
  }
}

LevelConfig* LevelConfigs::FindOrInitialize(int chapterNumber, int position) {
  auto& list = levelConfigsByChapter[chapterNumber];
  // Grows the list up to the wanted slot, so list index + 1 equals the position. A position below
  // 1 skips the loop and is rejected before it can be used as an index.
  while (static_cast<int>(list.size()) < position) {
    auto c = std::make_unique<LevelConfig>();
    c->chapterNumber = chapterNumber;
    c->position = static_cast<int>(list.size()) + 1;
    list.push_back(std::move(c));
  }
  if (position < 1) throw std::out_of_range("Invalid position: " + std::to_string(position));
  return list[static_cast<size_t>(position - 1)].get();
}

void LevelConfigs::BuildLinear() {
  if (linearBuilt_) return;
  // Later edits do not reach the linear list, since the flag is never reset.
  linearBuilt_ = true;
  for (auto& [number, list] : levelConfigsByChapter) {
    if (number < 1 || number > Chapter::CHAPTERS_COUNT) continue;
    std::vector<LevelConfig*> withPath;
    for (const auto& c : list)
      if (!c->isEmpty()) withPath.push_back(c.get());
    std::stable_sort(withPath.begin(), withPath.end(),
                     [](const LevelConfig* a, const LevelConfig* b) { return a->position < b->position; });
    // Entries past the chapter's level count get no linear number. Gaps close up as well: if
    // chapter 1 has files only at positions 1, 3 and 4, they become levels 1 to 3 and chapter 2
    // starts at 4.
    const size_t keep = std::min(withPath.size(), static_cast<size_t>(Chapter::FindByNumber(number)->levelsCount()));
    for (size_t i = 0; i < keep; ++i) {
      linear_.push_back(withPath[i]);
      // Taken after the push, so numbers start at 1 and match the levelNumber - 1 lookup in
      // GetLevelPath.
      levelNumbersByPath_[withPath[i]->path] = static_cast<int>(linear_.size());
    }
  }
}

const std::vector<LevelConfig*>& LevelConfigs::linearLevelConfigs() {
  BuildLinear();
  return linear_;
}

const std::string& LevelConfigs::GetLevelPath(int levelNumber) {
  BuildLinear();
  if (levelNumber < 1 || levelNumber > static_cast<int>(linear_.size()))
    throw std::out_of_range("Invalid level number: " + std::to_string(levelNumber));
  return linear_[static_cast<size_t>(levelNumber - 1)]->path;
}

int LevelConfigs::GetLevelNumber(const std::string& path) {
  BuildLinear();
  auto it = levelNumbersByPath_.find(path);
  if (it == levelNumbersByPath_.end()) {
    Shared::Log::Warning(path + " is not part of linear levels.");
    return 0;
  }
  return it->second;
}

LevelConfig* LevelConfigs::GetLevelConfig(const std::string& path) const {
  auto it = levelConfigsByPath.find(path);
  return it == levelConfigsByPath.end() ? nullptr : it->second;
}

int LevelConfigs::GetChapterNumber(const std::string& path) const {
  const LevelConfig* c = GetLevelConfig(path);
  return c ? c->chapterNumber : 0;
}

std::string LevelConfigs::GetTrackingName(const std::string& path) const {
  const LevelConfig* c = GetLevelConfig(path);
  return c ? c->trackingId() : "N/A";
}

// ---- authoring ----

void LevelConfigs::Renumber(int chapterNumber) {
  // Makes positions follow list order again after an insert or erase. Raises no event, unlike
  // FixPositions.
  auto& list = levelConfigsByChapter[chapterNumber];
  for (size_t i = 0; i < list.size(); ++i) list[i]->position = static_cast<int>(i) + 1;
}

LevelConfig* LevelConfigs::FindOrInitializeFirstAvailable() {
  std::vector<int> chapters;
  for (const auto& [number, list] : levelConfigsByChapter) chapters.push_back(number);
  // Brings each chapter already in the catalogue up to its full count, then takes the first empty
  // slot in chapter order. Chapters without a list are not added; null means that no slot is free.
  for (int number : chapters) {
    const int count = Chapter::FindByNumber(number)->levelsCount();
    if (static_cast<int>(levelConfigsByChapter[number].size()) != count)
      for (int p = 1; p <= count; ++p) FindOrInitialize(number, p);
  }
  for (const auto& [number, list] : levelConfigsByChapter)
    for (const auto& c : list)
      if (c->isEmpty()) return c.get();
  return nullptr;
}

void LevelConfigs::Remove(const std::string& path) {
  LevelConfig* config = GetLevelConfig(path);
  if (!config) return;
  // Read before the erase below, which destroys the entry.
  const int chapter = config->chapterNumber;
  levelConfigsByPath.erase(path);
  std::erase_if(levelConfigsByChapter[chapter], [config](const auto& c) { return c.get() == config; });
  Renumber(chapter);
  OnChanged.Invoke(path);
}

void LevelConfigs::FixPositions(int chapterNumber) {
  auto& list = levelConfigsByChapter[chapterNumber];
  for (size_t i = 0; i < list.size(); ++i) {
    const int position = static_cast<int>(i) + 1;
    if (list[i]->position == position) continue;
    list[i]->position = position;
    if (!list[i]->isEmpty()) OnChanged.Invoke(list[i]->path);
  }
}

LevelConfig* LevelConfigs::ReplaceAtPosition(int chapterNumber, int position, const std::string& path) {
  LevelConfig* config = FindOrInitialize(chapterNumber, position);
  if (config->path == path) return config;
  // A path may sit in one slot only, so its old slot is removed first. If that slot came earlier
  // in the same chapter, this one moves down by one; the pointer stays valid because the list
  // holds entries by unique_ptr.
  if (LevelConfig* other = GetLevelConfig(path); other && other != config) Remove(path);
  if (!config->path.empty()) {
    // Copied because the entry's path is overwritten below. An empty new path just vacates the
    // slot.
    const std::string old = config->path;
    levelConfigsByPath.erase(old);
    OnChanged.Invoke(old);
  }
  config->path = path;
  if (!path.empty()) {
    levelConfigsByPath[path] = config;
    OnChanged.Invoke(path);
  }
  return config;
}

LevelConfig* LevelConfigs::InsertAtPosition(int chapterNumber, int position, const std::string& path) {
  // Moving a path forward within its chapter: ReplaceAtPosition will remove the old slot and shift
  // the later ones down. From 2 to 5, the new slot is inserted at 6 and ends up at 5.
  if (const LevelConfig* existing = GetLevelConfig(path);
      existing && existing->chapterNumber == chapterNumber && existing->position < position)
    ++position;
  auto& list = levelConfigsByChapter[chapterNumber];
  if (position >= 1 && position <= static_cast<int>(list.size())) {
    auto c = std::make_unique<LevelConfig>();
    c->chapterNumber = chapterNumber;
    list.insert(list.begin() + (position - 1), std::move(c));
  } else {
    // Past the end, the list is padded with empty slots; a position below 1 throws here.
    FindOrInitialize(chapterNumber, position);
  }
  Renumber(chapterNumber);
  return ReplaceAtPosition(chapterNumber, position, path);
}

std::vector<LevelConfig*> LevelConfigs::GetAllSorted() const {
  std::vector<LevelConfig*> all;
  for (const auto& [number, list] : levelConfigsByChapter) {
    std::vector<LevelConfig*> chapter;
    for (const auto& c : list)
      if (!c->isEmpty()) chapter.push_back(c.get());
    std::stable_sort(chapter.begin(), chapter.end(),
                     [](const LevelConfig* a, const LevelConfig* b) { return a->position < b->position; });
    all.insert(all.end(), chapter.begin(), chapter.end());
  }
  return all;
}

LevelsJson LevelConfigs::ToJson() const {
  LevelsJson r;
  int chapter = -1;
  int position = 0;
  for (const LevelConfig* c : GetAllSorted()) {
    if (c->chapterNumber != chapter) {
      chapter = c->chapterNumber;
      position = 0;
    }
    // Positions are counted afresh per chapter, so 1, 3, 4 are written as 1, 2, 3.
    r.levels.push_back({"Chapter" + TwoDigits(chapter), ++position, c->path});
  }
  return r;
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
