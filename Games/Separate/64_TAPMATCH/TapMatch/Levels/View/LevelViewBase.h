#pragma once
// The plain board: one tile view per tile of a level under "Content", placed by the board formula
// (see LevelView), with the tile sets kept under "Prefabs". LevelView adds the game's behaviour.
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileView.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector3.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
class Tile;
}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class TileSetView;

class LevelViewBase : public engine::Component {
 public:
  engine::Vector3 offset{0.5f, 0.5f, 0};
  Model::Level* level = nullptr;
  bool performTileViewUpdate = true;
  engine::Ref<engine::GameObject> contentChild;
  engine::Ref<TileSetView> tileSetView;
  engine::Ref<engine::GameObject> prefabsChild;

  void Awake() override;
  void Start() override;
  virtual engine::Routine AddTileViewsCo(bool animate);
  virtual TileView* InstantiateTileView(int iconNumber, engine::Transform* parent);
  virtual TileView* AddTileView(Model::Tile* tile);
  virtual void InitializeTileView(TileView* tileView, Model::Tile* tile);
  virtual void Initialize(Model::Level* level, bool calculatePositionsOffset, bool performTileViewUpdate);
  virtual void CalculatePositionsOffset();
  virtual void ClearLevel();

  TileView* FindTileView(const Model::Tile* tile) const;
  TileView* FindTileView(const std::string& name) const;
  engine::Vector3 CalculateTileViewPosition(int x, int y, int layerIndex) const;
  void DeleteAllTileViews();

  static void Reflect(engine::Reflector<LevelViewBase>& r);
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
