/*
 * Copies the board and tray into a small search state and tries picks depth first, undoing each
 * one that leads nowhere. Check builds the cover lists and the starting tray once; Run then works
 * only on flags and counters, so the level itself is not changed.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/BoardSolver.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

namespace {

struct Search {
  std::vector<const Tile*> tiles;
  std::vector<std::vector<int>> coveredBy;  // tiles lying over each tile
  std::vector<char> taken;
  std::map<int, int> tray;
  int trayCount = 0;
  int budget = 0;
  int nodes = 0;
  int left = 0;
  std::set<std::vector<char>> seen;

  bool Free(int i) const {
    for (int c : coveredBy[static_cast<size_t>(i)])
      if (!taken[static_cast<size_t>(c)]) return false;
    return true;
  }

  bool Run() {
    if (left == 0) return true;
    if (++nodes > budget) return false;
    // The set of taken tiles is enough as a key: the starting tray is fixed, so the same picks in
    // another order leave the same tray.
    if (!seen.insert(taken).second) return false;
    std::vector<int> open;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i)
      if (!taken[static_cast<size_t>(i)] && Free(i)) open.push_back(i);
    // Tray count outweighs deal order: two matching icons and index 40 give 2,000,040, ahead of
    // one match and index 90 with 1,000,090.
    auto rank = [&](int i) {
      const Tile* t = tiles[static_cast<size_t>(i)];
      auto it = tray.find(t->iconNumber);
      const int inTray = it == tray.end() ? 0 : it->second;
      return inTray * 1'000'000 + t->initialzeIndex;
    };
    std::stable_sort(open.begin(), open.end(), [&](int a, int b) { return rank(a) > rank(b); });
    for (int i : open) {
      const int icon = tiles[static_cast<size_t>(i)]->iconNumber;
      // This reference stays valid through the recursive Run, because inserting into a std::map
      // does not move its other entries.
      int& inTray = tray[icon];
      const bool triple = inTray == 2;
      if (!triple && trayCount + 1 >= LevelStack::SIZE) continue;  // that tile would fill the tray
      taken[static_cast<size_t>(i)] = 1;
      --left;
      if (triple) {
        inTray = 0;
        // Only two leave the count, as the third tile was never added to it.
        trayCount -= 2;
      } else {
        ++inTray;
        ++trayCount;
      }
      if (Run()) return true;
      if (triple) {
        inTray = 2;
        trayCount += 2;
      } else {
        --inTray;
        --trayCount;
      }
      ++left;
      taken[static_cast<size_t>(i)] = 0;
      // Once the budget is spent, the remaining siblings are skipped and the whole recursion
      // unwinds.
      if (nodes > budget) return false;
    }
    return false;
  }
};

}  // namespace

BoardSolver::Result BoardSolver::Check(const Level& level, int budget) {
  Search s;
  for (const Tile* t : level.allTiles)
    if (t->layer()) s.tiles.push_back(t);
  const int n = static_cast<int>(s.tiles.size());
  s.coveredBy.assign(static_cast<size_t>(n), {});
  for (int a = 0; a < n; ++a)
    for (int b = 0; b < n; ++b) {
      // Tiles are 2 cells wide, so x values 4 and 5 overlap while 4 and 6 only touch.
      const Tile* lo = s.tiles[static_cast<size_t>(a)];
      const Tile* hi = s.tiles[static_cast<size_t>(b)];
      if (hi->layer()->index > lo->layer()->index && std::abs(hi->x() - lo->x()) < 2 && std::abs(hi->y() - lo->y()) < 2)
        s.coveredBy[static_cast<size_t>(a)].push_back(b);
    }
  s.taken.assign(static_cast<size_t>(n), 0);
  // Solved tiles still in the stack are about to vanish and take no room in the search.
  for (const Tile* t : level.stack->tiles())
    if (!t->solved()) ++s.tray[t->iconNumber], ++s.trayCount;
  s.budget = budget;
  s.left = n;
  return s.Run() ? Result::Clearable : Result::NotFound;
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
