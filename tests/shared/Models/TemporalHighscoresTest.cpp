#include <gtest/gtest.h>

#include "tests/shared/SharedTestUtil.h"
#include "shared/Models/ModelBase.h"
#include "shared/Models/TemporalHighscores.h"

using PeltoFramework::DateTime;
using Quorvane::Shared::Models::ModelBase;
using Quorvane::Shared::Models::TemporalHighscores;

namespace {

class TemporalHighscoresTest : public SharedTest {
 protected:
  static constexpr const char* kPrefix = "TemporalHighscores.62_BLOCKPUZZLE.1.";

  // Stores a daily list as of `daysAgo` local days before today.
  void Store(const std::string& list, int daysAgo, int allTime = 0) {
    const DateTime day = DateTime::Now().Date().AddDays(-daysAgo);
    prefs().SetString(std::string(kPrefix) + "dailyScores", list);
    prefs().SetString(std::string(kPrefix) + "dateOfLastDailyScore", ModelBase::FormatSortable(day));
    prefs().SetInt(std::string(kPrefix) + "allTimeHighscore", allTime);
  }
  TemporalHighscores* Record() { return TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", 1); }
};

TEST_F(TemporalHighscoresTest, DailyListRollsForwardAcrossGaps) {
  struct Case {
    const char* stored;
    int daysAgo;
    std::vector<int> expected;
  };
  std::vector<int> thirty(30);
  for (int i = 0; i < 30; ++i) thirty[static_cast<size_t>(i)] = i + 1;
  std::vector<int> rolledThirty{0};
  rolledThirty.insert(rolledThirty.end(), thirty.begin(), thirty.end() - 1);
  std::string thirtyText;
  for (int i = 1; i <= 30; ++i) thirtyText += (i > 1 ? "," : "") + std::to_string(i);

  const Case cases[] = {
      {"5,3", 0, {5, 3}},
      {"5,3", 2, {0, 0, 5, 3}},
      {"5,3", 29, [] { std::vector<int> v(29, 0); v.push_back(5); return v; }()},
      {"5,3", 30, [] { std::vector<int> v(30, 0); return v; }()},
      {"5,3", 31, {}},
      {"5,3", 400, {}},
      {thirtyText.c_str(), 1, rolledThirty},
      {"", 3, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " stored " + std::to_string(c.daysAgo) + " days ago");
    TemporalHighscores::ClearCache();
    Store(c.stored, c.daysAgo);
    TemporalHighscores* r = Record();
    r->Normalize();
    EXPECT_EQ(r->dailyScores, c.expected);
    EXPECT_EQ(r->dateOfLastDailyScore, DateTime::Now().Date());
  }
}

TEST_F(TemporalHighscoresTest, TodayWeekAndMonthReadTheNewestEntries) {
  Store("5,3", 2);
  TemporalHighscores* r = Record();
  EXPECT_EQ(r->GetToday(), 0);
  EXPECT_EQ(r->GetWeek(), 5);
  EXPECT_EQ(r->GetMonth(), 5);
  EXPECT_EQ(r->GetLastDays(0), 0);
}

TEST_F(TemporalHighscoresTest, ListRollsAgainWhenTheCalendarMovesOn) {
  TemporalHighscores* r = Record();
  r->TrackScore(0);
  EXPECT_EQ(r->dailyScores, std::vector<int>{0});
  EXPECT_EQ(r->allTimeHighscore, 0);
  EXPECT_EQ(prefs().GetString(std::string(kPrefix) + "dailyScores"), "0");
  r->TrackScore(12);
  h.AdvanceCalendar(86400.0 * 3);
  r->TrackScore(4);
  EXPECT_EQ(r->dailyScores, (std::vector<int>{4, 0, 0, 12}));
  EXPECT_EQ(prefs().GetString(std::string(kPrefix) + "dailyScores"), "4,0,0,12");
  EXPECT_EQ(r->GetAllTime(), 12);
}

TEST_F(TemporalHighscoresTest, AnOldListIsEmptiedAndTheNextScoreStartsIt) {
  Store("9,8", 31, 9);
  TemporalHighscores* r = Record();
  r->TrackScore(7);
  EXPECT_EQ(r->dailyScores, std::vector<int>{7});
  EXPECT_EQ(prefs().GetString(std::string(kPrefix) + "dailyScores"), "7");
  EXPECT_EQ(r->allTimeHighscore, 9);
}

TEST_F(TemporalHighscoresTest, AScoreBeatingNothingSavesNothing) {
  Store("5,3", 0, 10);
  TemporalHighscores* r = Record();
  prefs().SetString(std::string(kPrefix) + "dailyScores", "sentinel");
  r->TrackScore(5);
  EXPECT_EQ(prefs().GetString(std::string(kPrefix) + "dailyScores"), "sentinel");
  r->TrackScore(11);
  EXPECT_EQ(prefs().GetString(std::string(kPrefix) + "dailyScores"), "11,3");
  EXPECT_EQ(prefs().GetInt(std::string(kPrefix) + "allTimeHighscore"), 11);
}

TEST_F(TemporalHighscoresTest, ADamagedListLoadsEmptyWithOneLoggedFailure) {
  for (const char* damaged : {"5,,3", "5,x", " 5"}) {
    SCOPED_TRACE(damaged);
    TemporalHighscores::ClearCache();
    h.ClearLogs();
    Store(damaged, 0, 6);
    TemporalHighscores* r = Record();
    h.Step();
    EXPECT_TRUE(r->dailyScores.empty());
    EXPECT_EQ(r->allTimeHighscore, 6);
    int exceptions = 0;
    for (const auto& m : h.logs()) exceptions += m.type == engine::LogType::Exception;
    EXPECT_EQ(exceptions, 1);
  }
}

TEST_F(TemporalHighscoresTest, OneRecordPerGameAndLevel) {
  TemporalHighscores* a = Record();
  EXPECT_EQ(a, Record());
  EXPECT_NE(a, TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", 2));
  EXPECT_EQ(TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE"), TemporalHighscores::FindOrInitialize("62_BLOCKPUZZLE", 0));
  EXPECT_EQ(a->GetStoragePrefix(), "TemporalHighscores.62_BLOCKPUZZLE.1");
}

}  // namespace
