// The level files shipped with the game: every rule a file must meet, and every level played to
// its end after dealing.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchSolver.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchTest.h"

namespace tapmatch_test {
namespace {

using AuthoredLevelsTest = TapMatchTest;

std::unique_ptr<LevelInitializer> InitializerFor(const std::string& path) {
  return std::make_unique<GameLevelInitializer>(TileSet::ForChapter(LevelLoader::GetChapterNumber(path)));
}

TEST_F(AuthoredLevelsTest, CatalogueFillsEveryChapter) {
  LevelConfigs& configs = LevelLoader::levelConfigs();
  EXPECT_EQ(configs.linearLevelConfigs().size(), static_cast<size_t>(Chapter::totalLevelsCount()));
  EXPECT_EQ(configs.levelConfigsByChapter.size(), static_cast<size_t>(Chapter::CHAPTERS_COUNT));
  std::set<std::string> paths;
  for (int c = 1; c <= Chapter::CHAPTERS_COUNT; ++c) {
    const auto& list = configs.FindAllByChapter(c);
    ASSERT_EQ(list.size(), static_cast<size_t>(Chapter::FindByNumber(c)->levelsCount())) << c;
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->position, static_cast<int>(i) + 1);
      EXPECT_FALSE(list[i]->isEmpty()) << list[i]->ToString();
      EXPECT_TRUE(paths.insert(list[i]->path).second) << list[i]->path << " listed twice";
    }
  }
  EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0);
}

TEST_F(AuthoredLevelsTest, EveryLevelFileFollowsTheRules) {
  LevelConfigs& configs = LevelLoader::levelConfigs();
  for (int number = 1; number <= Chapter::totalLevelsCount(); ++number) {
    const std::string path = configs.GetLevelPath(number);
    SCOPED_TRACE(path);
    std::optional<LevelJson> json;
    ASSERT_NO_THROW(json = LevelLoader::LoadLevelJson(path));
    ASSERT_TRUE(json) << "no file";
    EXPECT_FALSE(json->layers.empty());
    const int chapter = configs.GetChapterNumber(path);
    // Building without dealing checks the grammar, the grid and the overlaps.
    std::unique_ptr<Level> level;
    ASSERT_NO_THROW(level = LevelLoader::BuildLevel(path, *json, nullptr));
    const int iconsCount = level->levelJson.iconsCount;
    EXPECT_GE(iconsCount, 1);
    EXPECT_LE(iconsCount, TileSet::IconsCountOfChapter(chapter)) << "more icons than the chapter's set";
    const int tiles = static_cast<int>(level->allTiles.size());
    EXPECT_GT(tiles, 0);
    EXPECT_EQ(tiles % 3, 0) << tiles << " tiles";
    int fixed = 0;
    for (const Tile* t : level->allTiles)
      if (t->iconNumber != 0) {
        ++fixed;
        EXPECT_LE(t->iconNumber, TileSet::IconsCountOfChapter(chapter));
      }
    EXPECT_TRUE(fixed == 0 || fixed == tiles) << "icons fixed on " << fixed << " of " << tiles << " tiles";
    for (const auto& layer : level->layers) EXPECT_FALSE(layer->allTiles.empty()) << "empty layer " << layer->index;
    if (number == 1) {
      // The first tutorial lets only icon-1 tiles be pressed: three of them, free from the start.
      EXPECT_EQ(fixed, tiles);
      int free = 0;
      for (const Tile* t : level->accessibleTiles) free += t->iconNumber == 1;
      EXPECT_EQ(free, 3);
      int all = 0;
      for (const Tile* t : level->allTiles) all += t->iconNumber == 1;
      EXPECT_EQ(all, 3);
    }
  }
}

// Deals every level under several seeds and plays it to its end; every fifth level is also dealt
// anew halfway and must still be clearable.
TEST_F(AuthoredLevelsTest, EveryLevelCanBeClearedAfterDealing) {
  LevelConfigs& configs = LevelLoader::levelConfigs();
  int finished = 0;
  FinishListener listener([&](Level& l) { finished += l.finishReason == Level::FinishReason::Success; });
  int plays = 0;
  for (uint32_t seed : {11u, 23u, 37u}) {
    engine::Random::InitState(seed);
    for (int number = 1; number <= Chapter::totalLevelsCount(); ++number) {
      const std::string path = configs.GetLevelPath(number);
      SCOPED_TRACE(path + " seed " + std::to_string(seed));
      std::unique_ptr<Level> level;
      ASSERT_NO_THROW(level = LevelLoader::LoadLevel(path, InitializerFor(path)));
      for (const Tile* t : level->allTiles) ASSERT_NE(t->iconNumber, 0);
      std::vector<Tile*> moves = Solver(*level).Solve();
      ASSERT_EQ(moves.size(), level->remainingTiles.size()) << "no way found";
      if (number % 5 == 0) {
        // Halfway, at a moment with at most five tiles in the tray (with six, only a tile of a
        // pair there can still be taken, and the new deal need not leave one free).
        size_t k = 0;
        auto unsolved = [&] {
          int n = 0;
          for (const Tile* t : level->stack->tiles()) n += !t->solved();
          return n;
        };
        while (k < moves.size() && (k < moves.size() / 2 || unsolved() > 5)) ASSERT_TRUE(Solver::Take(*level, moves[k++]));
        ASSERT_LT(k, moves.size());
        ASSERT_NO_THROW(level->levelInitializer->Reshuffle());
        moves = Solver(*level).Solve();
        ASSERT_EQ(moves.size(), level->remainingTiles.size()) << "no way found after the reshuffle";
      }
      ASSERT_TRUE(Solver::Replay(*level, moves));
      level->CheckFinished();
      ASSERT_TRUE(level->finished);
      ASSERT_EQ(level->finishReason, Level::FinishReason::Success);
      ++plays;
    }
  }
  EXPECT_EQ(finished, plays);
}

}  // namespace
}  // namespace tapmatch_test
