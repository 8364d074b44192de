#pragma once
// Gives every tile without an icon one, so that the level can always be cleared: tiles are dealt
// from the bottom of the board upwards against a simulated tray of icons still owed, so taking the
// tiles in the reverse order of dealing is always possible with no more than maxStackSize slots.
// Scores and random choices among the best placements make each deal look different. The same
// machinery deals a level in play anew around the tiles already in the tray.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

class Level;
class Tile;

struct TileSet {
  std::vector<int> mandatoryIconNumbers;
  std::vector<int> otherIconNumbers;
  int totalIconsCount() const { return static_cast<int>(mandatoryIconNumbers.size() + otherIconNumbers.size()); }

  // Icons 1 to N of the chapter's set, the first MANDATORY_ICONS_COUNT of them used by every level.
  static constexpr int MANDATORY_ICONS_COUNT = 6;
  static int IconsCountOfChapter(int chapterNumber);
  static TileSet ForChapter(int chapterNumber);
};

class LevelInitializer {
 public:
  struct TilePlacement {
    int iconNumber = 0;
    int stackIndex = 0;
    int score = 0;
    Tile* tile = nullptr;
  };

  explicit LevelInitializer(TileSet tileSet) : tileSet(std::move(tileSet)) {}
  virtual ~LevelInitializer() = default;

  Level* level = nullptr;
  TileSet tileSet;
  int cappedIconsCount = 0;
  int maxStackSize = 0;
  std::vector<int> iconNumbersToUse;
  std::set<int> singleIconNumbers;
  std::vector<int> iconNumbersPlaceOrder;
  int iconNumbersPlaceOrderIndex = 0;
  std::vector<int> stackIconNumbers;
  int blockedStackCount = 0;
  int initializeIndex = 0;

  void Initialize(Level& level);
  void Reshuffle();
  Tile* InitializeNextTile(std::vector<Tile*>& tiles, bool allowStackOverProvision);
  void ResetState();

  virtual int GetAdjustedMaxStackSize(int maxStackSize) = 0;

 private:
  void InitializeIconNumbersToUse();
  void InitializeIconNumbersPlaceOrder();
  int TriplesToDeal() const;
  const std::vector<Tile*>& TilesBelow(Tile* tile);

  // Within one Initialize or Reshuffle the board does not change, so the tiles below each tile
  // are looked up once.
  bool cacheBelow_ = false;
  std::unordered_map<const Tile*, std::vector<Tile*>> belowCache_;
};

// The game's kind: the simulated tray always has the tray's seven slots.
class GameLevelInitializer : public LevelInitializer {
 public:
  using LevelInitializer::LevelInitializer;
  int GetAdjustedMaxStackSize(int) override { return 7; }
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
