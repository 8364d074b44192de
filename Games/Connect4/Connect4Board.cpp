/*
 * Keeps the discs of a connect-four position and searches it for blue's reply. Winner scans the
 * whole board and caches its answer until DropCoin or RemoveTopCoin marks it stale; the cell and
 * direction it leaves behind are what ReturnWinnerPins extends to the line's ends. The search
 * avoids that scan: it drops a disc, tests only that disc with MakesLine, recurses and takes it
 * out again. BestColumns gathers the columns with the top score and ChooseColumn draws one.
 */
#include "Games/Connect4/Connect4Board.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace Quorvane::Vessaros::Connect4 {

// Cells live in one fixed array with a stride of kMaxRows whatever the board's size, so (2, 5) is
// at 2 * 8 + 5 = 21; a larger size would index into a neighbouring column or past the end.
Connect4Board::Connect4Board(int cols, int rows) : columns_(cols), rows_(rows) {
  if (cols < 1 || cols > kMaxColumns || rows < 1 || rows > kMaxRows)
    throw std::invalid_argument("Connect4Board: " + std::to_string(cols) + " x " + std::to_string(rows) +
                                " is outside 1.." + std::to_string(kMaxColumns) + " x 1.." + std::to_string(kMaxRows));
}

bool Connect4Board::ColumnFree(int column) const {
  return column >= 0 && column < columns_ && !_board[Index(column, 0)];
}

int Connect4Board::TopRow(int column) const {
  for (int r = 0; r < rows_; ++r)
    if (_board[Index(column, r)]) return r;
  return -1;
}

bool Connect4Board::DropCoin(int playerId, int column) {
  if (!ColumnFree(column)) return false;
  const int top = TopRow(column);
  // ColumnFree has ruled out top == 0, so top - 1 stays on the board. With 6 rows an empty column
  // fills row 5, and one whose highest disc is in row 5 fills row 4.
  _board[Index(column, top < 0 ? rows_ - 1 : top - 1)] = playerId;
  _changed = true;
  return true;
}

bool Connect4Board::RemoveTopCoin(int column) {
  if (column < 0 || column >= columns_) return false;
  const int top = TopRow(column);
  if (top < 0) return false;
  _board[Index(column, top)].reset();
  _changed = true;
  return true;
}

bool Connect4Board::IsFull() const {
  for (int c = 0; c < columns_; ++c)
    if (!_board[Index(c, 0)]) return false;
  return true;
}

std::optional<int> Connect4Board::Winner() {
  if (!_changed) return _winner;
  _changed = false;
  _winner.reset();
  ++scans_;
  for (int c = 0; c < columns_; ++c) {
    for (int r = 0; r < rows_; ++r) {
      const std::optional<int> cell = _board[Index(c, r)];
      if (!cell) continue;
      const bool canH = c + 3 < columns_, canV = r + 3 < rows_;
      // A line is met from its upper or left end, so on 7 x 6 a cell right of column 3 and below
      // row 2 cannot start one.
      if (!canH && !canV) continue;
      bool h = canH, v = canV, d = canH && canV, a = c >= 3 && canV;
      for (int k = 1; k <= 3 && (h || v || d || a); ++k) {
        h = h && _board[Index(c + k, r)] == cell;
        v = v && _board[Index(c, r + k)] == cell;
        d = d && _board[Index(c + k, r + k)] == cell;
        a = a && _board[Index(c - k, r + k)] == cell;
      }
      if (!(h || v || d || a)) continue;
      WinningRotation = h ? 90 : v ? 0 : d ? 45 : -45;
      _winner = cell;
      WinnerPins = {{c, r}};
      return _winner;
    }
  }
  return _winner;
}

std::vector<Connect4Board::Cell> Connect4Board::ReturnWinnerPins() const {
  if (WinnerPins.empty()) return {};
  // Steps along the line's direction (down the board); the first end lies against it.
  int dc = 0, dr = 0;
  switch (WinningRotation) {
    case 0: dc = 0, dr = 1; break;
    case 45: dc = 1, dr = 1; break;
    case 90: dc = 1, dr = 0; break;
    default: dc = -1, dr = 1; break;
  }
  const Cell found = WinnerPins.front();
  const std::optional<int> player = _winner ? _winner : _board[Index(found.first, found.second)];
  // The scan may meet a long line inside it: five discs from (4, 0) down to (0, 4) are found at
  // (3, 1), since lower columns are scanned first, and walking both ways gives (4, 0) and (0, 4).
  auto walk = [&](int sc, int sr) {
    Cell at = found;
    while (player && Holds(at.first + sc, at.second + sr, *player)) at = {at.first + sc, at.second + sr};
    return at;
  };
  return {walk(-dc, -dr), walk(dc, dr)};
}

std::string Connect4Board::ToString() const {
  std::string out;
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < columns_; ++c) {
      out += '|';
      const std::optional<int> cell = _board[Index(c, r)];
      out += cell ? static_cast<char>('0' + *cell) : ' ';
    }
    out += "|\n";
  }
  return out;
}

bool Connect4Board::MakesLine(int column, int row) const {
  const std::optional<int> cell = _board[Index(column, row)];
  if (!cell) return false;
  static constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
  for (const auto& d : kDirections) {
    // The disc itself counts 1, then each side adds up to 3. With discs in columns 2, 3 and 5 of a
    // row, one dropped in 4 gives 1 + 1 + 2 = 4.
    int n = 1;
    for (int k = 1; k < 4 && Holds(column + k * d[0], row + k * d[1], *cell); ++k) ++n;
    for (int k = 1; k < 4 && Holds(column - k * d[0], row - k * d[1], *cell); ++k) ++n;
    if (n >= 4) return true;
  }
  return false;
}

