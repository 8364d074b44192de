#pragma once
// The host of the tile sets under the board's "Prefabs": every set named "ChapterNN" (a chapter's)
// or "ChapterNN-LevelPP" (one level's, which wins over its chapter's), found by a level's
// catalogue entry.
#include <map>
#include <string>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class TileSetsView : public engine::Component {
 public:
  static inline TileSetsView* instance = nullptr;
  std::map<std::string, TileSetView*> tileSetViewsByLevelPosition;

  void Awake() override;
  void OnDestroy() override;
  void Collect();
  TileSetView* GetTileSetView(const std::string& levelPath);
  TileSetView* GetLastChapterTileSetView();
  TileSetView* GetFirstChapterTileSetView();
  TileSetView* Find(const std::string& name) const;

  static void Reflect(engine::Reflector<TileSetsView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
