#pragma once
// A small player for dealt levels: greedy (finish a triple in the tray first, then join an icon
// already there, then the icon with most free copies) with a bounded depth-first search behind it.
// It plays on a light copy of the board; Replay then plays the moves found on the level itself.
#include <algorithm>
#include <map>
#include <unordered_set>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"

namespace tapmatch_test {

using namespace Quorvane::Vessaros::TapMatch::Levels::Model;

class Solver {
 public:
  explicit Solver(const Level& level, int budget = 50000) : budget_(budget) {
    tiles_ = level.remainingTiles;
    const int n = static_cast<int>(tiles_.size());
    covers_.assign(static_cast<size_t>(n), {});
    for (int a = 0; a < n; ++a)
      for (int b = 0; b < n; ++b) {
        const Tile* lo = tiles_[static_cast<size_t>(a)];
        const Tile* hi = tiles_[static_cast<size_t>(b)];
        if (hi->layer()->index > lo->layer()->index && std::abs(hi->x() - lo->x()) < 2 && std::abs(hi->y() - lo->y()) < 2)
          covers_[static_cast<size_t>(a)].push_back(b);
      }
    uncovers_.assign(static_cast<size_t>(n), 0);
    for (const auto& c : covers_)
      for (int b : c) ++uncovers_[static_cast<size_t>(b)];
    taken_.assign(static_cast<size_t>(n), false);
    for (const Tile* t : level.stack->tiles())
      if (!t->solved()) ++tray_[t->iconNumber], ++trayCount_;
  }

  // The tiles in the order to take them; empty when no way was found within the budget.
  std::vector<Tile*> Solve() {
    std::vector<int> moves;
    if (!Search(moves)) return {};
    std::vector<Tile*> r;
    for (int m : moves) r.push_back(tiles_[static_cast<size_t>(m)]);
    return r;
  }
  int nodes() const { return nodes_; }

  // Takes a tile as the tray flow does; false when it was not free to take.
  static bool Take(Level& level, Tile* tile) {
    if (std::find(level.accessibleTiles.begin(), level.accessibleTiles.end(), tile) == level.accessibleTiles.end())
      return false;
    const int layerIndex = tile->layer()->index;
    tile->SetLayer(nullptr);
    tile->SetRemoved(true);
    level.RemoveFromAllTiles(tile);
    level.Validate();
    for (Tile* t : level.stack->AddTileAndSolve(tile, layerIndex, false)) level.stack->Remove(t);
    return true;
  }

  // The tiles in the reverse order of dealing, the way the deal keeps open.
  static std::vector<Tile*> ReverseDealOrder(const Level& level) {
    std::vector<Tile*> r = level.remainingTiles;
    std::sort(r.begin(), r.end(), [](const Tile* a, const Tile* b) { return a->initialzeIndex > b->initialzeIndex; });
    return r;
  }

  // Plays the moves on the level; true when every move was legal.
  static bool Replay(Level& level, const std::vector<Tile*>& moves) {
    for (Tile* t : moves)
      if (level.stack->isFull() || !Take(level, t)) return false;
    return true;
  }

 private:
  bool Free(int i) const {
    for (int c : covers_[static_cast<size_t>(i)])
      if (!taken_[static_cast<size_t>(c)]) return false;
    return true;
  }

  bool Search(std::vector<int>& moves) {
    if (static_cast<int>(moves.size()) == static_cast<int>(tiles_.size())) return true;
    if (++nodes_ > budget_) return false;
    // The tray follows from the tiles taken (triples vanish at once): a state seen is a dead end.
    if (!seen_.insert(taken_).second) return false;
    std::map<int, int> freeCopies;
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i)
      if (!taken_[static_cast<size_t>(i)] && Free(i)) {
        open.push_back(i);
        ++freeCopies[tiles_[static_cast<size_t>(i)]->iconNumber];
      }
    auto rank = [&](int i) {
      const int icon = tiles_[static_cast<size_t>(i)]->iconNumber;
      const int inTray = tray_.contains(icon) ? tray_.at(icon) : 0;
      return inTray * 1000 + std::min(freeCopies[icon], 3) * 100 + uncovers_[static_cast<size_t>(i)];
    };
    std::stable_sort(open.begin(), open.end(), [&](int a, int b) { return rank(a) > rank(b); });
    for (int i : open) {
      const int icon = tiles_[static_cast<size_t>(i)]->iconNumber;
      int& inTray = tray_[icon];
      const bool triple = inTray == 2;
      if (!triple && trayCount_ + 1 >= LevelStack::SIZE) continue;
      taken_[static_cast<size_t>(i)] = true;
      inTray = triple ? 0 : inTray + 1;
      trayCount_ += triple ? -2 : 1;
      moves.push_back(i);
      if (Search(moves)) return true;
      moves.pop_back();
      trayCount_ -= triple ? -2 : 1;
      tray_[icon] = triple ? 2 : tray_[icon] - 1;
      taken_[static_cast<size_t>(i)] = false;
      if (nodes_ > budget_) return false;
    }
    return false;
  }

  int budget_;
  int nodes_ = 0;
  std::vector<Tile*> tiles_;
  std::vector<std::vector<int>> covers_;
  std::vector<int> uncovers_;
  std::vector<bool> taken_;
  std::unordered_set<std::vector<bool>> seen_;
  std::map<int, int> tray_;
  int trayCount_ = 0;
};

}  // namespace tapmatch_test
