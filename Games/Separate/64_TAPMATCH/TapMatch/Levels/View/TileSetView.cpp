#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"

#include <cstdio>
#include <regex>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelConfigs.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

namespace {
std::string TwoDigits(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
std::string PathOf(const engine::Transform& t) {
  std::string p = t.gameObject().name;
  for (const engine::Transform* a = t.parent(); a; a = a->parent()) p = a->gameObject().name + "/" + p;
  return p;
}
}  // namespace

void TileSetView::Awake() { Collect(); }

void TileSetView::Collect() {
  standardTileViewsByIconNumber.clear();
  tileSet = {};
  int counter = 1;
  for (StandardTileView* v : gameObject().GetComponentsInChildren<StandardTileView>(true)) {
    const std::string& name = v->gameObject().name;
    if (name == "Tile_Editor" || name == "Tile00") {
      standardTileViewsByIconNumber[0] = v;
      continue;
    }
    standardTileViewsByIconNumber[counter] = v;
    (name.rfind("Mandatory", 0) == 0 ? tileSet.mandatoryIconNumbers : tileSet.otherIconNumbers).push_back(counter);
    ++counter;
  }
}

TileView* TileSetView::InstantiateTileView(int iconNumber, engine::Transform* parent) {
  auto it = standardTileViewsByIconNumber.find(iconNumber);
  if (it == standardTileViewsByIconNumber.end() || !it->second)
    throw std::runtime_error(gameObject().name + ": Cannot find TileView for icon " + std::to_string(iconNumber) + " in " +
                             PathOf(transform()));
  engine::GameObject* g = engine::Instantiate(it->second->gameObject(), parent, false);
  g->SetActive(true);
  return g->GetComponent<TileView>();
}

void TileSetsView::Awake() {
  instance = this;
  Collect();
}

void TileSetsView::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void TileSetsView::Collect() {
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

TileSetView* TileSetsView::GetTileSetView(const std::string& levelPath) {
  const Model::LevelConfig* cfg = Model::LevelLoader::levelConfigs().GetLevelConfig(levelPath);
  if (!cfg) throw std::runtime_error("No level config for " + levelPath);
  const std::string chapter = "Chapter" + TwoDigits(cfg->chapterNumber);
  if (TileSetView* v = Find(chapter + "-Level" + TwoDigits(cfg->position))) return v;
  if (TileSetView* v = Find(chapter)) return v;
  throw std::runtime_error("No tile set " + chapter);
}

TileSetView* TileSetsView::GetLastChapterTileSetView() { return Find("Chapter" + TwoDigits(Model::Chapter::CHAPTERS_COUNT)); }
TileSetView* TileSetsView::GetFirstChapterTileSetView() { return Find("Chapter01"); }

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::TileSetView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::TileSetsView, engine::Component)
