#pragma once
// Tile sets: the tile templates of one chapter (or of one level of a chapter), one per icon
// number, numbered by their order among the set's descendants ("Tile00" and "Tile_Editor" are
// icon 0; a template whose name starts with "Mandatory" is one of the icons every level uses).
// The host under the board's "Prefabs" finds a level's set by its catalogue entry.
#include <map>
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelInitializer.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/StandardTileView.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class TileSetView : public engine::Component {
 public:
  std::map<int, StandardTileView*> standardTileViewsByIconNumber;
  Model::TileSet tileSet;

  void Awake() override;
  // Collects the templates (done at creation; again when called later).
  void Collect();
  TileView* InstantiateTileView(int iconNumber, engine::Transform* parent);

  static void Reflect(engine::Reflector<TileSetView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
