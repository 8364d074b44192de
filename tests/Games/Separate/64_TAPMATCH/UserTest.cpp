/*
 * Checks which level and chapter follow from the stored level number, and that the player's record
 * and per-level counts are kept. The tests write the number through GameUser and read it back
 * through TapMatchUser or LevelProgress, which share that one record.
 */
#include <gtest/gtest.h>

#include "engine/store/PrefStore.h"
#include "engine/runtime/Services.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchTest.h"

namespace tapmatch_test {
namespace {

using Quorvane::Vessaros::Model::GameUser;
using Quorvane::Vessaros::TapMatch::Game::Model::LevelProgress;
using Quorvane::Vessaros::TapMatch::Game::Model::TapMatchUser;
using UserTest = TapMatchTest;

// Changes the cached record in place, with no save, so the next query sees the number at once.
void SetStoredLevel(int n) {
  GameUser::FindOrInitialize(TapMatchUser::GAME_ID)->levelNumber = n;
}

TEST_F(UserTest, LevelPlayedForTheStoredLevelNumber) {
  struct Case {
    int stored, played;
  };
  // Past 520 the rows fit r = stored mod 520, then 50 + r, less 470 if that exceeds 520. So 521
  // has r 1 and plays 51, 991 has r 471 and wraps from 521 to 51, and 1040 has r 0 and plays 50.
  const Case cases[] = {{0, 1},     {1, 1},     {520, 520}, {521, 51},  {990, 520}, {991, 51},
                        {1039, 99}, {1040, 50}, {1041, 51}, {1510, 520}, {1511, 51}};
  for (const Case& c : cases) {
    SetStoredLevel(c.stored);
    EXPECT_EQ(TapMatchUser::instance()->currentLevelNumberUncapped(), c.stored);
    EXPECT_EQ(TapMatchUser::instance()->currentLevelNumberCapped(), c.played) << c.stored;
  }
  // Every stored number plays a catalogue level.
  for (int n = 0; n < 3 * 520; ++n) {
    // Stored numbers 0 to 1559 take in both the first run and two stretches of replays.
    const int played = TapMatchUser::CapLevelNumber(n, 520);
    ASSERT_GE(played, 1) << n;
    ASSERT_LE(played, 520) << n;
  }
}

TEST_F(UserTest, ChaptersFollowTheLevelPlayed) {
  SetStoredLevel(0);
  EXPECT_EQ(TapMatchUser::instance()->currentChapterNumber(), 1);
  SetStoredLevel(11);
  EXPECT_EQ(TapMatchUser::instance()->currentChapterNumber(), 2);
  EXPECT_FALSE(TapMatchUser::instance()->IsLockedChapter(2));
  EXPECT_TRUE(TapMatchUser::instance()->IsLockedChapter(3));
  SetStoredLevel(1000);  // replays level 60, in chapter 4 (levels 46 to 70)
  EXPECT_EQ(TapMatchUser::instance()->currentLevelNumberCapped(), 60);
  EXPECT_EQ(TapMatchUser::instance()->currentChapterNumber(), 4);
}

TEST_F(UserTest, RecordSurvivesARestart) {
  EXPECT_FALSE(TapMatchUser::instance()->hasEverLost);
  TapMatchUser::instance()->hasEverLost = true;
  TapMatchUser::instance()->Save();
  TapMatchUser::instance()->IncreaseLevelNumber();
  TapMatchUser::instance()->IncreaseLevelNumber();
  // The level count reads 2 although no Save follows the two increases, so increasing stores it by
  // itself.
  EXPECT_EQ(engine::Prefs().GetInt("TapMatch.TapMatchUser.hasEverLost"), 1);
  EXPECT_EQ(engine::Prefs().GetInt("GameUser.64_TAPMATCH.levelNumber"), 2);

  // The path is read before closing so that the same file can be reopened. Both in-memory copies
  // must go as well, or the checks below would read the old objects instead of the stored values.
  const std::string db = engine::Prefs().path();
  engine::Prefs().Close();
  ASSERT_TRUE(engine::Prefs().Open(db));
  TapMatchUser::ClearInstance();
  GameUser::ClearCache();
  EXPECT_TRUE(TapMatchUser::instance()->hasEverLost);
  EXPECT_EQ(TapMatchUser::instance()->currentLevelNumberUncapped(), 2);
}

TEST_F(UserTest, ProgressCountsPlaysWinsAndLosses) {
  // One level ends twice with a Continue between, and each ending counts as a play: one loss and
  // one win make two.
  auto level = LevelLoader::LoadLevel(3, nullptr);
  level->finishReason = Level::FinishReason::StackIsFull;
  LevelProgress::LevelFinished(*level);
  level->Continue();
  level->finishReason = Level::FinishReason::Success;
  LevelProgress::LevelFinished(*level);
  const LevelProgress* p = LevelProgress::FindOrInitializeByLevelNumber(3);
  EXPECT_EQ(p->playedCount, 2);
  EXPECT_EQ(p->solvedCount, 1);
  EXPECT_EQ(p->lostCount, 1);
  // The loss was on level 3, so it does not count for a player at level 2 but does at level 4.
  SetStoredLevel(2);
  EXPECT_FALSE(LevelProgress::hasLostBefore());
  SetStoredLevel(4);
  EXPECT_TRUE(LevelProgress::hasLostBefore());
  ASSERT_EQ(LevelProgress::FindAll().size(), 4u);
  EXPECT_EQ(LevelProgress::FindAll()[2], p);
}

}  // namespace
}  // namespace tapmatch_test
