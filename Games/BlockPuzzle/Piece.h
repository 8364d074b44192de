#pragma once
// One offered block-puzzle piece: a few tiles around a pivot tile, waiting small in its spawn
// place until the primary pointer grabs it (a press closer than `touchRadius` to its centre).
// It then grows to full size and follows the pointer `touchOffset` above the finger while the
// controller previews the cells it would cover; the release places it (the piece is destroyed,
// its cells become occupied) or sends it back to its spawn place.
//
// Shapes are mirrored at random left-right and top-bottom, never turned. A piece that fits
// nowhere on the board shows its tiles' `unavailableColor` and ignores presses; presses are also
// ignored while it is `locked` (growing in, grabbed, returning) and while the controller's
// `canTap` is cleared.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Vector2.h"
#include "engine/math/VectorInt.h"

namespace Quorvane::Vessaros::BlockPuzzle {

class BlockPuzzleController;
class PieceTile;
class Slot;

class Piece : public engine::Component {
 public:
  float touchRadius = 2;       // world units around the piece's centre that grab it
  float scaleReduction = 0.5f;  // the piece's size while it waits (full size is 1)
  float touchOffset = 1.5f;     // how far above the finger the lowest tile is held
  float increaseDuration = 0.15f;  // seconds of the grab and return animations
  engine::Curve increaseCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  engine::Ref<PieceTile> tilePrefab;  // the tile template, inactive

  // Run-time state.
  bool isDragging = false;
  bool locked = false;
  bool isAvailable = true;
  std::vector<engine::Ref<PieceTile>> tiles;
  std::vector<engine::Vector2Int> positions;  // tile k covers positions[k] from the pivot's cell
  engine::Ref<PieceTile> pivot;
  engine::Vector2 origin;
  engine::Ref<Slot> closestSlot;
  engine::Vector2 offset;
  engine::Vector2Int rotation{1, 1};
  engine::Ref<BlockPuzzleController> blockController;

  void Setup(engine::Vector2 originPoint, const std::vector<engine::Vector2Int>& shape, float scale);
  void UpdateAvailability();
  engine::Routine Increase();
  void Drag(engine::Vector2 mousePosition);
  engine::Routine DragRoutine(engine::Vector2 mousePosition);
  void EndDrag();
  engine::Routine ReturnRoutine();
  std::vector<PieceTile*> GetHighlightedTiles() const;
  int GetHighlightedTilesCount() const { return static_cast<int>(GetHighlightedTiles().size()); }
  int GetNonHighlightedTilesCount() const { return static_cast<int>(tiles.size()) - GetHighlightedTilesCount(); }

  void Update() override;

  static void Reflect(engine::Reflector<Piece>& r);

 private:
  float Size() const;
  void SetSize(float s);
};

// The primary pointer (the first finger on the screen, else the left mouse button) this frame.
struct PrimaryPointer {
  bool down = false;      // pressed this frame
  bool held = false;      // on the screen (or the button held)
  bool released = false;  // lifted this frame
  engine::Vector2 screen;
  static PrimaryPointer Read();
};

}  // namespace Quorvane::Vessaros::BlockPuzzle
