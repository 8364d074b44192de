/*
 * Keeps the tray's tiles in slot order, grouped by icon, and solves a triple as soon as its third
 * tile arrives. Solved tiles stay in the entries until Remove takes them out, but no longer count
 * towards a full or empty tray. Each entry also carries its arrival number, since grouping makes
 * slot order differ from arrival order.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"

#include <algorithm>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

std::vector<Tile*> LevelStack::tiles() const {
  std::vector<Tile*> r;
  r.reserve(entries.size());
  for (const Entry& e : entries) r.push_back(e.tile);
  return r;
}

int LevelStack::UnsolvedCount() const {
  int n = 0;
  for (const Entry& e : entries)
    if (e.tile && !e.tile->solved()) ++n;
  return n;
}

bool LevelStack::isFull() const { return UnsolvedCount() >= SIZE; }
bool LevelStack::isEmpty() const { return UnsolvedCount() == 0; }

// Solved tiles still in the tray count for the placement but not for the triple. With icons 3, 3,
// 5 in the tray, a new 3 goes to slot 2, pushes the 5 to slot 3 and completes the triple.
std::vector<Tile*> LevelStack::AddTileAndSolve(Tile* newTile, int originalLayerIndex, bool allowOverProvision) {
  if (isFull() && !allowOverProvision) throw std::runtime_error("Stack is full!");
  ++totalStackedCount;
  // Right behind the first run of the same icon, else at the end.
  size_t slot = 0;
  bool seen = false;
  for (; slot < entries.size(); ++slot) {
    const bool same = entries[slot].tile->iconNumber == newTile->iconNumber;
    if (seen && !same) break;
    seen = seen || same;
  }
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(slot),
                 Entry{newTile, originalLayerIndex, stackedIndex++});
  std::vector<Tile*> same;
  for (const Entry& e : entries)
    if (!e.tile->solved() && e.tile->iconNumber == newTile->iconNumber) same.push_back(e.tile);
  if (same.size() != 3) return {};
  for (Tile* t : same) t->SetSolved(true);
  return same;
}

// Goes by arrival number, not by slot: arrivals 4, 7, 4 lie as 4, 4, 7, and the one taken back is
// in slot 1.
std::optional<LevelStack::Entry> LevelStack::RemoveLastEntry() {
  auto best = entries.end();
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->tile->solved() || it->tile->stacking) continue;
    if (best == entries.end() || it->stackedIndex > best->stackedIndex) best = it;
  }
  if (best == entries.end()) return std::nullopt;
  Entry e = *best;
  entries.erase(best);
  return e;
}

void LevelStack::Remove(const Tile* tile) {
  std::erase_if(entries, [tile](const Entry& e) { return e.tile == tile; });
}

// The slot counts solved tiles that are still present; -1 means the tile is not in the tray.
int LevelStack::IndexOf(const Tile* tile) const {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].tile == tile) return static_cast<int>(i);
  return -1;
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
