#pragma once
// TemporalHighscores: best scores of one game and level: the all-time best and the best of each
// of the last 30 local calendar days, newest first (entry 0 is the day of dateOfLastDailyScore).
// The daily list rolls forward to today whenever it is read or written.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "PeltoFramework/Libreria/DateTime.h"
#include "shared/Models/ModelBase.h"

namespace Quorvane::Shared::Models {

class TemporalHighscores : public ModelBase {
 public:
  static inline const std::string DAILY_SCORES_PREF = "dailyScores";
  static inline const std::string ALL_TIME_HIGHSCORE_PREF = "allTimeHighscore";
  static inline const std::string DATE_OF_LAST_DAILY_SCORE_AT_PREF = "dateOfLastDailyScore";
  static constexpr int MAX_DAYS = 30;

  // "<gameId>.<level>"
  static std::string GetStorageId(const std::string& gameId, int level);
  static TemporalHighscores* FindOrInitialize(const std::string& gameId) { return FindOrInitialize(gameId, 0); }
  static TemporalHighscores* FindOrInitialize(const std::string& gameId, int level);

  std::string gameId;
  int level = 0;
  int allTimeHighscore = 0;
  std::vector<int> dailyScores;
  PeltoFramework::DateTime dateOfLastDailyScore = PeltoFramework::DateTime::MinValue();  // local midnight

  void TrackScore(int score);
  int GetAllTime() const { return allTimeHighscore; }
  int GetToday() { return GetLastDays(1); }
  int GetWeek() { return GetLastDays(7); }
  int GetMonth() { return GetLastDays(30); }
  int GetLastDays(int days);
  void Normalize();

  std::string storageName() const override { return "TemporalHighscores"; }
  void Save() override;
  void Load() override;

  static void ClearCache();

 private:
  explicit TemporalHighscores(const std::string& storageId) : ModelBase(storageId) {}
  static std::unordered_map<std::string, std::unique_ptr<TemporalHighscores>>& temporalHighscoresByStorageId();
};

}  // namespace Quorvane::Shared::Models
