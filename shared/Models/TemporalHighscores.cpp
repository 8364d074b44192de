/*
 * Each game and level pair has one cached record, so callers asking for the same pair share an
 * object. FindOrInitialize creates it on first request and loads it from the preferences.
 * TrackScore and GetLastDays call Normalize first, because an index in the daily list means "days
 * back" only while the list's date is today. Normalize changes memory alone; the rolled list is
 * stored when TrackScore next saves.
 */
#include "shared/Models/TemporalHighscores.h"

#include <algorithm>
#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "engine/core/Engine.h"

namespace Quorvane::Shared::Models {

using PeltoFramework::DateTime;

namespace {
void ResetForContext(engine::Engine&) { TemporalHighscores::ClearCache(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);

// A decimal integer filling the whole part (an optional sign, then digits).
int ParseScore(const std::string& part) {
  size_t used = 0;
  if (part.empty() || part.front() == ' ' || part.back() == ' ')
    throw std::invalid_argument("Input string was not in a correct format: \"" + part + "\"");
  const int v = std::stoi(part, &used, 10);
  // stoi stops at the first non-digit: "12x" gives 12 with used = 2 against a size of 3, and is
  // refused.
  if (used != part.size()) throw std::invalid_argument("Input string was not in a correct format: \"" + part + "\"");
  return v;
}
}  // namespace

std::unordered_map<std::string, std::unique_ptr<TemporalHighscores>>& TemporalHighscores::temporalHighscoresByStorageId() {
  static std::unordered_map<std::string, std::unique_ptr<TemporalHighscores>> map;
  return map;
}

void TemporalHighscores::ClearCache() { temporalHighscoresByStorageId().clear(); }

std::string TemporalHighscores::GetStorageId(const std::string& gameId, int level) {
  return gameId + "." + std::to_string(level);
}

TemporalHighscores* TemporalHighscores::FindOrInitialize(const std::string& gameId, int level) {
  const std::string id = GetStorageId(gameId, level);
  auto& map = temporalHighscoresByStorageId();
  auto it = map.find(id);
  if (it != map.end()) return it->second.get();
  std::unique_ptr<TemporalHighscores> record(new TemporalHighscores(id));
  record->gameId = gameId;
  record->level = level;
  // The record enters the map only after Load, so a Load that throws leaves no half-filled entry.
  // The map owns the object; ClearCache invalidates the pointers handed out.
  record->Load();
  TemporalHighscores* raw = record.get();
  map.emplace(id, std::move(record));
  return raw;
}

void TemporalHighscores::Normalize() {
  const DateTime today = DateTime::Now().Date();
  // A new record's MinValue date gives a huge gap and takes the clearing branch.
  long long gap = (today.Ticks() - dateOfLastDailyScore.Ticks()) / DateTime::TicksPerDay;
  if (gap > MAX_DAYS) {
    dailyScores.clear();
    gap = 0;
  }
  // Days without a score count as 0: [50,40] with a gap of 2 becomes [0,0,50,40].
  if (gap > 0) dailyScores.insert(dailyScores.begin(), static_cast<size_t>(gap), 0);
  if (dailyScores.size() > static_cast<size_t>(MAX_DAYS)) dailyScores.resize(MAX_DAYS);
  dateOfLastDailyScore = today;
}

int TemporalHighscores::GetLastDays(int days) {
  Normalize();
  const int n = std::min(static_cast<int>(dailyScores.size()), days);
  if (n <= 0) return 0;
  int best = 0;
  for (int i = 0; i < n; ++i) best = std::max(best, dailyScores[static_cast<size_t>(i)]);
  return best;
}

void TemporalHighscores::TrackScore(int score) {
  Normalize();
  bool changed = false;
  if (score > allTimeHighscore) {
    allTimeHighscore = score;
    changed = true;
  }
  // The list is empty for a new record or after a gap of more than 30 days; the score is then
  // stored even when it is 0.
  if (dailyScores.empty()) {
    dailyScores.push_back(score);
    Save();
  } else if (score > dailyScores[0]) {
    dailyScores[0] = score;
    Save();
  } else if (changed) {
    Save();
  }
}

void TemporalHighscores::Load() {
  ModelBase::Load();
  allTimeHighscore = GetPrefInt(ALL_TIME_HIGHSCORE_PREF, allTimeHighscore);
  const std::string text = GetPrefString(DAILY_SCORES_PREF, "");
  dailyScores.clear();
  if (!text.empty()) {
    try {
      size_t start = 0;
      while (true) {
        const size_t comma = text.find(',', start);
        dailyScores.push_back(ParseScore(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } catch (const std::exception&) {
      // One bad part drops the whole list, since leaving out a single entry would move the older
      // ones to wrong days. The all-time best stays.
      Log::Exception(std::current_exception());
      dailyScores.clear();
    }
  }
  dateOfLastDailyScore = GetPrefDateTime(DATE_OF_LAST_DAILY_SCORE_AT_PREF, DateTime::MinValue());
}

void TemporalHighscores::Save() {
  std::string joined;
  for (size_t i = 0; i < dailyScores.size(); ++i) {
    if (i) joined += ',';
    joined += std::to_string(dailyScores[i]);
  }
  SetPrefInt(ALL_TIME_HIGHSCORE_PREF, allTimeHighscore);
  SetPrefString(DAILY_SCORES_PREF, joined);
  SetPrefDateTime(DATE_OF_LAST_DAILY_SCORE_AT_PREF, dateOfLastDailyScore);
  ModelBase::Save();
}

}  // namespace Quorvane::Shared::Models
