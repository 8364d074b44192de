#pragma once
// The tray under the board: its slot markers (evenly spaced along the line through the first two)
// and the holder of the tile views that lie in it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Tile;
}

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class TileView;

class LevelStackView : public engine::Component {
 public:
  static inline LevelStackView* instance = nullptr;

  engine::Ref<engine::GameObject> itemHolderChild;
  std::vector<engine::Ref<engine::GameObject>> slots;

  void Awake() override;
  void OnDestroy() override;

  engine::Vector3 GetSlotPosition(int index) const;
  TileView* GetTileView(const Model::Tile* tile) const;
  void Clear();

  static void Reflect(engine::Reflector<LevelStackView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
