#pragma once
// A small player for dealt levels, searching depth first with a bounded number of steps: it first
// plays greedily (finish a triple in the tray, else take the free tile dealt last); when that runs
// out of steps it searches again taking free tiles in the reverse order of dealing only, the order
// the deal promises to keep open.
// It plays on a light copy of the board; Replay then plays the moves found on the level itself.
#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"

namespace tapmatch_test {

using namespace Quorvane::Vessaros::TapMatch::Levels::Model;

class Solver {
 public:
  explicit Solver(const Level& level, int budget = 0) : budget_(budget) {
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
    below_.assign(static_cast<size_t>(n), {});
    for (int a = 0; a < n; ++a)
      for (int b : covers_[static_cast<size_t>(a)]) below_[static_cast<size_t>(b)].push_back(a);
    taken_.assign(static_cast<size_t>(n), false);
    for (const Tile* t : level.stack->tiles())
      if (!t->solved()) ++tray_[t->iconNumber], ++trayCount_;
    if (budget_ <= 0) budget_ = 2 * n + 20;  // steps: the greedy may back off a little
    trayAtStart_ = tray_;
    trayCountAtStart_ = trayCount_;
  }

  // The tiles in the order to take them; empty when no way was found within the budget.
  std::vector<Tile*> Solve() {
    std::vector<int> moves;
    if (!Search(moves)) {
      ResetSearch();
      tripleFirst_ = false;
      greedyFailed_ = true;
      if (!Search(moves)) return {};
    }
    std::vector<Tile*> r;
    for (int m : moves) r.push_back(tiles_[static_cast<size_t>(m)]);
    return r;
  }
  int nodes() const { return nodes_; }
  bool greedyFailed() const { return greedyFailed_; }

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
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(tiles_.size()); ++i)
      if (!taken_[static_cast<size_t>(i)] && Free(i)) {
        open.push_back(i);
      }
    // A tile that finishes a triple in the tray first; otherwise the most recently dealt free
    // tile (the deal keeps the reverse of its order open), then the others.
    auto rank = [&](int i) {
      const Tile* t = tiles_[static_cast<size_t>(i)];
      const int inTray = tray_.contains(t->iconNumber) ? tray_.at(t->iconNumber) : 0;
      return (tripleFirst_ && inTray == 2 ? 1'000'000 : 0) + t->initialzeIndex;
    };
    std::vector<std::pair<int, int>> ranked;
    for (int i : open) ranked.emplace_back(-rank(i), i);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t k = 0; k < ranked.size(); ++k) open[k] = ranked[k].second;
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

  void ResetSearch() {
    nodes_ = 0;
    seen_.clear();
    std::fill(taken_.begin(), taken_.end(), false);
    tray_ = trayAtStart_;
    trayCount_ = trayCountAtStart_;
  }

  int budget_;
  bool tripleFirst_ = true;
  bool greedyFailed_ = false;
  std::map<int, int> trayAtStart_;
  int trayCountAtStart_ = 0;
  int nodes_ = 0;
  std::vector<Tile*> tiles_;
  std::vector<std::vector<int>> covers_;
  std::vector<std::vector<int>> below_;  // tiles each tile lies on
  std::vector<bool> taken_;
  std::unordered_set<std::vector<bool>> seen_;
  std::map<int, int> tray_;
  int trayCount_ = 0;
};

}  // namespace tapmatch_test
