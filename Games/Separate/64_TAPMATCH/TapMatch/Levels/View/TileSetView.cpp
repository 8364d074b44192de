/*
 * Numbers the tile templates found below this object and makes copies of them by icon number.
 * Collect builds the number map and sorts the numbers into mandatory and other icons;
 * InstantiateTileView reads that map.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

namespace {
// Gives the names from the root down, joined by slashes, for the error message below.
std::string PathOf(const engine::Transform& t) {
  std::string p = t.gameObject().name;
  for (const engine::Transform* a = t.parent(); a; a = a->parent()) p = a->gameObject().name + "/" + p;
  return p;
}
}  // namespace

void TileSetView::Awake() { Collect(); }

// Numbers follow hierarchy order, so moving a template renumbers icons. Tile00, MandatoryA, Tile01
// become 0, 1 and 2, with 1 mandatory and 2 other; icon 0 enters neither list and uses up no
// number.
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

// An unknown icon number throws. The copy is activated whatever the template's own state.
TileView* TileSetView::InstantiateTileView(int iconNumber, engine::Transform* parent) {
  auto it = standardTileViewsByIconNumber.find(iconNumber);
  if (it == standardTileViewsByIconNumber.end() || !it->second)
    throw std::runtime_error(gameObject().name + ": Cannot find TileView for icon " + std::to_string(iconNumber) + " in " +
                             PathOf(transform()));
  engine::GameObject* g = engine::Instantiate(it->second->gameObject(), parent, false);
  g->SetActive(true);
  return g->GetComponent<TileView>();
}


}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::TileSetView, engine::Component)
