/*
 * Checks how icons are dealt onto a board: which icons are chosen, how many tiles each gets and in
 * which order tiles receive them. Set and FlatRows make a tile set and a layout, Build turns them
 * into a level through a GameLevelInitializer, and the tests inspect the dealt tiles. The
 * recurring rule is that icons come in threes, and the reshuffle test extends it to tiles already
 * lying in the tray. That last test also plays the result to its end with the solver.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/math/Random.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchSolver.h"
#include "tests/Games/Separate/64_TAPMATCH/TapMatchTest.h"

namespace tapmatch_test {
namespace {

using InitializerTest = TapMatchTest;

// Mandatory icons are numbered from 1 and the others from 101, so a test can tell from the number
// which list an icon came from.
TileSet Set(int mandatory, int other) {
  TileSet s;
  for (int i = 1; i <= mandatory; ++i) s.mandatoryIconNumbers.push_back(i);
  for (int i = 1; i <= other; ++i) s.otherIconNumbers.push_back(100 + i);
  return s;
}

// n tiles on the bottom layer, row after row.
std::vector<std::string> FlatRows(int n) {
  // The grid is 11 rows of 9, so at most 99 tiles fit and a larger n is cut off there. For n = 30
  // the first three rows are full and the fourth starts with three tiles.
  std::vector<std::string> rows;
  for (int r = 0; r < 11; ++r) {
    std::string row;
    for (int i = 0; i < 9; ++i) row += std::string(i ? " " : "") + (n-- > 0 ? "t" : "_");
    rows.push_back(row);
  }
  return rows;
}

std::map<int, int> IconCounts(const std::vector<Tile*>& tiles) {
  // Tiles left without an icon would be counted under 0, which is why tests check that this key is
  // absent.
  std::map<int, int> r;
  for (const Tile* t : tiles) ++r[t->iconNumber];
  return r;
}

TEST_F(InitializerTest, ChoosesMandatoryIconsAndSingles) {
  auto level = Build({FlatRows(30)}, std::make_unique<GameLevelInitializer>(Set(6, 20)));
  const LevelInitializer& init = *level->levelInitializer;
  // 30 tiles make 10 triples; the 6 mandatory icons fill the end of the list, leaving the first 4
  // places for singles.
  ASSERT_EQ(init.iconNumbersToUse.size(), 10u);
  for (int m = 1; m <= 6; ++m)  // mandatory ones stand at the end
    EXPECT_NE(std::find(init.iconNumbersToUse.begin() + 4, init.iconNumbersToUse.end(), m), init.iconNumbersToUse.end());
  EXPECT_EQ(init.singleIconNumbers, (std::set<int>(init.iconNumbersToUse.begin(), init.iconNumbersToUse.begin() + 4)));
  auto counts = IconCounts(level->allTiles);
  for (auto [icon, n] : counts) {
    EXPECT_EQ(n % 3, 0) << icon;
    if (init.singleIconNumbers.contains(icon)) {
      // A single icon is used for exactly one triple, while the others may repeat in further
      // multiples of three.
      EXPECT_EQ(n, 3) << icon;
    }
  }
  EXPECT_EQ(counts.count(0), 0u);
  EXPECT_EQ(init.maxStackSize, 7);
}

TEST_F(InitializerTest, SixTilesDealOneTripleAtATime) {
  for (int seed = 1; seed <= 5; ++seed) {
    // The seed has to be set before Build, since the icons are dealt there. Five seeds keep one
    // lucky deal from passing the test.
    engine::Random::InitState(static_cast<uint32_t>(seed));
    auto level = Build({FlatRows(6)}, std::make_unique<GameLevelInitializer>(Set(0, 20)));
    EXPECT_TRUE(level->levelInitializer->singleIconNumbers.empty());
    std::vector<Tile*> byOrder = level->allTiles;
    // Sorts a copy by deal order, leaving the level's own list as it was. Indices 0 to 2 must
    // share an icon and index 3 must start another.
    std::sort(byOrder.begin(), byOrder.end(), [](auto a, auto b) { return a->initialzeIndex < b->initialzeIndex; });
    EXPECT_EQ(byOrder[0]->iconNumber, byOrder[1]->iconNumber);
    EXPECT_EQ(byOrder[1]->iconNumber, byOrder[2]->iconNumber);
    EXPECT_NE(byOrder[2]->iconNumber, byOrder[3]->iconNumber);
  }
}

TEST_F(InitializerTest, UpperTilesAreDealtAfterEverythingBelow) {
  auto level = Build({FlatRows(9), {"11t 11t 11t", "11t 11t 11t"}, {"t t t"}},
                     std::make_unique<GameLevelInitializer>(Set(6, 20)));
  // The layers hold 9, 6 and 3 tiles, 18 in all, so the deal comes out in whole triples.
  for (const Tile* t : level->allTiles)
    for (const Tile* b : t->GetTilesBelow()) EXPECT_LT(b->initialzeIndex, t->initialzeIndex) << t->name;
}

TEST_F(InitializerTest, FixedIconsAreKept) {
  auto level = Build({{"t1 t1 t1 t2 t2 t2"}}, std::make_unique<GameLevelInitializer>(Set(6, 20)));
  // The tile set has six mandatory icons, but icons written in the layout take precedence and no
  // others appear.
  EXPECT_EQ(IconCounts(level->allTiles), (std::map<int, int>{{1, 3}, {2, 3}}));
}

TEST_F(InitializerTest, SmallTileSetsAreGuarded) {
  // Fewer icons than the file asks for: logged, the set's icons are used.
  auto level = Build({FlatRows(12)}, std::make_unique<GameLevelInitializer>(Set(0, 2)), 8);
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Test/Fixture.json requires 8 icons but tile set has only 2"), 1);
  // 12 tiles are four triples, shared out between the two icons that exist.
  EXPECT_EQ(IconCounts(level->allTiles).size(), 2u);
  // A single icon for several triples deals it throughout.
  level = Build({FlatRows(9)}, std::make_unique<GameLevelInitializer>(Set(0, 1)), 1);
  EXPECT_EQ(IconCounts(level->allTiles), (std::map<int, int>{{101, 9}}));
  // No icons at all cannot deal anything.
  try {
    Build({FlatRows(3)}, std::make_unique<GameLevelInitializer>(Set(0, 0)));
    ADD_FAILURE();
  } catch (const std::exception& e) {
    // Compared letter by letter, so the spelling here has to match the thrown text.
    EXPECT_STREQ(e.what(), "Not enougth icons in tile set! Want: 0 has: 0+0");
  }
  // A tile count that is no multiple of three.
  try {
    // Four tiles leave one over after a triple, and the build throws instead of returning such a
    // board.
    Build({FlatRows(4)}, std::make_unique<GameLevelInitializer>(Set(6, 20)));
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "All tiles are blocked: 0");
  }
}

TEST_F(InitializerTest, ReshuffleAroundTheTray) {
  // Tray A A B: the board keeps one A and two B for them.
  auto level = Build({{"t1 t1 t1 t2 t2 t2 t3 t3"}, {"11t3 11t4 11t4 11t4"}},
                     std::make_unique<GameLevelInitializer>(Set(6, 20)));
  // Takes the first accessible bottom-layer tile with the icon, so the upper row stays in place.
  // It returns straight after the take, because taking a tile may change the list being walked.
  auto take = [&](int icon) {
    for (Tile* t : level->accessibleTiles)
      if (t->iconNumber == icon && t->layer()->index == 0) return Solver::Take(*level, t);
    return false;
  };
  ASSERT_TRUE(take(3));
  ASSERT_TRUE(take(3));
  ASSERT_TRUE(take(2));
  std::vector<int> before;
  for (const Tile* t : level->stack->tiles()) before.push_back(t->iconNumber);
  ASSERT_EQ(before, (std::vector<int>{3, 3, 2}));
  level->levelInitializer->Reshuffle();
  auto counts = IconCounts(level->allTiles);
  // Of the 9 tiles left on the board, one 3 and two 2s complete the tray and the other 6 form
  // triples. The remainder is checked because those triples may use icons 2 or 3 as well.
  EXPECT_EQ(counts[3] % 3, 1);
  EXPECT_EQ(counts[2] % 3, 2);
  EXPECT_EQ(counts.count(0), 0u);
  std::vector<int> after;
  for (const Tile* t : level->stack->tiles()) after.push_back(t->iconNumber);
  // The reshuffle must leave the tray's icons and their order untouched.
  EXPECT_EQ(after, before);
  Solver solver(*level);
  auto moves = solver.Solve();
  // Compared before the replay, which takes the remaining tiles off the board.
  ASSERT_EQ(moves.size(), level->remainingTiles.size());
  ASSERT_TRUE(Solver::Replay(*level, moves));
  // The finish reason is read after this explicit check, once the replay has made all moves.
  level->CheckFinished();
  EXPECT_EQ(level->finishReason, Level::FinishReason::Success);
}

}  // namespace
}  // namespace tapmatch_test
