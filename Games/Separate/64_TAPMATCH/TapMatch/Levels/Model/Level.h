#pragma once
// The board of one level: tiles stacked in layers on a grid of fine cells (a tile covers 2 x 2),
// which tiles can be taken (nothing above them) or are fully hidden, and the finish of the level.
//
// Validation is lazy: a change marks its layer and every layer below invalid (only their tiles can
// change accessibility); Level::Validate recomputes the invalid layers and rebuilds the lists.
// Reading a tile's flags before that throws.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PeltoFramework/Base/SharedEvent.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelJson.h"

namespace Quorvane::Vessaros::TapMatch::Game::Model {
class LevelProgress;
}

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class Layer;
class Level;
class LevelStack;
class LevelInitializer;

class Tile {
 public:
  Tile() = default;
  virtual ~Tile() = default;
  Tile(const Tile&) = delete;
  Tile& operator=(const Tile&) = delete;

  int iconNumber = 0;
  Level* level = nullptr;
  std::string name;
  int requiredSolveCount = 1;
  std::set<int> blockedIconNumbers;
  int initialzeIndex = -1;
  bool stacking = false;
  // Raised when accessibility or full cover changes.
  Shared::SharedEvent<> OnUpdated;

  int x() const { return x_; }
  int y() const { return y_; }
  // Throw while the tile lies on a layer.
  void SetX(int x);
  void SetY(int y);

  Layer* layer() const { return layer_; }
  // Moves the tile off its layer and onto `layer` (none: off the board).
  void SetLayer(Layer* layer);

  virtual bool removed() const { return removed_; }
  virtual void SetRemoved(bool removed);
  bool solved() const { return requiredSolveCount == 0; }
  void SetSolved(bool solved);

  bool isAccessible() const;
  bool isFullyCovered() const;

  virtual void Validate();
  virtual void ComputeIsAccessible();
  virtual void Reset();
  void PutBack(int layerIndex);
  void TriggerUpdated() { OnUpdated.Invoke(); }
  // The nearest tiles under each of the four cells, each once, in the order first found; empty on
  // the bottom layer.
  std::vector<Tile*> GetTilesBelow() const;
  void ComputeBlockedIconNumbers();

  // Kind name used by the text form and the tile factory.
  virtual std::string kindName() const { return "Tile"; }
  std::string ToString() const;

 private:
  void CheckLayersValid() const;
  void InvalidateOwnLayer();

  int x_ = 0;
  int y_ = 0;
  Layer* layer_ = nullptr;
  bool removed_ = false;
  bool isAccessible_ = true;
  bool isFullyCovered_ = false;
};

class Layer {
 public:
  static constexpr int ROWS = 34;
  static constexpr int COLUMNS = 30;

  Layer(Level* level, int index) : index(index), level(level) {}

  const int index;
  Level* const level;
  // Cell (x, y) is matrix[y + 3][x + 3].
  std::array<std::array<Tile*, COLUMNS>, ROWS> matrix{};
  std::vector<Tile*> allTiles;  // insertion order
  bool valid = false;

  Layer* GetPrevious() const;
  Layer* GetNext() const;
  Tile* GetTileAtPosition(int x, int y) const;
  std::vector<Tile*> GetTilesInArea(int startX, int startY, int width, int height) const;
  bool IsAreaEmpty(int left, int top, int width, int height) const;
  bool IsAreaFull(int left, int top, int width, int height) const;
  void InvalidateLayerAndPreviousLayers();
  void Validate();

 private:
  friend class Tile;
  void AddToMatrix(Tile* tile);
  void RemoveFromMatrix(Tile* tile);
  Tile* CellAt(int x, int y) const;
};

class Level {
 public:
  static constexpr int TILE_SIZE = 2;
  static constexpr int WIDTH = 9;
  static constexpr int HEIGHT = 11;
  static constexpr int OVERSCAN = 3;
  static constexpr int ICON_NUMBERS_COUNT = 20;

  enum class State : int { Initializing = 0, Running = 1 };
  enum class FinishReason : int { Success = 0, StackIsFull = 1 };

  Level();
  ~Level();
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  static bool IsValidPosition(int x, int y) {
    return x >= -OVERSCAN && x + TILE_SIZE <= (WIDTH + OVERSCAN) * TILE_SIZE && y >= -OVERSCAN &&
           y + TILE_SIZE <= (HEIGHT + OVERSCAN) * TILE_SIZE;
  }

  std::string path;
  State state = State::Initializing;
  LevelJson levelJson;
  std::unique_ptr<LevelStack> stack;
  std::vector<Tile*> accessibleTiles;
  std::vector<Tile*> remainingTiles;
  std::vector<std::unique_ptr<Layer>> layers;
  std::vector<Tile*> allTiles;  // a set kept in insertion order
  bool finished = false;
  std::unique_ptr<LevelInitializer> levelInitializer;
  int continuedCount = 0;
  FinishReason finishReason = FinishReason::Success;

  // Raised once per finish.
  static inline Shared::SharedEvent<Level&> OnFinished;

  // The level's place in the catalogue.
  int number() const;
  std::string trackingName() const;
  // This run's counters of the level's catalogue number.
  Game::Model::LevelProgress* levelProgress() const;

  // A new tile owned by this level (not yet on the board).
  Tile* Adopt(std::unique_ptr<Tile> tile);
  bool Contains(const Tile* tile) const;
  void AddToAllTiles(Tile* tile);
  void RemoveFromAllTiles(Tile* tile);

  Layer* GetFirstEmptyLayer();
  void Validate();
  void Initialize();
  Tile* GetTileAtPosition(int x, int y) const;
  void Reset();
  void ReplaceTile(Tile* oldTile, std::unique_ptr<Tile> newTile, bool triggerEvent);
  void Destroy() {}

  void CheckFinished();
  void TriggerFinished(FinishReason reason);
  void Continue();

 private:
  std::vector<std::unique_ptr<Tile>> ownedTiles_;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
