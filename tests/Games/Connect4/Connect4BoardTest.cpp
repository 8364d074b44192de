// The connect-four board model and the computer's move choice, without the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "Games/Connect4/Connect4Board.h"

using Quorvane::Vessaros::Connect4::Ai;
using Quorvane::Vessaros::Connect4::Connect4Board;
using Cell = Connect4Board::Cell;

namespace {

// Builds a 7 x 6 board from six text rows, top first: 'R' red, 'B' blue, '.' empty.
Connect4Board Board(const std::vector<std::string>& rows) {
  // Each column is filled from text row 5 upwards, because a dropped coin lands on top of the
  // stack. A coin drawn above a '.' would therefore sink lower than drawn, so the pictures must
  // have no gaps under coins.
  Connect4Board b(7, 6);
  for (int c = 0; c < 7; ++c)
    for (int r = 5; r >= 0; --r) {
      const char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      if (ch != '.') {
        // A character other than 'R' and '.' counts as blue. A refused drop marks the test as
        // failed but lets the board be finished.
        EXPECT_TRUE(b.DropCoin(ch == 'R' ? 1 : 2, c));
      }
    }
  return b;
}

// The plain exhaustive search, step by step as the rules state it: the yardstick for Ai.
int Plain(int depth, Connect4Board& b, bool maximizing) {
  // The depth test comes before the winner test, so a line completed exactly at the horizon scores
  // 0 rather than a win.
  if (depth <= 0) return 0;
  const std::optional<int> w = b.Winner();
  // The score is the depth still left, so a quicker win weighs more: found with 4 left it gives 4,
  // with 2 left only 2. Blue counts upwards, red downwards.
  if (w == 2) return depth;
  if (w == 1) return -depth;
  if (b.IsFull()) return 0;
  // The start value takes part in the result: with blue to move and every reply scoring -3, the
  // answer is still -1, and red to move likewise gives no more than 1. Ai must match these limits
  // too.
  int best = maximizing ? -1 : 1;
  for (int c = 0; c < b.Columns(); ++c) {
    // A full column is skipped without a trace. Each accepted drop is taken back after its
    // subtree, which is why one board can be shared by reference through the whole recursion.
    if (!b.DropCoin(maximizing ? 2 : 1, c)) continue;
    const int s = Plain(depth - 1, b, !maximizing);
    best = maximizing ? std::max(best, s) : std::min(best, s);
    b.RemoveTopCoin(c);
  }
  return best;
}

// Blue's candidate drop is not counted in the depth: Plain gets the full depth with red to move,
// so a drop that wins at once scores `depth`. The board comes by value, leaving the caller's
// untouched.
std::vector<int> PlainBest(int depth, Connect4Board b) {
  if (b.Winner() == 1 || b.IsFull()) return {};
  std::vector<std::pair<int, int>> scored;
  for (int c = 0; c < 7; ++c)
    if (b.DropCoin(2, c)) {
      scored.push_back({c, Plain(depth, b, false)});
      b.RemoveTopCoin(c);
    }
  // Scores stay within plus or minus the depth, so -1000 lies below them all and the first column
  // replaces it.
  int best = -1000;
  for (auto& [c, s] : scored) best = std::max(best, s);
  std::vector<int> out;
  // Ties are all kept, in rising column order. The comparison with Ai::BestColumns is between
  // whole vectors, so that order matters.
  for (auto& [c, s] : scored)
    if (s == best) out.push_back(c);
  return out;
}

TEST(Connect4Board, DropsStackFromTheBottomAndFullOrEmptyColumnsRefuse) {
  Connect4Board b(7, 6);
  EXPECT_FALSE(b.RemoveTopCoin(2)) << "an empty column";
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(b.DropCoin(1 + i % 2, 2));
  // Row 0 is the top: the first coin (i = 0, player 1) lies in row 5 and the sixth (i = 5, player
  // 2) in row 0.
  EXPECT_EQ(b.At(2, 5), 1);
  EXPECT_EQ(b.At(2, 0), 2);
  EXPECT_FALSE(b.ColumnFree(2));
  const std::string before = b.ToString();
  EXPECT_FALSE(b.DropCoin(1, 2)) << "a full column";
  EXPECT_EQ(b.ToString(), before);
  EXPECT_FALSE(b.DropCoin(1, 7)) << "outside the board";
  EXPECT_FALSE(b.DropCoin(1, -1));
  ASSERT_TRUE(b.RemoveTopCoin(2));
  EXPECT_FALSE(b.At(2, 0).has_value());
  EXPECT_FALSE(b.IsFull());
  EXPECT_THROW(Connect4Board(0, 6), std::invalid_argument);
  EXPECT_THROW(Connect4Board(7, 99), std::invalid_argument);
}

TEST(Connect4Board, ToStringShowsEachRowFromTheTop) {
  Connect4Board b(3, 2);
  b.DropCoin(1, 0);
  b.DropCoin(2, 0);
  b.DropCoin(2, 2);
  EXPECT_EQ(b.ToString(), "|2| | |\n|1| |2|\n");
}

// Cells are {column, row}. `found` is the single cell the scan stores in WinnerPins, while `first`
// and `second` are the two ends that ReturnWinnerPins works out from it. Rotation is 0 for
// vertical, 90 for horizontal, 45 for down to the right and -45 for down to the left.
struct LineCase {
  const char* name;
  std::vector<std::string> rows;
  int winner, rotation;
  Cell found, first, second;
};

TEST(Connect4Board, LinesInEveryDirectionUpToTheEdgesAndLongerThanFour) {
  const std::vector<LineCase> cases = {
      {"horizontal on the bottom row to the last column",
       {".......", ".......", ".......", ".......", ".......", "BBBRRRR"}, 1, 90, {3, 5}, {3, 5}, {6, 5}},
      {"vertical in the last column from the top",
       {"......B", "......B", "......B", "......B", "......R", "......R"}, 2, 0, {6, 0}, {6, 0}, {6, 3}},
      {"diagonal down to the right ending in the corner",
       {".......", ".......", "...R...", "...BR..", "...BBR.", "...BBBR"}, 1, 45, {3, 2}, {3, 2}, {6, 5}},
      {"anti-diagonal down to the left from the last column",
       {".......", ".......", "......B", ".....BR", "....BRR", "...BRRB"}, 2, -45, {6, 2}, {6, 2}, {3, 5}},
      {"five in a row joined in the middle, to the last column",
       {".......", ".......", ".......", ".......", ".......", "..RRRRR"}, 1, 90, {2, 5}, {2, 5}, {6, 5}},
      {"six on a diagonal", {"R......", "BR.....", "BBR....", "BBBR...", "RBBBR..", "BRBBBR."}, 1, 45, {0, 0}, {0, 0}, {5, 5}},
  };
  for (const LineCase& k : cases) {
    SCOPED_TRACE(k.name);
    Connect4Board b = Board(k.rows);
    EXPECT_EQ(b.Winner(), k.winner);
    EXPECT_EQ(b.WinningRotation, k.rotation);
    ASSERT_EQ(b.WinnerPins.size(), 1u);
    EXPECT_EQ(b.WinnerPins[0], k.found);
    // The ends span the whole line, not just four cells: five in a row from column 2 gives {2, 5}
    // and {6, 5}.
    const std::vector<Cell> ends = b.ReturnWinnerPins();
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0], k.first);
    EXPECT_EQ(ends[1], k.second);
  }
}

