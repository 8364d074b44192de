/*
 * Checks the rules of board and tray on levels built tile by tile, without dealing. Board tests
 * place tiles on layers, call Validate and then read what it derives: whether a tile can be taken,
 * whether it is hidden, and which tiles remain. A board change makes those flags unreadable until
 * the next Validate, so the order of calls matters throughout. Tray tests skip the layers and feed
 * tiles straight into a level's stack, looking at slot order, triples, capacity and undo.
 */
#include <gtest/gtest.h>

#include "tests/Games/Separate/64_TAPMATCH/TapMatchTest.h"

namespace tapmatch_test {
namespace {

using BoardTest = TapMatchTest;

// Grid position of a tile's first cell. A tile fills 2x2 cells, so an offset of 1 overlaps by half
// and an offset of 2 only touches.
struct Placed {
  int layer, x, y;
};

TEST_F(BoardTest, AccessibilityAndCoverFromLayouts) {
  struct Case {
    const char* what;
    std::vector<Placed> above;  // tiles over a layer-0 tile at (0, 0)
    // Not opposites: a tile that is partly covered is neither accessible nor fully covered.
    bool accessible, covered;
  };
  // The low tile holds cells (0,0) to (1,1). Tiles at x=1 and x=-1 on one layer hide columns 1 and
  // 0, which is all of it. The last case splits the same two halves over layers 1 and 2 and does
  // not count as full cover, because a single layer has to hide the whole tile.
  const Case cases[] = {
      {"nothing above", {}, true, false},
      {"half over", {{1, 1, 0}}, false, false},
      {"two halves fill it", {{1, 1, 0}, {1, -1, 0}}, false, true},
      {"straight over", {{1, 0, 0}}, false, true},
      {"corner over", {{1, 1, 1}}, false, false},
      {"next to it only", {{1, 2, 0}}, true, false},
      {"full cover two layers up", {{2, 0, 0}}, false, true},
      {"half on one layer, full higher", {{1, 0, 1}, {2, 0, 0}}, false, true},
      {"two halves on different layers", {{1, 1, 0}, {2, -1, 0}}, false, false},
  };
  for (const Case& c : cases) {
    auto level = EmptyLevel(3);
    Tile* low = Place(*level, 0, 0, 0);
    for (const Placed& p : c.above) Place(*level, p.layer, p.x, p.y);
    level->Validate();
    EXPECT_EQ(low->isAccessible(), c.accessible) << c.what;
    EXPECT_EQ(low->isFullyCovered(), c.covered) << c.what;
    // The level's list of accessible tiles has to agree with the tile's own flag.
    EXPECT_EQ(std::find(level->accessibleTiles.begin(), level->accessibleTiles.end(), low) !=
                  level->accessibleTiles.end(),
              c.accessible)
        << c.what;
  }
}

TEST_F(BoardTest, PositionsAtTheGridEdge) {
  struct Case {
    int x, y;
    bool ok;
  };
  // The last valid position is 22/26, where the tile fills columns 22 and 23 and rows 26 and 27.
  // At x=23 the first column would still fit and only the second falls outside, which is enough to
  // refuse the tile.
  const Case cases[] = {{22, 26, true}, {-3, -3, true}, {23, 0, false}, {0, 27, false}, {-4, 0, false}, {0, -4, false}};
  for (const Case& c : cases) {
    auto level = EmptyLevel(1);
    if (c.ok) {
      EXPECT_NO_THROW(Place(*level, 0, c.x, c.y)) << c.x << "," << c.y;
    } else {
      try {
        Place(*level, 0, c.x, c.y);
        ADD_FAILURE() << c.x << "," << c.y << " accepted";
      } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Invalid tile position: layer:0  x:" + std::to_string(c.x) + "  y:" + std::to_string(c.y));
      }
      // A refused tile must not leave some of its cells written on the layer.
      EXPECT_TRUE(level->layers[0]->IsAreaEmpty(-3, -3, 30, 34));
    }
  }
}

TEST_F(BoardTest, OverlapOnOneLayerNamesFirstCellAndLeavesNoTrace) {
  auto level = EmptyLevel(1);
  Tile* first = Place(*level, 0, 1, 1);
  Tile* second = level->Adopt(std::make_unique<Tile>());
  // The position is set before the layer, since X and Y are locked once a tile is on one. The tile
  // covers 0/0 to 1/1 and so shares just the cell 1/1 with the first.
  second->SetX(0);
  second->SetY(0);
  second->name = "B";
  try {
    second->SetLayer(level->layers[0].get());
    FAIL() << "overlap accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "Layer 0 already has a tile at 1/1: Tile_L0_Y1_X1 (B wants to go there)");
  }
  // After the failed move the tile belongs to no layer, and the layer's list still holds only the
  // first tile.
  EXPECT_EQ(second->layer(), nullptr);
  EXPECT_EQ(level->layers[0]->GetTileAtPosition(0, 0), nullptr);  // written before the clash, cleared
  EXPECT_EQ(level->layers[0]->GetTileAtPosition(1, 1), first);
  EXPECT_EQ(level->layers[0]->allTiles.size(), 1u);
}

TEST_F(BoardTest, GuardedChanges) {
  auto level = EmptyLevel(2);
  Tile* t = Place(*level, 0, 0, 0);
  // The inner catch checks the message and rethrows, so that the outer macro can check that
  // something was thrown at all.
  EXPECT_THROW(
      {
        try {
          t->SetX(4);
        } catch (const std::exception& e) {
          EXPECT_STREQ(e.what(), "Cannot change X when on layer");
          throw;
        }
      },
      std::exception);
  try {
    t->SetY(4);
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Cannot change Y when on layer");
  }
  Tile* unnamed = level->Adopt(std::make_unique<Tile>());
  try {
    unnamed->SetLayer(level->layers[1].get());
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Cannot add tile without name to layer!");
  }
  // Reading flags of a changed board before validating it.
  level->Validate();
  // Setting the flag and taking it back still invalidates the layer; it does not compare the end
  // state with the start.
  t->SetRemoved(true);
  t->SetRemoved(false);
  try {
    (void)t->isAccessible();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "layer is invalid!");
  }
  level->Validate();
  // The new tile touches only layer 1, yet the flag of a tile on layer 0 can't be read either,
  // because it depends on the layer above.
  Tile* top = Place(*level, 1, 4, 4);
  try {
    (void)t->isAccessible();
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "next layer is invalid!");
  }
  level->Validate();
  EXPECT_TRUE(t->isAccessible());
  EXPECT_EQ(top->ToString(), "Tile_L1_Y4_X4:Tile(0)");
  top->SetRemoved(true);
  top->SetSolved(true);
  EXPECT_EQ(top->ToString(), "Tile_L1_Y4_X4:Tile(0,removed,solved)");
}

