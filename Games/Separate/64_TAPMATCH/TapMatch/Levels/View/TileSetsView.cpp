/*
 * Indexes the tile sets below this object by name and picks the one for a level. Collect fills the
 * map from Awake; the getters build a name from chapter and position and look it up there.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetsView.h"

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelConfigs.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

namespace {
std::string TwoDigits(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
}  // namespace

void TileSetsView::Awake() {
  instance = this;
  Collect();
}

void TileSetsView::OnDestroy() {
  // Leaves the pointer alone if another host has replaced this one.
  if (instance == this) instance = nullptr;
}

void TileSetsView::Collect() {
  // "Chapter03" and "Chapter03-Level07" pass; "Chapter3" is logged and left out of the map, though
  // its object is still activated.
  static const std::regex kName("^Chapter\\d\\d(-Level\\d\\d)?$");
  tileSetViewsByLevelPosition.clear();
  for (TileSetView* v : gameObject().GetComponentsInChildren<TileSetView>(true)) {
    v->gameObject().SetActive(true);
    const std::string& name = v->gameObject().name;
    if (!std::regex_match(name, kName)) {
      engine::LogError("Invalid name: " + name);
      continue;
    }
    tileSetViewsByLevelPosition[name] = v;
  }
}

TileSetView* TileSetsView::Find(const std::string& name) const {
  auto it = tileSetViewsByLevelPosition.find(name);
  return it == tileSetViewsByLevelPosition.end() ? nullptr : it->second;
}

// A set made for the single level wins over the chapter's: chapter 3, position 7 tries
// "Chapter03-Level07", then "Chapter03". A missing catalogue entry or set throws.
TileSetView* TileSetsView::GetTileSetView(const std::string& levelPath) {
  const Model::LevelConfig* cfg = Model::LevelLoader::levelConfigs().GetLevelConfig(levelPath);
  if (!cfg) throw std::runtime_error("No level config for " + levelPath);
  const std::string chapter = "Chapter" + TwoDigits(cfg->chapterNumber);
  if (TileSetView* v = Find(chapter + "-Level" + TwoDigits(cfg->position))) return v;
  if (TileSetView* v = Find(chapter)) return v;
  throw std::runtime_error("No tile set " + chapter);
}

// Unlike GetTileSetView, this and the next getter return null when the set is missing, so callers
// must check.
TileSetView* TileSetsView::GetLastChapterTileSetView() { return Find("Chapter" + TwoDigits(Model::Chapter::CHAPTERS_COUNT)); }
TileSetView* TileSetsView::GetFirstChapterTileSetView() { return Find("Chapter01"); }

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::TileSetsView, engine::Component)