TEST(Connect4Board, WinnerIsCachedUntilTheNextChange) {
  Connect4Board b = Board({".......", ".......", ".......", ".......", ".......", "RRR...."});
  EXPECT_FALSE(b.Winner());
  // The count is taken after the first query and compared relatively, so scans made while building
  // the board do not matter.
  const int scans = b.Scans();
  EXPECT_FALSE(b.Winner());
  EXPECT_EQ(b.Scans(), scans) << "no change, no scan";
  b.DropCoin(1, 3);
  EXPECT_EQ(b.Winner(), 1);
  EXPECT_EQ(b.Winner(), 1);
  EXPECT_EQ(b.Scans(), scans + 1);
  // Taking a coin away is a change as well, so the cached win must go. WinningRotation stays
  // behind and means something only while Winner() has a value.
  b.RemoveTopCoin(3);
  EXPECT_FALSE(b.Winner());
  EXPECT_EQ(b.WinningRotation, 90) << "kept from the last line";
}

TEST(Connect4Search, ScoresFollowTheRules) {
  Connect4Board blueWon = Board({".......", ".......", "B......", "B......", "B......", "BRRR..."});
  EXPECT_EQ(Ai::MinMax(0, blueWon, true), 0) << "a won position at depth 0 scores 0";
  EXPECT_EQ(Ai::MinMax(3, blueWon, true), 3);
  Connect4Board redWon = Board({".......", ".......", ".......", ".......", "BBB....", "RRRR..."});
  EXPECT_EQ(Ai::MinMax(4, redWon, false), -4);
  // Red to move with an immediate win: -(depth - 1).
  Connect4Board threat = Board({".......", ".......", ".......", ".......", "BB.....", "RRR...."});
  EXPECT_EQ(Ai::MinMax(3, threat, false), -2);
  // Nothing decided within reach.
  Connect4Board quiet(7, 6);
  EXPECT_EQ(Ai::MinMax(2, quiet, true), 0);
  EXPECT_EQ(Ai::MinMax(2, quiet, false), 0);
  const std::string before = threat.ToString();
  Ai::MinMax(5, threat, false);
  EXPECT_EQ(threat.ToString(), before) << "the search leaves the board as it was";
}

