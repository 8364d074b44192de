/*
 * Deals icons to the tiles of a level so that they come in triples. It works backwards, from the
 * bottom tiles up: opened triples wait in stackIconNumbers, and each step gives one waiting icon
 * to a tile whose tiles below are already filled, picked at random among the best scores.
 * Initialize chooses the icons and their order and then steps until no open tile is left.
 * Reshuffle deals the icons already on the board again and ends with exactly the tray's icons
 * still waiting; it relies on the level and stack size set by an earlier Initialize.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelInitializer.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Libreria/ListUtil.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

using Shared::Utils::ListUtil;

namespace {

// Removes a single occurrence; the result tells whether there was one.
bool RemoveOne(std::vector<int>& list, int value) {
  auto it = std::find(list.begin(), list.end(), value);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

}  // namespace

// ---- TileSet ----

int TileSet::IconsCountOfChapter(int chapterNumber) {
  if (chapterNumber <= 2) return 12;
  if (chapterNumber <= 5) return 16;
  return 20;
}

TileSet TileSet::ForChapter(int chapterNumber) {
  TileSet set;
  const int count = IconsCountOfChapter(chapterNumber);
  // Icons are numbered from 1, because 0 marks a tile without an icon.
  for (int i = 1; i <= count; ++i) (i <= MANDATORY_ICONS_COUNT ? set.mandatoryIconNumbers : set.otherIconNumbers).push_back(i);
  return set;
}

// ---- LevelInitializer ----

void LevelInitializer::ResetState() {
  stackIconNumbers.clear();
  blockedStackCount = 0;
  initializeIndex = 0;
}

// Counts the tiles as they are now, so it has to be called before dealing starts. The division
// rounds down: 10 open tiles give 3 triples.
int LevelInitializer::TriplesToDeal() const {
  // Only the tiles the file leaves without an icon are dealt; tiles with a fixed icon owe nothing.
  int open = 0;
  for (const Tile* t : level->allTiles)
    if (t->iconNumber == 0) ++open;
  return open / 3;
}

// During a pass the layout must not change, as the first answer for a tile is reused. Callers keep
// pointers to the returned list; they survive later insertions, since unordered_map does not move
// its elements.
const std::vector<Tile*>& LevelInitializer::TilesBelow(Tile* tile) {
  if (!cacheBelow_) {
    // Outside a pass each lookup gets its own entry, valid for this step.
    auto& entry = belowCache_[tile];
    entry = tile->GetTilesBelow();
    return entry;
  }
  auto [it, fresh] = belowCache_.try_emplace(tile);
  if (fresh) it->second = tile->GetTilesBelow();
  return it->second;
}

namespace {
// Turns the lookup cache on for one pass.
struct CachePass {
  bool& flag;
  std::unordered_map<const Tile*, std::vector<Tile*>>& cache;
  CachePass(bool& f, std::unordered_map<const Tile*, std::vector<Tile*>>& c) : flag(f), cache(c) {
    cache.clear();
    flag = true;
  }
  // Runs on a throw too, so a failed pass leaves no stale lists behind.
  ~CachePass() {
    flag = false;
    cache.clear();
  }
};
}  // namespace

void LevelInitializer::Initialize(Level& target) {
  level = &target;
  CachePass pass(cacheBelow_, belowCache_);
  cappedIconsCount = level->levelJson.iconsCount;
  if (tileSet.totalIconsCount() < cappedIconsCount) {
    Shared::Log::Error(level->path + " requires " + std::to_string(cappedIconsCount) +
                       " icons but tile set has only " + std::to_string(tileSet.totalIconsCount()));
    cappedIconsCount = tileSet.totalIconsCount();
  }
  maxStackSize = GetAdjustedMaxStackSize(level->levelJson.initializeStackSize);
  ResetState();
  iconNumbersToUse.clear();
  singleIconNumbers.clear();
  // Must precede the place order, which is built from the icons chosen here.
  InitializeIconNumbersToUse();
  InitializeIconNumbersPlaceOrder();

  // Icons fixed by the file still block what is dealt above them.
  for (const auto& layer : level->layers)
    for (Tile* t : layer->allTiles)
      if (t->iconNumber != 0) t->ComputeBlockedIconNumbers();

  // The open tiles must come in a multiple of three. With 10, three triples fill 9, and the step
  // for the tenth finds no waiting icon and throws.
  std::vector<Tile*> tiles;
  for (Tile* t : level->allTiles)
    if (t->iconNumber == 0) tiles.push_back(t);
  while (!tiles.empty()) InitializeNextTile(tiles, false);
  if (!stackIconNumbers.empty())
    throw std::logic_error("Stack isn't empty after initialize: " + ListUtil::ToString(stackIconNumbers));
}

void LevelInitializer::InitializeIconNumbersToUse() {
  int wanted = cappedIconsCount;
  std::vector<int> fixedIcons;
  for (const Tile* t : level->allTiles)
    if (t->iconNumber != 0) fixedIcons.push_back(t->iconNumber);

  std::vector<int> pool = tileSet.mandatoryIconNumbers;
  auto takeFixed = [&] {
    for (auto it = fixedIcons.begin(); it != fixedIcons.end();) {
      // Each distinct fixed icon uses up one of the wanted icons and leaves the pool, so it is not
      // dealt again. Further copies no longer match and count nothing.
      if (RemoveOne(pool, *it)) {
        --wanted;
        it = fixedIcons.erase(it);
      } else {
        ++it;
      }
    }
  };
  takeFixed();
  while (static_cast<int>(iconNumbersToUse.size()) < wanted && !pool.empty())
    iconNumbersToUse.push_back(ListUtil::RemoveRandomItem(pool));
  pool.insert(pool.end(), tileSet.otherIconNumbers.begin(), tileSet.otherIconNumbers.end());
  takeFixed();
  // More icon kinds than triples could not all be placed.
  const int n = std::min(wanted, TriplesToDeal());
  while (static_cast<int>(iconNumbersToUse.size()) < n) {
    if (pool.empty())
      throw std::runtime_error("Not enougth icons in tile set! Want: " + std::to_string(wanted) +
                               " has: " + std::to_string(tileSet.mandatoryIconNumbers.size()) + "+" +
                               std::to_string(tileSet.otherIconNumbers.size()));
    // Put in front of the mandatory icons, because the front of the list supplies the single
    // icons, while the back is what repeats.
    iconNumbersToUse.insert(iconNumbersToUse.begin(), ListUtil::RemoveRandomItem(pool));
  }
}

void LevelInitializer::InitializeIconNumbersPlaceOrder() {
  const int k = static_cast<int>(iconNumbersToUse.size());
  const int h = k / 2;
  singleIconNumbers.clear();
  // Single icons are dealt as one triple only. With 6 icons, h is 3 and the first 2 are single.
  if (k >= 4)
    for (int i = 0; i < h - 1; ++i) singleIconNumbers.insert(iconNumbersToUse[static_cast<size_t>(i)]);
  iconNumbersPlaceOrder.clear();
  iconNumbersPlaceOrderIndex = 0;
  const int triples = TriplesToDeal();
  if (triples > 0 && k == 0)
    throw std::runtime_error("Not enougth icons in tile set! Want: " + std::to_string(cappedIconsCount) +
                             " has: " + std::to_string(tileSet.mandatoryIconNumbers.size()) + "+" +
                             std::to_string(tileSet.otherIconNumbers.size()));
  // After the last icon the walk goes on at the first repeating icon; a list too short to have
  // single icons repeats from its start.
  const int restart = std::max(h - 1, 0);
  int pos = 0;
  for (int i = 0; i < triples; ++i) {
    iconNumbersPlaceOrder.push_back(iconNumbersToUse[static_cast<size_t>(pos)]);
    // With 6 icons and 10 triples the walk takes indexes 0 to 5 and then 2 to 5 again: the two
    // single icons once, the other four twice.
    if (++pos >= k) pos = restart;
  }
  ListUtil::Shuffle(iconNumbersPlaceOrder);
}

Tile* LevelInitializer::InitializeNextTile(std::vector<Tile*>& tiles, bool allowStackOverProvision) {
  const int unopened = static_cast<int>(iconNumbersPlaceOrder.size()) - iconNumbersPlaceOrderIndex;
  // Fewer waiting icons are allowed as the unopened triples run out: 10 left give at most 8, 1
  // left gives 3. A maxStackSize below 3 would let nothing open.
  const int limit = std::min(maxStackSize, unopened / 2 + 3);
  while (iconNumbersPlaceOrderIndex < static_cast<int>(iconNumbersPlaceOrder.size()) &&
         (allowStackOverProvision || static_cast<int>(stackIconNumbers.size()) + 3 <= limit)) {
    const int icon = iconNumbersPlaceOrder[static_cast<size_t>(iconNumbersPlaceOrderIndex++)];
    stackIconNumbers.insert(stackIconNumbers.end(), 3, icon);
  }
  // The first blockedStackCount entries stand for the tray and may not be placed, so at least one
  // entry must lie behind them.
  if (blockedStackCount >= static_cast<int>(stackIconNumbers.size()))
    throw std::runtime_error("All tiles are blocked: " + std::to_string(blockedStackCount));

  // Candidates: tiles whose tiles below all have an icon, so the board fills upwards.
  struct Candidate {
    Tile* tile;
    const std::vector<Tile*>* below;
  };
  std::vector<Candidate> candidates;
  for (Tile* t : tiles) {
    const std::vector<Tile*>& below = TilesBelow(t);
    if (std::all_of(below.begin(), below.end(), [](const Tile* b) { return b->iconNumber != 0; }))
      candidates.push_back({t, &below});
  }

  // The score depends on the tile and the icon only: one per icon owed, shared by its slots.
  std::map<int, std::vector<const Tile*>> shownOnBoard;  // icon -> board tiles showing it
  std::map<int, int> copies;
  for (size_t s = static_cast<size_t>(blockedStackCount); s < stackIconNumbers.size(); ++s)
    shownOnBoard.try_emplace(stackIconNumbers[s]);
  for (int icon : stackIconNumbers) ++copies[icon];
  for (const Tile* t : level->allTiles)
    if (auto it = shownOnBoard.find(t->iconNumber); it != shownOnBoard.end() && !t->removed()) it->second.push_back(t);

  auto score = [&](int icon, const Candidate& c) {
    int total = 0;
    if (singleIconNumbers.contains(icon)) {
      const int n = copies[icon];
      if (n < 1 || n > 3) throw std::logic_error("Cannot happen! " + std::to_string(n));
      // A single icon just opened is pushed onto the board at once, its second copy follows
      // loosely, and the last is held back as long as others score better. This spreads the triple
      // over the deal.
      total += n == 1 ? -300 : n == 2 ? 5 : 300;
    }
    for (const Tile* b : *c.below) {
      // Strongly avoids the same icon directly on top of itself.
      if (b->iconNumber == icon) total -= 150;
      if (b->blockedIconNumbers.contains(icon)) total += 50;
    }
    for (const Tile* o : shownOnBoard[icon]) {
      if (o->layer() != c.tile->layer() || o == c.tile) continue;
      // Keeps equal icons on a layer apart. Each axis counts alone: an offset of 0 costs 40, 1
      // costs 20, 2 or more nothing, so a tile in the same column costs 40 however far away it is.
      total -= 20 * std::max(0, 2 - std::abs(o->x() - c.tile->x()));
      total -= 20 * std::max(0, 2 - std::abs(o->y() - c.tile->y()));
    }
    return total;
  };

  std::vector<TilePlacement> best;
  int bestScore = 0;
  std::map<std::pair<int, size_t>, int> scored;
  for (size_t s = static_cast<size_t>(blockedStackCount); s < stackIconNumbers.size(); ++s) {
    const int icon = stackIconNumbers[s];
    for (size_t ci = 0; ci < candidates.size(); ++ci) {
      // Equal icons share one score, yet every stack slot adds its own entry to the draw. An icon
      // with three waiting copies is thus listed three times per tile.
      auto [it, fresh] = scored.try_emplace({icon, ci}, 0);
      if (fresh) it->second = score(icon, candidates[ci]);
      const int sc = it->second;
      // The empty test lets the first score stand even when it is negative.
      if (best.empty() || sc > bestScore) {
        best.clear();
        bestScore = sc;
      }
      if (sc == bestScore) best.push_back({icon, static_cast<int>(s), sc, candidates[ci].tile});
    }
  }
  if (!cacheBelow_) belowCache_.clear();  // entries of a single step are not kept
  if (best.empty()) throw std::runtime_error("tilePlacements empty in level " + level->path);

  const TilePlacement pick = ListUtil::GetRandomItem(best);
  // The index counts from the start of the whole stack and is never below blockedStackCount, so
  // the tray's entries stay put.
  stackIconNumbers.erase(stackIconNumbers.begin() + pick.stackIndex);
  Tile* tile = pick.tile;
  tile->initialzeIndex = initializeIndex++;
  tile->iconNumber = pick.iconNumber;
  // Needed before the next step, whose score reads this set from the tiles below.
  tile->ComputeBlockedIconNumbers();
  std::erase(tiles, tile);
  return tile;
}

void LevelInitializer::Reshuffle() {
  CachePass pass(cacheBelow_, belowCache_);
  ResetState();
  iconNumbersToUse.clear();
  iconNumbersPlaceOrder.clear();
  iconNumbersPlaceOrderIndex = 0;

  std::vector<int> order;
  std::map<int, int> counts;
  for (const Tile* t : level->allTiles) {
    // Remembers icons in the order first met; only whole triples are queued below. Of 7 tiles with
    // one icon, 6 are dealt now and the seventh completes a triple with 2 in the tray.
    if (counts[t->iconNumber]++ == 0) order.push_back(t->iconNumber);
  }
  for (int icon : order)
    for (int i = 0; i < counts[icon] / 3; ++i) iconNumbersPlaceOrder.push_back(icon);
  ListUtil::Shuffle(iconNumbersPlaceOrder);

  // A copy, since each step erases the tile it fills. The icons were counted above and can now be
  // cleared.
  std::vector<Tile*> tiles = level->allTiles;
  for (Tile* t : tiles) {
    t->iconNumber = 0;
    t->initialzeIndex = -1;
    t->blockedIconNumbers.clear();
  }
  // Runs until the stack is empty too, so the tray's icons start at its bottom.
  while (iconNumbersPlaceOrderIndex < static_cast<int>(iconNumbersPlaceOrder.size()) || !stackIconNumbers.empty())
    InitializeNextTile(tiles, false);

  // The tray's tiles: their icons are owed first, the rest of each triple goes to board tiles.
  std::vector<int> trayIcons;
  std::vector<std::pair<int, int>> groups;  // icon, size, in tray order
  for (const Tile* t : level->stack->tiles()) {
    if (t->solved()) continue;
    trayIcons.push_back(t->iconNumber);
    auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& p) { return p.first == t->iconNumber; });
    if (g == groups.end())
      groups.emplace_back(t->iconNumber, 1);
    else
      ++g->second;
  }
  for (const auto& [icon, size] : groups) {
    iconNumbersPlaceOrder.push_back(icon);
    blockedStackCount += size;
    // Opens the group's triple and places what the tray lacks. For a group of 2, three copies
    // open, one is placed and two stay blocked; a next group of 1 raises the blocked count to 3
    // and places two. A group of three would have nothing to place and throws.
    do {
      InitializeNextTile(tiles, true);
    } while (static_cast<int>(stackIconNumbers.size()) > blockedStackCount);
  }
  while (!tiles.empty()) InitializeNextTile(tiles, true);

  // Compared in order, so equal icons must lie side by side in the tray: A, B, A would leave A, A,
  // B here and throw.
  if (trayIcons != stackIconNumbers)
    throw std::logic_error("Stack isn't same as before reshuffle: " + ListUtil::ToString(trayIcons) + " vs. " +
                           ListUtil::ToString(stackIconNumbers));
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
