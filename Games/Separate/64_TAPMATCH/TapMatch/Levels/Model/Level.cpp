/*
 * Holds the board's model: tiles sit on stacked layers, and each layer maps its cells to tiles so
 * that cover can be looked up by position. A change to a tile marks its layer and those beneath it
 * invalid; Level::Validate then recomputes accessibility and rebuilds the remaining and accessible
 * lists. Between a change and that call, asking a tile on an invalid layer for its accessibility
 * throws. The level owns the tiles it adopts, while layers and lists hold plain pointers to them.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"

#include <algorithm>
#include <stdexcept>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Model/TapMatchUser.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelInitializer.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {

// ---- Tile ----

void Tile::SetX(int x) {
  // The layer's matrix is filled from x and y, so moving a placed tile would leave its cells
  // behind; take it off the layer first.
  if (layer_) throw std::logic_error("Cannot change X when on layer");
  x_ = x;
}

void Tile::SetY(int y) {
  if (layer_) throw std::logic_error("Cannot change Y when on layer");
  y_ = y;
}

void Tile::InvalidateOwnLayer() {
  if (layer_) layer_->InvalidateLayerAndPreviousLayers();
}

// Leaves the old layer completely before entering the new one. If the new place is refused, the
// tile ends up on no layer and the exception goes on to the caller.
void Tile::SetLayer(Layer* layer) {
  if (layer == layer_) return;
  if (layer_) {
    layer_->RemoveFromMatrix(this);
    std::erase(layer_->allTiles, this);
    layer_->InvalidateLayerAndPreviousLayers();
  }
  if (layer) {
    if (name.empty()) throw std::logic_error("Cannot add tile without name to layer!");
    try {
      layer->AddToMatrix(this);
    } catch (...) {
      layer_ = nullptr;
      throw;
    }
    layer->allTiles.push_back(this);
    layer->InvalidateLayerAndPreviousLayers();
  }
  layer_ = layer;
}

// The matrix cells stay filled; GetTileAtPosition hides removed tiles, so only the cover below has
// to be recomputed.
void Tile::SetRemoved(bool removed) {
  if (removed == removed_) return;
  removed_ = removed;
  InvalidateOwnLayer();
}

void Tile::SetSolved(bool solved) {
  if (solved == this->solved()) return;
  requiredSolveCount = solved ? 0 : 1;
  InvalidateOwnLayer();
}

// Stale answers are refused with an exception. A tile without a layer has no cover to go stale and
// passes.
void Tile::CheckLayersValid() const {
  if (!layer_) return;
  if (Layer* next = layer_->GetNext(); next && !next->valid) throw std::logic_error("next layer is invalid!");
  if (!layer_->valid) throw std::logic_error("layer is invalid!");
}

bool Tile::isAccessible() const {
  CheckLayersValid();
  return isAccessible_;
}

bool Tile::isFullyCovered() const {
  CheckLayersValid();
  return isFullyCovered_;
}

// Walks up through the layers above. A single occupied cell over the tile takes its accessibility;
// after that only full cover is looked for. Full cover must come from one layer: two layers hiding
// half each leave the tile inaccessible but not fully covered.
void Tile::ComputeIsAccessible() {
  isAccessible_ = true;
  isFullyCovered_ = false;
  if (!layer_) return;
  for (Layer* above = layer_->GetNext(); above; above = above->GetNext()) {
    if (isAccessible_ && above->IsAreaEmpty(x_, y_, Level::TILE_SIZE, Level::TILE_SIZE)) continue;
    isAccessible_ = false;
    if (above->IsAreaFull(x_, y_, Level::TILE_SIZE, Level::TILE_SIZE)) {
      isFullyCovered_ = true;
      break;
    }
  }
}

// Compares with the earlier result, so an update is triggered only when one of the two flags
// changed.
void Tile::Validate() {
  const bool accessible = isAccessible_;
  const bool covered = isFullyCovered_;
  ComputeIsAccessible();
  if (accessible != isAccessible_ || covered != isFullyCovered_) TriggerUpdated();
}

void Tile::Reset() { SetRemoved(false); }

// The opposite of the steps PerformStacked takes when a tile leaves the board. A layer index out
// of range throws from at().
void Tile::PutBack(int layerIndex) {
  SetRemoved(false);
  level->AddToAllTiles(this);
  Layer* target = level->layers.at(static_cast<size_t>(layerIndex)).get();
  SetLayer(target);
  // SetLayer returns early if the tile is already on that layer, so the invalidation is made here
  // as well.
  target->InvalidateLayerAndPreviousLayers();
  level->Validate();
}

// Each of the tile's four cells looks down to the first tile it meets, so the results can come
// from different layers; a tile met by several cells is listed once.
std::vector<Tile*> Tile::GetTilesBelow() const {
  std::vector<Tile*> r;
  if (!layer_ || layer_->index == 0) return r;
  for (int cx = x_; cx < x_ + Level::TILE_SIZE; ++cx) {
    for (int cy = y_; cy < y_ + Level::TILE_SIZE; ++cy) {
      for (Layer* below = layer_->GetPrevious(); below; below = below->GetPrevious()) {
        if (Tile* t = below->GetTileAtPosition(cx, cy)) {
          if (std::find(r.begin(), r.end(), t) == r.end()) r.push_back(t);
          break;
        }
      }
    }
  }
  return r;
}

// Builds on the sets of the tiles directly below, so lower layers must be computed first. With
// icon 3 under icon 5 under this tile, the result is {3, 5}.
void Tile::ComputeBlockedIconNumbers() {
  std::set<int> blocked;
  for (const Tile* b : GetTilesBelow()) {
    blocked.insert(b->blockedIconNumbers.begin(), b->blockedIconNumbers.end());
    blocked.insert(b->iconNumber);
  }
  blockedIconNumbers = std::move(blocked);
}

std::string Tile::ToString() const {
  std::string s = name + ":" + kindName() + "(" + std::to_string(iconNumber);
  if (removed()) s += ",removed";
  if (solved()) s += ",solved";
  return s + ")";
}

// ---- Layer ----

Layer* Layer::GetPrevious() const { return index > 0 ? level->layers[static_cast<size_t>(index - 1)].get() : nullptr; }

// An index is also the position in level->layers, which is what lets neighbours be found by adding
// or subtracting one.
Layer* Layer::GetNext() const {
  const size_t next = static_cast<size_t>(index + 1);
  return next < level->layers.size() ? level->layers[next].get() : nullptr;
}

// Board coordinates may be negative by up to OVERSCAN; the shift turns them into matrix indices,
// and anything further out counts as empty.
Tile* Layer::CellAt(int x, int y) const {
  const int row = y + Level::OVERSCAN;
  const int col = x + Level::OVERSCAN;
  if (row < 0 || row >= ROWS || col < 0 || col >= COLUMNS) return nullptr;
  return matrix[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

Tile* Layer::GetTileAtPosition(int x, int y) const {
  Tile* t = CellAt(x, y);
  return t && !t->removed() ? t : nullptr;
}

std::vector<Tile*> Layer::GetTilesInArea(int startX, int startY, int width, int height) const {
  std::vector<Tile*> r;
  for (int cx = startX; cx < startX + width; ++cx)
    for (int cy = startY; cy < startY + height; ++cy)
      if (Tile* t = GetTileAtPosition(cx, cy); t && std::find(r.begin(), r.end(), t) == r.end()) r.push_back(t);
  return r;
}

bool Layer::IsAreaEmpty(int left, int top, int width, int height) const {
  for (int cx = left; cx < left + width; ++cx)
    for (int cy = top; cy < top + height; ++cy)
      if (GetTileAtPosition(cx, cy)) return false;
  return true;
}

bool Layer::IsAreaFull(int left, int top, int width, int height) const {
  for (int cx = left; cx < left + width; ++cx)
    for (int cy = top; cy < top + height; ++cy)
      if (!GetTileAtPosition(cx, cy)) return false;
  return true;
}

// Cover works downwards only: a change here can alter this layer and those beneath, never the ones
// above.
void Layer::InvalidateLayerAndPreviousLayers() {
  for (Layer* l = this; l; l = l->GetPrevious()) l->valid = false;
}

void Layer::Validate() {
  if (valid) return;
  // Iterates over a copy, so a change to allTiles during an update does not break the loop.
  for (Tile* t : std::vector<Tile*>(allTiles))
    if (!t->removed()) t->Validate();
  valid = true;
}

void Layer::AddToMatrix(Tile* tile) {
  const int x = tile->x();
  const int y = tile->y();
  // Checked before the first write, as the matrix indices below have no bounds check of their own.
  if (!Level::IsValidPosition(x, y))
    throw std::out_of_range("Invalid tile position: layer:" + std::to_string(index) + "  x:" + std::to_string(x) +
                            "  y:" + std::to_string(y));
  std::vector<Tile**> written;
  for (int cx = x; cx < x + Level::TILE_SIZE; ++cx) {
    for (int cy = y; cy < y + Level::TILE_SIZE; ++cy) {
      Tile*& cell = matrix[static_cast<size_t>(cy + Level::OVERSCAN)][static_cast<size_t>(cx + Level::OVERSCAN)];
      // Cells of a removed tile may be taken over; only a tile still present is a clash.
      if (cell && cell != tile && !cell->removed()) {
        const std::string other = cell->name;
        // Clears the cells written so far, so the refused tile is not left half placed.
        for (Tile** w : written) *w = nullptr;
        throw std::invalid_argument("Layer " + std::to_string(index) + " already has a tile at " +
                                    std::to_string(cx) + "/" + std::to_string(cy) + ": " + other + " (" + tile->name +
                                    " wants to go there)");
      }
      cell = tile;
      written.push_back(&cell);
    }
  }
}

// Compares each cell with the tile, so cells that another tile has since taken over are left
// alone.
void Layer::RemoveFromMatrix(Tile* tile) {
  for (auto& row : matrix)
    for (Tile*& cell : row)
      if (cell == tile) cell = nullptr;
}

// ---- Level ----

Level::Level() : stack(std::make_unique<LevelStack>(this)) {}
Level::~Level() = default;

int Level::number() const { return LevelLoader::GetLevelNumber(path); }
std::string Level::trackingName() const { return LevelLoader::GetTrackingName(path); }
Game::Model::LevelProgress* Level::levelProgress() const {
  return Game::Model::LevelProgress::FindOrInitializeByLevelNumber(number());
}

// Tiles are held by unique_ptr, so the returned pointer stays valid when the vector grows. Leaving
// allTiles does not end ownership, which is why a tile in the tray can still be used.
Tile* Level::Adopt(std::unique_ptr<Tile> tile) {
  tile->level = this;
  ownedTiles_.push_back(std::move(tile));
  return ownedTiles_.back().get();
}

bool Level::Contains(const Tile* tile) const { return std::find(allTiles.begin(), allTiles.end(), tile) != allTiles.end(); }

void Level::AddToAllTiles(Tile* tile) {
  if (!Contains(tile)) allTiles.push_back(tile);
}

void Level::RemoveFromAllTiles(Tile* tile) { std::erase(allTiles, tile); }

// Layer 0 is passed over even when empty. A new layer takes the current size as its index, keeping
// index and position equal.
Layer* Level::GetFirstEmptyLayer() {
  for (const auto& l : layers)
    if (l->index > 0 && l->allTiles.empty()) return l.get();
  layers.push_back(std::make_unique<Layer>(this, static_cast<int>(layers.size())));
  return layers.back().get();
}

// Layers come first, because isAccessible throws on an invalid one. Both lists are rebuilt from
// scratch and leave out removed and solved tiles.
void Level::Validate() {
  for (const auto& l : layers) l->Validate();
  remainingTiles.clear();
  accessibleTiles.clear();
  for (Tile* t : allTiles) {
    if (t->removed() || t->solved()) continue;
    remainingTiles.push_back(t);
    if (t->isAccessible()) accessibleTiles.push_back(t);
  }
}

void Level::Initialize() {
  if (levelInitializer) levelInitializer->Initialize(*this);
}

// Searches from the top layer down, so the visible tile wins over those it covers.
Tile* Level::GetTileAtPosition(int x, int y) const {
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (Tile* t = (*it)->GetTileAtPosition(x, y)) return t;
  return nullptr;
}

void Level::Reset() {
  for (Tile* t : allTiles) t->Reset();
  for (const auto& l : layers) l->valid = false;
  Validate();
}

// The old tile leaves the board list but remains owned by the level, so pointers to it do not
// dangle.
void Level::ReplaceTile(Tile* oldTile, std::unique_ptr<Tile> newTile, bool /*triggerEvent*/) {
  RemoveFromAllTiles(oldTile);
  AddToAllTiles(Adopt(std::move(newTile)));
  Validate();
}

// An empty board is tested before a full tray, so a last tile that also fills the tray still wins.
// remainingTiles dates from the last Validate, which therefore has to come first.
void Level::CheckFinished() {
  if (finished) return;
  if (remainingTiles.empty())
    TriggerFinished(FinishReason::Success);
  else if (stack->isFull())
    TriggerFinished(FinishReason::StackIsFull);
}

void Level::TriggerFinished(FinishReason reason) {
  if (finished) return;
  finishReason = reason;
  // Set before the event, so a listener that calls CheckFinished again cannot raise it twice.
  finished = true;
  OnFinished.Invoke(*this);
}

// Clears the flag so that CheckFinished can end the level again; finishReason keeps its old value
// until then.
void Level::Continue() {
  finished = false;
  ++continuedCount;
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