TEST(Connect4Search, EasyTakesAWinAndBlocksOne) {
  // At depth 2 a winning drop scores 2, a drop that lets red finish scores -1 and a block scores
  // 0, so winning beats blocking and blocking beats the rest.
  const int easy = Ai::DepthFor(0.4f);
  EXPECT_EQ(easy, 2);
  EXPECT_EQ(Ai::DepthFor(0.75f), 5);
  EXPECT_EQ(Ai::DepthFor(1.0f), 7);
  // Blue has three on column 6 and red three on the bottom row: winning comes first.
  EXPECT_EQ(Ai::BestColumns(easy, Board({".......", ".......", "......B", "......B", "......B", "RRR...R"})),
            std::vector<int>{6});
  // Red threatens the bottom row at column 3: the only column that does not lose.
  EXPECT_EQ(Ai::BestColumns(easy, Board({".......", ".......", ".......", ".......", "B.....B", "RRR...B"})),
            std::vector<int>{3});
  EXPECT_TRUE(Ai::BestColumns(easy, Board({".......", ".......", ".......", ".......", "BBB....", "RRRR..."})).empty())
      << "red has already won";
}

TEST(Connect4Search, ChoosesTheSameColumnsAsThePlainSearch) {
  const std::vector<std::vector<std::string>> positions = {
      {".......", ".......", ".......", ".......", ".......", "...R..."},
      {".......", ".......", ".......", "...B...", "...R...", "..RBR.."},
      {".......", ".......", "..B....", "..RR...", "..BBR..", ".RRBB.R"},
      {"R.B.R.B", "B.R.B.R", "RRBBRRB", "BBRRBBR", "RRBBRRB", "BBRRBBR"},
      {".......", ".......", ".......", ".......", "B.....B", "RRR...B"},
  };
  for (size_t i = 0; i < positions.size(); ++i)
    for (int depth : {2, 4, 5}) {
      SCOPED_TRACE("position " + std::to_string(i) + " depth " + std::to_string(depth));
      Connect4Board b = Board(positions[i]);
      EXPECT_EQ(Ai::BestColumns(depth, b), PlainBest(depth, b));
      for (bool maximizing : {true, false}) {
        // Each search gets its own copy, so a coin left behind by one could not distort the other.
        // Comparing exact scores is stricter than comparing the chosen columns.
        Connect4Board x = b, y = b;
        EXPECT_EQ(Ai::MinMax(depth, x, maximizing), Plain(depth, y, maximizing));
      }
    }
}

TEST(Connect4Search, TiesAreDrawnAtRandomAndAStopGivesUp) {
  const Connect4Board empty(7, 6);
  std::mt19937 rnd(5);
  std::set<int> seen;
  // Nothing can be decided on an empty board at depth 2, so all seven columns tie at 0. The fixed
  // seed makes the 40 draws repeatable.
  for (int i = 0; i < 40; ++i) seen.insert(Ai::ChooseColumn(2, empty, rnd));
  EXPECT_GT(seen.size(), 1u) << "equal scores: the choice varies";
  // The flag is already set when the search begins, and -1 stands for no column.
  std::atomic<bool> stop{true};
  EXPECT_EQ(Ai::ChooseColumn(7, empty, rnd, &stop), -1);
}

}  // namespace