TEST_F(BoardTest, TakingTheTileAboveFreesTheOneBelowOnce) {
  auto level = EmptyLevel(2);
  Tile* low = Place(*level, 0, 0, 0);
  Tile* top = Place(*level, 1, 1, 0);
  level->Validate();
  ASSERT_FALSE(low->isAccessible());
  int updates = 0;
  low->OnUpdated.AddListener([&] { ++updates; });
  // Removal alone does not refresh the lower tile; the Validate that follows does, and raises its
  // update.
  top->SetRemoved(true);
  level->Validate();
  EXPECT_TRUE(low->isAccessible());
  EXPECT_EQ(updates, 1);
  level->Validate();  // nothing changed: no second update
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(level->remainingTiles, std::vector<Tile*>{low});
  // Putting it back covers the lower tile again.
  top->SetLayer(nullptr);
  // A removed tile is still in the level's list, so it is detached from both layer and list before
  // being put back.
  level->RemoveFromAllTiles(top);
  top->PutBack(1);
  EXPECT_FALSE(low->isAccessible());
  EXPECT_EQ(updates, 2);
  // Both tiles hold cell (1,0) and the higher layer wins; (0,0) belongs to the low tile alone.
  EXPECT_EQ(level->GetTileAtPosition(1, 0), top);
  EXPECT_EQ(level->GetTileAtPosition(0, 0), low);
}

