#pragma once
// The connect-four board as a plain model, apart from the discs that fall on screen, and the
// computer's move choice over it.
//
// Players are numbered 1 (red, who begins) and 2 (blue, the computer against the computer). The
// board is indexed [column][row]; row 0 is the top and discs stack up from row Rows - 1.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Quorvane::Vessaros::Connect4 {

class Connect4Board {
 public:
  static constexpr int kMaxColumns = 8;
  static constexpr int kMaxRows = 8;
  using Cell = std::pair<int, int>;  // (column, row)

  // All cells empty. Sizes from 1 to kMaxColumns / kMaxRows; others throw std::invalid_argument.
  Connect4Board(int cols, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  std::optional<int> At(int column, int row) const { return _board[Index(column, row)]; }

  bool ColumnFree(int column) const;
  // Fills the lowest empty cell of the column with the player's disc; false when it is full.
  bool DropCoin(int playerId, int column);
  // Empties the highest filled cell of the column; false when it is empty.
  bool RemoveTopCoin(int column);
  // The player with four in a line, if any. Scanned again only after a change.
  std::optional<int> Winner();
  bool IsFull() const;
  // The two ends of the winning line, the first end first (also for lines longer than four).
  std::vector<Cell> ReturnWinnerPins() const;
  std::string ToString() const;

  // The direction of the winning line in degrees: 90 horizontal, 0 vertical, 45 down to the
  // right, -45 down to the left. Kept from the last line found.
  int WinningRotation = 0;
  // After a winner is found, the cell where the scan met the line.
  std::vector<Cell> WinnerPins;

  // How many full scans Winner has made (the cache's effect shows in it).
  int Scans() const { return scans_; }
  // The row of the highest disc in the column, or -1 when it is empty.
  int TopRow(int column) const;
  // Whether the disc at (column, row) lies on four or more of its player's discs in a line.
  bool MakesLine(int column, int row) const;

 private:
  int Index(int column, int row) const { return column * kMaxRows + row; }
  bool Holds(int column, int row, int player) const {
    return column >= 0 && column < columns_ && row >= 0 && row < rows_ && _board[Index(column, row)] == player;
  }

  std::array<std::optional<int>, kMaxColumns * kMaxRows> _board{};
  int columns_ = 0, rows_ = 0;
  std::optional<int> _winner;
  bool _changed = false;
  int scans_ = 0;
};

struct Ai {
  // The score of the board for blue (2), `maximizingPlayer` telling whose drop comes next:
  // 0 at depth 0 or on a full board, +depth when blue has won, -depth when red has; otherwise the
  // best over the free columns, starting from -1 (blue) or +1 (red). The board is left as it was.
  // A set stop flag makes the search give up and return 0 at once.
  static int MinMax(int depth, Connect4Board& board, bool maximizingPlayer, const std::atomic<bool>* stop = nullptr);

  // Blue's best-scored columns at depth `depth` (each blue drop scored by MinMax with red to
  // reply), in column order; empty when red has already won or the board is full.
  static std::vector<int> BestColumns(int depth, Connect4Board board, const std::atomic<bool>* stop = nullptr);
  // One of BestColumns drawn uniformly with `rnd`, or -1 when there is none (or the search stopped).
  static int ChooseColumn(int depth, const Connect4Board& board, std::mt19937& rnd,
                          const std::atomic<bool>* stop = nullptr);
  // The search depth of a difficulty whose strength range tops at `upper`: floor(upper * 7).
  static int DepthFor(float upper);
};

}  // namespace Quorvane::Vessaros::Connect4
