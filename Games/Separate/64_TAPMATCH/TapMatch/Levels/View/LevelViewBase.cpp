/*
 * Keeps the tile views of a level as children of Content and places them by tile coordinates.
 * Initialize clears the board, attaches the level and picks the offset; AddTileViewsCo then adds a
 * view for each tile, made from the current tile set. Views are looked up by object name against
 * the tile's name, so names must be unique within a level. The level pointer is borrowed:
 * ClearLevel drops it without deleting the level.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelViewBase.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

using Model::Level;
using Model::Tile;

// Prefabs is created when absent, while a missing Content leaves contentChild empty.
void LevelViewBase::Awake() {
  engine::Transform* t = &transform();
  if (engine::Transform* c = t->Find("Content")) contentChild = engine::Ref<engine::GameObject>(&c->gameObject());
  if (engine::Transform* p = t->Find("Prefabs"))
    prefabsChild = engine::Ref<engine::GameObject>(&p->gameObject());
  else
    prefabsChild = engine::Ref<engine::GameObject>(engine::GameObject::Create("Prefabs", t));
}

void LevelViewBase::Start() {
  // Hides the templates; copies made from them are switched on by
  // TileSetView::InstantiateTileView.
  if (engine::GameObject* p = prefabsChild.get()) p->SetActive(false);
}

engine::Routine LevelViewBase::AddTileViewsCo(bool) {
  if (level)
    for (Tile* tile : level->allTiles) AddTileView(tile);
  co_return;
}

TileView* LevelViewBase::InstantiateTileView(int iconNumber, engine::Transform* parent) {
  TileSetView* set = tileSetView.get();
  if (!set) throw std::runtime_error("no tile set for icon " + std::to_string(iconNumber));
  return set->InstantiateTileView(iconNumber, parent);
}

TileView* LevelViewBase::FindTileView(const Tile* tile) const { return tile ? FindTileView(tile->name) : nullptr; }

// Walks the children and returns the first match, or null. The cost grows with the number of views
// on the board.
TileView* LevelViewBase::FindTileView(const std::string& name) const {
  engine::GameObject* content = contentChild.get();
  if (!content) return nullptr;
  for (engine::Transform* c : content->transform().children())
    if (c->gameObject().name == name)
      if (TileView* v = c->gameObject().GetComponent<TileView>()) return v;
  return nullptr;
}

TileView* LevelViewBase::AddTileView(Tile* tile) {
  // A tile that already has a view keeps it and is just repositioned, so repeated calls add no
  // duplicates.
  TileView* view = FindTileView(tile);
  if (!view) {
    view = InstantiateTileView(tile->iconNumber, contentChild ? &contentChild->transform() : &transform());
    InitializeTileView(view, tile);
  }
  view->UpdatePosition();
  return view;
}

void LevelViewBase::InitializeTileView(TileView* tileView, Tile* tile) { tileView->Initialize(this, tile); }

void LevelViewBase::Initialize(Level* l, bool calculatePositionsOffset, bool performUpdate) {
  // Must precede the assignment, because clearing sets level to null.
  ClearLevel();
  level = l;
  if (calculatePositionsOffset)
    CalculatePositionsOffset();
  else
    offset = {0.5f, 0.5f, 0};
  performTileViewUpdate = performUpdate;
}

// Centres the tiles' bounding box on the origin. For x from 4 to 10 the positions run from -2.5 to
// 0.5, so offset.x is 1 and they become -1.5 to 1.5. With no level or no tiles the old offset
// stays; a tile without a layer throws.
void LevelViewBase::CalculatePositionsOffset() {
  if (!level || level->allTiles.empty()) return;
  float minX = std::numeric_limits<float>::max(), maxX = -minX, minY = minX, maxY = -minX;
  for (const Tile* t : level->allTiles) {
    if (!t->layer()) throw std::logic_error("tile without a layer: " + t->ToString());
    const float px = 0.5f * static_cast<float>(t->x()) - 4.5f, py = 0.5f * static_cast<float>(t->y()) - 5.5f;
    minX = std::min(minX, px);
    maxX = std::max(maxX, px);
    minY = std::min(minY, py);
    maxY = std::max(maxY, py);
  }
  offset = {-(minX + maxX) / 2, -(minY + maxY) / 2, 0};
}

// One layer is worth 1 in z and one step of x - y is worth 0.05, so layers keep their order while
// x - y differs by less than 20 between tiles. Layer 0 at (2, 4) gives z = -0.9.
engine::Vector3 LevelViewBase::CalculateTileViewPosition(int x, int y, int layerIndex) const {
  return {0.5f * static_cast<float>(x) - 4.5f + offset.x, 0.5f * static_cast<float>(y) - 5.5f + offset.y,
          -static_cast<float>(layerIndex + 1) - 0.05f * static_cast<float>(x - y)};
}

void LevelViewBase::DeleteAllTileViews() {
  engine::GameObject* content = contentChild.get();
  if (!content) return;
  // A copy, because unparenting below changes the child list during the walk.
  std::vector<engine::Transform*> children = content->transform().children();
  for (engine::Transform* c : children) {
    // Gone at once from the board's lookups; the object itself at the end of the frame.
    c->gameObject().name += "_deleted";
    if (TileView* v = c->gameObject().GetComponent<TileView>()) v->destroyed = true;
    c->SetParent(nullptr, true);
    c->gameObject().SetActive(false);
    engine::Destroy(&c->gameObject());
  }
}

void LevelViewBase::ClearLevel() {
  DeleteAllTileViews();
  // Routines that wait between steps, such as LevelView::AddTileViewsCo, compare this pointer to
  // learn that their level is gone.
  level = nullptr;
}

void LevelViewBase::Reflect(engine::Reflector<LevelViewBase>& r) { ENGINE_FIELDS(r, offset, performTileViewUpdate); }

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::LevelViewBase, engine::Component)