TEST_F(BoardTest, TilesBelowAndBlockedIcons) {
  auto level = EmptyLevel(3);
  Tile* a = Place(*level, 0, 0, 0, 1);
  Tile* b = Place(*level, 0, 2, 0, 2);
  Tile* mid = Place(*level, 1, 1, 1, 3);
  Tile* top = Place(*level, 2, 1, 0, 4);
  EXPECT_TRUE(a->GetTilesBelow().empty());
  // The middle tile's cells (1,1) and (2,1) lie over a and b; its lower row has nothing beneath
  // it. The order in these lists comes from going down each column before moving right, and a tile
  // met twice is listed once.
  EXPECT_EQ(mid->GetTilesBelow(), (std::vector<Tile*>{a, b}));
  // Cells (1,0) and (2,0) are only on layer 0; (1,1) and (2,1) hit the middle tile first.
  EXPECT_EQ(top->GetTilesBelow(), (std::vector<Tile*>{a, mid, b}));
  a->ComputeBlockedIconNumbers();
  b->ComputeBlockedIconNumbers();
  mid->ComputeBlockedIconNumbers();
  top->ComputeBlockedIconNumbers();
  EXPECT_TRUE(a->blockedIconNumbers.empty());
  EXPECT_EQ(mid->blockedIconNumbers, (std::set<int>{1, 2}));
  // These are the icons of the tiles found below: 1 from a, 3 from the middle tile and 2 from b.
  EXPECT_EQ(top->blockedIconNumbers, (std::set<int>{1, 2, 3}));
}

TEST_F(BoardTest, FinishIsRaisedOncePerFinish) {
  auto level = EmptyLevel(1);
  std::vector<Level::FinishReason> raised;
  FinishListener listener([&](Level& l) { raised.push_back(l.finishReason); });
  // Empty board and a full tray: success wins.
  for (int i = 0; i < LevelStack::SIZE; ++i) {
    Tile* t = level->Adopt(std::make_unique<Tile>());
    // Different icons, so no triple forms and the tray stays full.
    t->iconNumber = i + 1;
    level->stack->AddTileAndSolve(t, 0, false);
  }
  level->Validate();
  level->CheckFinished();
  level->CheckFinished();
  ASSERT_EQ(raised, std::vector<Level::FinishReason>{Level::FinishReason::Success});
  // Ignored, because the level is already finished and keeps its first reason.
  level->TriggerFinished(Level::FinishReason::StackIsFull);
  EXPECT_EQ(raised.size(), 1u);
  // After a continue, with tiles left and the tray still full.
  level->Continue();
  // With a tile left on the board success no longer applies, so the full tray decides.
  Place(*level, 0, 0, 0, 9);
  level->Validate();
  level->CheckFinished();
  EXPECT_EQ(raised, (std::vector<Level::FinishReason>{Level::FinishReason::Success, Level::FinishReason::StackIsFull}));
  EXPECT_EQ(level->continuedCount, 1);
  EXPECT_TRUE(level->finished);
}

TEST_F(BoardTest, FirstEmptyLayerIsNeverTheBottomOne) {
  auto bare = EmptyLevel(0);
  // With no layers at all, the layer handed out gets index 0.
  EXPECT_EQ(bare->GetFirstEmptyLayer()->index, 0);
  auto level = EmptyLevel(1);  // layer 0 exists and is empty
  EXPECT_EQ(level->GetFirstEmptyLayer()->index, 1);
  EXPECT_EQ(level->GetFirstEmptyLayer()->index, 1);  // still empty: used again
  EXPECT_EQ(level->layers.size(), 2u);
}

using TrayTest = TapMatchTest;