namespace {

constexpr int kInfinity = std::numeric_limits<int>::max() / 2;

// The columns, middle first: the strongest replies come early and cut the search shortest.
struct Order {
  std::array<int, Connect4Board::kMaxColumns> columns{};
  int count = 0;
  explicit Order(int n) : count(n) {
    for (int i = 0; i < n; ++i) columns[static_cast<size_t>(i)] = i;
    const double middle = (n - 1) / 2.0;
    // Equal distances keep the left column first: 7 columns give 3, 2, 4, 1, 5, 0, 6.
    std::stable_sort(columns.begin(), columns.begin() + n,
                     [middle](int a, int b) { return std::abs(a - middle) < std::abs(b - middle); });
  }
};

// The same score as the plain exhaustive search, found with bounds: a result at or below alpha
// only says the true score is no higher, one at or above beta that it is no lower. The starting
// values -1 / +1 act as one more reply that is always there. `won` is the player whose last drop
// made a line (0 when none).
int Search(int depth, Connect4Board& board, bool maximizing, int alpha, int beta, int won, const Order& order,
           const std::atomic<bool>* stop) {
  // Tested before the win, so a line completed by the drop that uses up the depth scores 0.
  if (depth <= 0) return 0;
  if (won == 2) return depth;
  if (won == 1) return -depth;
  if (board.IsFull()) return 0;
  if (stop && stop->load(std::memory_order_relaxed)) return 0;
  const int player = maximizing ? 2 : 1;
  // The starting value also caps what passes up: a blue win worth 5 at blue's own node leaves the
  // red node above at 1 or less. In BestColumns a column therefore scores more than 1 only when
  // its drop wins on the spot.
  int best = maximizing ? -1 : 1;
  if (maximizing) alpha = std::max(alpha, best);
  else beta = std::min(beta, best);
  if (alpha >= beta) return best;
  for (int i = 0; i < order.count; ++i) {
    const int c = order.columns[static_cast<size_t>(i)];
    if (!board.DropCoin(player, c)) continue;
    const int line = board.MakesLine(c, board.TopRow(c)) ? player : 0;
    const int score = Search(depth - 1, board, !maximizing, alpha, beta, line, order, stop);
    board.RemoveTopCoin(c);
    if (maximizing) {
      best = std::max(best, score);
      alpha = std::max(alpha, best);
    } else {
      best = std::min(best, score);
      beta = std::min(beta, best);
    }
    if (alpha >= beta) break;
  }
  return best;
}

}  // namespace

int Ai::MinMax(int depth, Connect4Board& board, bool maximizingPlayer, const std::atomic<bool>* stop) {
  if (depth <= 0) return 0;
  const std::optional<int> w = board.Winner();
  return Search(depth, board, maximizingPlayer, -kInfinity, kInfinity, w.value_or(0), Order(board.Columns()), stop);
}

std::vector<int> Ai::BestColumns(int depth, Connect4Board board, const std::atomic<bool>* stop) {
  if (board.Winner() == 1 || board.IsFull()) return {};
  const Order order(board.Columns());
  std::array<int, Connect4Board::kMaxColumns> scores{};
  std::array<bool, Connect4Board::kMaxColumns> played{};
  int best = -kInfinity;
  for (int i = 0; i < order.count; ++i) {
    const int c = order.columns[static_cast<size_t>(i)];
    if (!board.DropCoin(2, c)) continue;
    const int line = board.MakesLine(c, board.TopRow(c)) ? 2 : 0;
    // A column can only join the best when it reaches the best so far: below that its score
    // need not be exact.
    const int alpha = best == -kInfinity ? -kInfinity : best - 1;
    // The bound is best - 1, not best: with best itself, a column returning exactly that score
    // might only be bounded by it and be wrongly counted as a tie.
    const int score = depth <= 0 ? 0 : Search(depth, board, false, alpha, kInfinity, line, order, stop);
    board.RemoveTopCoin(c);
    scores[static_cast<size_t>(c)] = score;
    // Full columns keep score 0, so without this mark they would join the list when the best is 0.
    played[static_cast<size_t>(c)] = true;
    best = std::max(best, score);
  }
  // A stopped search has returned 0 from its open branches, so the scores mean nothing and are
  // dropped.
  if (stop && stop->load(std::memory_order_relaxed)) return {};
  std::vector<int> columns;
  for (int c = 0; c < board.Columns(); ++c)
    if (played[static_cast<size_t>(c)] && scores[static_cast<size_t>(c)] == best) columns.push_back(c);
  return columns;
}

int Ai::ChooseColumn(int depth, const Connect4Board& board, std::mt19937& rnd, const std::atomic<bool>* stop) {
  const std::vector<int> best = BestColumns(depth, board, stop);
  if (best.empty()) return -1;
  std::uniform_int_distribution<int> draw(0, static_cast<int>(best.size()) - 1);
  return best[static_cast<size_t>(draw(rnd))];
}

int Ai::DepthFor(float upper) { return static_cast<int>(std::floor(upper * 7.0f)); }

}  // namespace Quorvane::Vessaros::Connect4
