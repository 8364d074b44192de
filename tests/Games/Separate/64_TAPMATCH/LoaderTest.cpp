/*
 * Feeds small hand-written boards to the level loader and pins what comes out: positions, names
 * and layers of the tiles, or the exact error text. Rows are listed top first and filled up to
 * eleven, so the first one lies at y 20 and each column is two units wide. BuildError turns a
 * thrown exception into its text, so a failed load compares like a value. The last test goes
 * through TryLoadLevel, where a failure becomes a log entry and a null level.
 */
#include <gtest/gtest.h>

#include "tests/Games/Separate/64_TAPMATCH/TapMatchTest.h"

namespace tapmatch_test {
namespace {

using LoaderTest = TapMatchTest;

const std::string kEmptyRow = "_ _ _ _ _ _ _ _ _";

// Rows top first, padded with empty rows to eleven.
std::vector<std::string> Rows(std::vector<std::string> top) {
  while (top.size() < 11) top.push_back(kEmptyRow);
  return top;
}

std::string BuildError(const std::vector<std::vector<std::string>>& layers) {
  try {
    TapMatchTest::Build(layers);
  } catch (const std::exception& e) {
    return e.what();
  }
  // Reached when the build succeeds; as no expected text is empty, a level that loads by mistake
  // fails its case.
  return "";
}

TEST_F(LoaderTest, EveryLoadErrorOfALevelFile) {
  struct Case {
    std::vector<std::vector<std::string>> layers;
    std::string error;
  };
  // A blank at either end of a row gives an empty token, hence the texts that stop after the
  // colon. The thirteenth tile sits at column 12, so x is 24. In "10t t" the first tile is shifted
  // to x 1 and reaches into x 2, where the second wants to go.
  const Case cases[] = {
      {{Rows({" t t"})}, "Wrong tile format: "},
      {{Rows({"t t "})}, "Wrong tile format: "},
      {{Rows({""})}, "Wrong tile format: "},
      {{Rows({"t -t"})}, "Wrong tile format: -t"},
      {{Rows({"t x"})}, "Unknown shortType: x"},
      {{Rows({"12"})}, "Unknown shortType: 1"},
      {{Rows({"t1a"})}, "Wrong icon number: t1a"},
      {{Rows({"t t t t t t t t t t t t t"})}, "Invalid tile position: layer:0  x:24  y:20"},
      {{Rows({"10t t"})}, "Layer 0 already has a tile at 2/20: Tile_L0_Y20_X1 (Tile_L0_Y20_X2 wants to go there)"},
  };
  for (const Case& c : cases) EXPECT_EQ(BuildError(c.layers), c.error) << c.layers[0][0];
  EXPECT_THROW(LevelLoader::LoadLevelJsonString("{\"layers\": [ "), std::exception);
  EXPECT_THROW(LevelLoader::LoadLevelJsonString("{\"iconsCount\": \"many\"}"), std::exception);
  EXPECT_THROW(LevelLoader::LoadLevelJsonString("[]"), std::exception);
}

TEST_F(LoaderTest, RowGrammarAndPlacement) {
  auto plain = Build({Rows({"t t _ t"})});
  auto offsets = Build({Rows({"00t 00t _ 00s"})});
  ASSERT_EQ(plain->allTiles.size(), 3u);
  ASSERT_EQ(offsets->allTiles.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(plain->allTiles[i]->name, offsets->allTiles[i]->name);
    EXPECT_EQ(plain->allTiles[i]->y(), 20);
  }
  EXPECT_EQ(plain->allTiles[2]->x(), 6);

  std::vector<std::string> rows(11, kEmptyRow);
  rows[10] = "11t";
  // Row 5 has five rows below it, so its base y is 10, and column 2 starts at x 4; the prefix 13
  // adds 1 and 3, giving 5/13, and the trailing 7 is the icon.
  rows[5] = "_  _\\t13t7";  // runs of white space split once
  auto level = Build({rows});
  ASSERT_EQ(level->allTiles.size(), 2u);
  const Tile* a = level->allTiles[0];
  EXPECT_EQ(a->x(), 5);
  EXPECT_EQ(a->y(), 13);
  EXPECT_EQ(a->iconNumber, 7);
  EXPECT_EQ(a->name, "Tile_L0_Y13_X5");
  EXPECT_EQ(level->allTiles[1]->x(), 1);
  EXPECT_EQ(level->allTiles[1]->y(), 1);
  EXPECT_EQ(level->levelJson.iconsCount, 20);
  EXPECT_EQ(level->levelJson.initializeStackSize, 5);
  EXPECT_EQ(level->state, Level::State::Initializing);
  EXPECT_EQ(level->accessibleTiles.size(), 2u);
}

TEST_F(LoaderTest, AnEmptyLayerEntryIsUsedByTheNextOne) {
  // The middle entry holds no tile, so the third one becomes layer 1 and covers the tile below it
  // at the same spot.
  auto level = Build({Rows({"t"}), Rows({"_ _"}), Rows({"t"})});
  ASSERT_EQ(level->layers.size(), 2u);
  ASSERT_EQ(level->layers[1]->allTiles.size(), 1u);
  EXPECT_EQ(level->layers[1]->allTiles[0]->name, "Tile_L1_Y20_X0");
  EXPECT_FALSE(level->layers[0]->allTiles[0]->isAccessible());
}

TEST_F(LoaderTest, InstantiateTileByShortType) {
  Level level;
  EXPECT_EQ(LevelLoader::InstantiateTile(level, "t")->kindName(), "Tile");
  EXPECT_EQ(LevelLoader::InstantiateTile(level, "t(1,2)")->level, &level);
  try {
    LevelLoader::InstantiateTile(level, "t(");
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Cannot parse tile: t(");
  }
  EXPECT_THROW(LevelLoader::InstantiateTile(level, "q"), std::invalid_argument);
  Tile t;
  EXPECT_EQ(TileFactory::GetShortType(t), "t");
}

TEST_F(LoaderTest, AMissingOrBrokenFileIsLoggedWithItsPathAndGivesNoLevel) {
  // The null initializer goes only with paths that fail to load; the authored level below gets a
  // real one.
  EXPECT_EQ(LevelLoader::TryLoadLevel("Chapter99/Nothing.json", nullptr), nullptr);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Cannot load level 64_TAPMATCH/Levels/Chapter99/Nothing.json: No level file"), 1);
  EXPECT_EQ(LevelLoader::TryLoadLevel("NoExtension", nullptr), nullptr);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "NoExtension: No extension: "), 1);
  // An authored level loads.
  auto level = LevelLoader::TryLoadLevel("Chapter01/Level002.json", std::make_unique<GameLevelInitializer>(TileSet::ForChapter(1)));
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->number(), 2);
  EXPECT_EQ(level->trackingName(), "01-02");
}

}  // namespace
}  // namespace tapmatch_test