// A level used only for its tray. The level owns the tiles, so the returned pointers stay usable
// after a tile leaves the tray.
class TrayFixture {
 public:
  Level level;
  Tile* Add(int icon, bool allowOverProvision = false) {
    Tile* t = level.Adopt(std::make_unique<Tile>());
    t->iconNumber = icon;
    last = level.stack->AddTileAndSolve(t, 0, allowOverProvision);
    return t;
  }
  // Icons in slot order, including solved tiles that have not been removed yet.
  std::vector<int> Icons() const {
    std::vector<int> r;
    for (const Tile* t : level.stack->tiles()) r.push_back(t->iconNumber);
    return r;
  }
  // Result of the latest successful Add: the three tiles of a completed triple, or empty.
  std::vector<Tile*> last;
};

TEST_F(TrayTest, TilesJoinTheirIconAndTriplesVanish) {
  TrayFixture f;
  Tile* a1 = f.Add(1);
  f.Add(2);
  Tile* a2 = f.Add(1);
  EXPECT_EQ(f.Icons(), (std::vector<int>{1, 1, 2}));
  f.Add(2);
  EXPECT_EQ(f.Icons(), (std::vector<int>{1, 1, 2, 2}));
  Tile* a3 = f.Add(1);
  EXPECT_EQ(f.last, (std::vector<Tile*>{a1, a2, a3}));
  EXPECT_TRUE(a1->solved() && a2->solved() && a3->solved());
  EXPECT_EQ(f.Icons(), (std::vector<int>{1, 1, 1, 2, 2}));  // listed until the tray flow removes them
  // A new icon-1 tile goes right after the solved ones; only unsolved tiles count for its triple.
  Tile* a4 = f.Add(1);
  EXPECT_EQ(f.level.stack->IndexOf(a4), 3);
  EXPECT_TRUE(f.last.empty());
  for (Tile* t : {a1, a2, a3}) f.level.stack->Remove(t);
  EXPECT_EQ(f.Icons(), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(f.level.stack->IndexOf(a1), -1);
  // Counts arrivals: six tiles were added, and removing three does not lower it.
  EXPECT_EQ(f.level.stack->totalStackedCount, 6);
}

TEST_F(TrayTest, FullTrayRefusesUnlessOverProvisioned) {
  TrayFixture f;
  for (int i = 1; i <= 6; ++i) f.Add(i);
  EXPECT_FALSE(f.level.stack->isFull());
  f.Add(7);
  EXPECT_TRUE(f.level.stack->isFull());
  try {
    f.Add(8);
    ADD_FAILURE();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Stack is full!");
  }
  // The refused tile changed neither the entries nor the arrival count.
  EXPECT_EQ(f.level.stack->entries.size(), 7u);
  EXPECT_EQ(f.level.stack->totalStackedCount, 7);
  f.Add(8, true);
  EXPECT_EQ(f.level.stack->entries.size(), 8u);

  TrayFixture g;
  for (int i : {1, 1, 2, 3, 4, 5}) g.Add(i);
  // Seven tiles are now listed but three are solved, and only the four unsolved ones count towards
  // a full tray.
  g.Add(1);  // completes a triple instead of filling the tray
  EXPECT_FALSE(g.level.stack->isFull());
  EXPECT_FALSE(g.level.stack->isEmpty());
}

TEST_F(TrayTest, BackTakesTheLatestArrivalNotTheLastSlot) {
  TrayFixture f;
  f.Add(1);
  Tile* b = f.Add(2);
  // Joins the first icon-1 tile in slot 1 and pushes b to slot 2, so the latest arrival is not in
  // the last slot.
  Tile* a2 = f.Add(1);
  auto e = f.level.stack->RemoveLastEntry();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->tile, a2);
  EXPECT_EQ(f.Icons(), (std::vector<int>{1, 2}));
  Tile* c = f.Add(3);
  c->stacking = true;  // still flying in
  e = f.level.stack->RemoveLastEntry();
  ASSERT_TRUE(e);
  // The tile still in flight is passed over although it arrived later, and b is taken instead.
  EXPECT_EQ(e->tile, b);
  TrayFixture empty;
  EXPECT_FALSE(empty.level.stack->RemoveLastEntry());
}

}  // namespace
}  // namespace tapmatch_test
