#pragma once
// One game template's board: the grid of pieces (its children, the gap last), the home positions
// and the solved test. The template carries the layout already made (positions, indices, grid
// positions, `pieces`, `Allpositions`); Organize makes it again from `gameField` and `spacing`.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Sprite;
}

namespace Quorvane::Vessaros::SlidingPuzzle {

class SlidingPuzzleLayoutOrganizer : public engine::Component {
 public:
  static SlidingPuzzleLayoutOrganizer* Instance;

  engine::Vector2 gameField{3, 3};  // pieces per row (x), rows (y)
  engine::Vector2 spacing{1, 1};
  std::vector<engine::Ref<engine::GameObject>> pieces;  // in child order, the gap last
  std::vector<engine::Vector3> Allpositions;            // home local position of each index
  float ShuffleDelay = 0.01f;
  float ShuffleTime = 2;

  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  int Conteggio() const { return static_cast<int>(gameField.x) * static_cast<int>(gameField.y); }
  void AddImageToButton();
  // The picture cut into rows x columns slices, top row first, left to right.
  static std::vector<std::shared_ptr<engine::Sprite>> SlicedImage(const std::shared_ptr<engine::Sprite>& image,
                                                                  int rows, int columns);
  void Organize();
  // True when every piece stands at its home; then the game ends.
  bool PositionCheck();

  static void Reflect(engine::Reflector<SlidingPuzzleLayoutOrganizer>& r);

 private:
  bool immagini_ = false;
};

}  // namespace Quorvane::Vessaros::SlidingPuzzle
