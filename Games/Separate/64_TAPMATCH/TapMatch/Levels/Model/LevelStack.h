#pragma once
// The tray: seven slots below the board. A tile goes right behind the tiles of its icon already
// there, three unsolved tiles of one icon vanish together, and seven unsolved tiles end the level.
#include <optional>
#include <vector>

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class Level;
class Tile;

class LevelStack {
 public:
  static constexpr int SIZE = 7;

  struct Entry {
    Tile* tile = nullptr;
    int originalLayerIndex = 0;
    int stackedIndex = 0;
  };

  explicit LevelStack(Level* level) : level(level) {}

  Level* const level;
  std::vector<Entry> entries;  // from the first slot; solved entries stay until removed
  int stackedIndex = 0;
  int totalStackedCount = 0;

  std::vector<Tile*> tiles() const;
  bool isFull() const;
  bool isEmpty() const;

  // The tile has already been taken off the board. Returns the three tiles of a completed triple
  // (now solved), else an empty list. Throws "Stack is full!" on a full tray unless
  // allowOverProvision.
  std::vector<Tile*> AddTileAndSolve(Tile* newTile, int originalLayerIndex, bool allowOverProvision);
  // The most recent arrival that is neither solved nor still flying in, taken out.
  std::optional<Entry> RemoveLastEntry();
  void Remove(const Tile* tile);
  int IndexOf(const Tile* tile) const;

 private:
  int UnsolvedCount() const;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
