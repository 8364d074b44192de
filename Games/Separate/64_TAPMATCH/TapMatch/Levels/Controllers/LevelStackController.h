#pragma once
// Moves a board tile into the tray and plays what follows. The model changes at once (the tile
// leaves the board, enters the tray, a completed triple is marked solved); the picture follows as
// a finishable routine of the board: the flight, re-aimed at the tile's slot whenever its tray
// index changes, the burst and sound of a triple, the three vanishing, the tray closing its gap.
#include <memory>
#include <vector>

#include "PeltoFramework/Base/SharedEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
}
namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Tile;
}

namespace Quorvane::Vessaros::TapMatch::Levels::Controllers {

class LevelStackController : public engine::Component {
 public:
  static inline LevelStackController* instance = nullptr;
  static constexpr float DISTANCE_DURATION_FACTOR = 0.035f;
  // Raised when a tile has landed in its slot.
  static inline Quorvane::Shared::SharedEvent<Model::Tile*> OnTileStacked;

  engine::Ref<engine::GameObject> tilesSolvedAnimationPrefab;
  std::shared_ptr<engine::AudioClip> solveTileAudioClip;
  float solveTileVolume = 1;

  void Awake() override;
  void OnDestroy() override;

  // Sends a board tile to the tray; a duration of 0 takes the flight time from the distance.
  // A tap (not a power) on a full tray is refused before anything changes: false then, and the
  // tile stays where it is.
  bool PerformStacked(Model::Tile* stackedTile, bool triggeredByPower, float duration);
  void UpdateTilePositions();

  engine::Routine PerformStackedAnimateCo(Model::Tile* tile, bool triggeredByPower, float duration,
                                          std::vector<Model::Tile*> solvedTiles);
  engine::Routine StackTileCo(Model::Tile* stackedTile, bool playTilesSolvedAnimation, float duration);
  engine::Routine SolveTileCo(Model::Tile* tile);

  static void Reflect(engine::Reflector<LevelStackController>& r);
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Controllers
