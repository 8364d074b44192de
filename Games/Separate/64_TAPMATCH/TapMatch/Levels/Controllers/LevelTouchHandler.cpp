/*
 * Turns finger events into presses and releases of tiles. Process keeps one Touch per finger id,
 * updates its fine coordinates and calls the virtual hooks; GameLevelTouchHandler answers them by
 * looking up the nearest accessible tile, playing its states and handing a completed tap to
 * LevelStackController. OnStart decides whether a finger is followed at all by setting
 * Touch::tile, so the later hooks can count on a tile. A touch is erased from the map before
 * OnReleased or OnCancelled runs on a copy.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelTouchHandler.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelStackController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "engine/base/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Controllers {

using Model::Tile;
using View::LevelView;
using View::TileStates;
using View::TileView;

// The view is picked up once, at construction, so LevelView::instance must be set by then for the
// handler to have a board.
LevelTouchHandler::LevelTouchHandler() : levelView(LevelView::instance) {}

Model::Level* LevelTouchHandler::level() const { return levelView ? levelView->level : nullptr; }

// Goes from screen to world to the content child's space, then takes off the view's offset. The
// board's own camera is preferred to the main one; with neither, screen coordinates pass through
// as they are.
engine::Vector3 LevelTouchHandler::GetLevelPositionFromScreenPosition(const engine::Vector2& s) const {
  engine::Camera* cam = levelView && levelView->boardCamera ? levelView->boardCamera.get() : engine::Camera::main();
  const engine::Vector3 world = cam ? cam->ScreenToWorldPoint({s.x, s.y, 0}) : engine::Vector3{s.x, s.y, 0};
  engine::Vector3 local = world;
  if (levelView && levelView->contentChild) local = levelView->contentChild->transform().InverseTransformPoint(world);
  if (levelView) local = local - levelView->offset;
  return local;
}

// Position is the press point plus all movement since. A local x of 0 becomes (0 + 4.5) * 2 + 1 =
// 10 in fine coordinates. Returns true only when those changed.
bool LevelTouchHandler::UpdateTouchXY(Touch& t) const {
  t.localPosition = GetLevelPositionFromScreenPosition(t.startPosition + t.delta);
  const float nx = GetX(t.localPosition), ny = GetY(t.localPosition);
  // Compared with where the finger was last seen, so that sliding back onto the pressed tile
  // counts as being over it again.
  if (nx == t.x && ny == t.y) return false;
  t.previousX = t.x;
  t.previousY = t.y;
  t.x = nx;
  t.y = ny;
  return true;
}

void LevelTouchHandler::Process() {
  if (inputBlocked()) {
    touches.clear();
    return;
  }
  for (const engine::Touch& f : engine::Input::touches()) {
    switch (f.phase) {
      case engine::TouchPhase::Began: {
        // A second Began for a finger id means its end was never seen, so the old touch is
        // cancelled before the new one starts.
        if (auto old = touches.find(f.fingerId); old != touches.end()) {
          engine::LogWarning("touch already exists for fingerId " + std::to_string(f.fingerId) + " cancelling");
          Touch gone = old->second;
          touches.erase(old);
          OnCancelled(gone);
        }
        Touch t;
        t.localPosition = GetLevelPositionFromScreenPosition(f.position);
        t.startPosition = f.position;
        t.x = t.startX = GetX(t.localPosition);
        t.y = t.startY = GetY(t.localPosition);
        OnStart(t);
        // Nothing pressable was hit: the finger is not stored, and its later events find no entry
        // and are ignored.
        if (!t.tile) break;
        // One tile belongs to one finger: the newer press takes it over. The loop must stop after
        // the erase, which invalidates the iterator.
        for (auto it = touches.begin(); it != touches.end(); ++it) {
          if (it->second.tile == t.tile) {
            Touch gone = it->second;
            touches.erase(it);
            OnCancelled(gone);
            break;
          }
        }
        touches[f.fingerId] = t;
        break;
      }
      case engine::TouchPhase::Moved: {
        auto it = touches.find(f.fingerId);
        if (it == touches.end()) break;
        it->second.delta = it->second.delta + f.deltaPosition;
        if (UpdateTouchXY(it->second)) OnDragged(it->second);
        break;
      }
      case engine::TouchPhase::Ended: {
        auto it = touches.find(f.fingerId);
        if (it == touches.end()) break;
        Touch t = it->second;
        touches.erase(it);
        // The last movement arrives with the Ended event itself and has to be added before the
        // release point is judged.
        t.delta = t.delta + f.deltaPosition;
        UpdateTouchXY(t);
        OnReleased(t);
        break;
      }
      case engine::TouchPhase::Canceled: {
        auto it = touches.find(f.fingerId);
        if (it == touches.end()) break;
        Touch t = it->second;
        touches.erase(it);
        OnCancelled(t);
        break;
      }
      case engine::TouchPhase::Stationary:
        break;
    }
  }
}

// No view counts as blocked, so Process never reaches the hooks below, which use levelView without
// a check.
bool GameLevelTouchHandler::inputBlocked() const { return levelView ? levelView->inputBlocked() : true; }

Tile* GameLevelTouchHandler::FindClosestAccessibleTile(float x, float y) const {
  Model::Level* l = level();
  if (!l) return nullptr;
  Tile* best = nullptr;
  float bestDistance = 100;
  for (Tile* t : l->accessibleTiles) {
    const float tx = static_cast<float>(t->x()), ty = static_cast<float>(t->y());
    const float d = std::max(0.0f, tx - x) + std::max(0.0f, x - (tx + 2)) + std::max(0.0f, ty - y) +
                    std::max(0.0f, y - (ty + 2));
    if (d < bestDistance) {
      bestDistance = d;
      best = t;
    }
  }
  return best && bestDistance < ALLOWED_ERROR ? best : nullptr;
}

// The early returns leave t.tile null, which tells Process to drop the finger.
void GameLevelTouchHandler::OnStart(Touch& t) {
  Tile* tile = FindClosestAccessibleTile(t.x, t.y);
  if (tile) {
    if (!tile->isAccessible()) return;
    // When a whitelist is set, tiles outside it do not react; without one, each accessible tile
    // does.
    if (levelView->whitelistedTiles) {
      const auto& w = *levelView->whitelistedTiles;
      if (std::find(w.begin(), w.end(), tile) == w.end()) return;
    }
    TileView* v = levelView->FindTileView(tile);
    if (!v) {
      engine::LogError("OnStart: Cannot find tileView for tile!");
      return;
    }
    v->Play(TileStates::ACTIVE);
    levelView->PlaySelectedSound();
  }
  t.tile = tile;
}

void GameLevelTouchHandler::OnReleased(Touch& t) {
  // Also true when the pressed tile lost its accessibility during the press, since the search
  // looks at accessible tiles only.
  if (FindClosestAccessibleTile(t.x, t.y) != t.tile) {
    TileView* v = levelView->FindTileView(t.tile);
    if (!v) {
      engine::LogError("OnReleased: Cannot find tileView for tile!");
      return;
    }
    v->Play(TileStates::INACTIVE);
    return;
  }
  if (!t.tile || !t.tile->isAccessible()) return;
  if (level()->stack->isFull()) {
    engine::LogPlain("LevelStack is full - ignoreing click");
    return;
  }
  // Not triggered by a power, and a duration of 0 lets the controller derive the flight time from
  // the distance.
  if (LevelStackController* c = LevelStackController::instance) c->PerformStacked(t.tile, false, 0);
}

void GameLevelTouchHandler::OnCancelled(Touch& t) {
  if (TileView* v = levelView->FindTileView(t.tile)) v->Play(TileStates::INACTIVE);
}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Controllers
