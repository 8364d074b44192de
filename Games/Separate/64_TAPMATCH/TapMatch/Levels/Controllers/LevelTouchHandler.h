#pragma once
// The board reads the fingers itself: each frame the board view hands them to its touch handler,
// which follows each finger from press to release in the board's fine coordinates (a tile at
// half-cell (x, y) covers the square (x, y) to (x + 2, y + 2)). A press marks the accessible tile
// under the finger, with a tolerance of 0.6 fine units around each tile; a release over the same
// tile sends it to the tray.
#include <map>

#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
class Tile;
}  // namespace Quorvane::Vessaros::TapMatch::Levels::Model
namespace Quorvane::Vessaros::TapMatch::Levels::View {
class LevelView;
}

namespace Quorvane::Vessaros::TapMatch::Levels::Controllers {

class LevelTouchHandler {
 public:
  static inline const engine::Vector3 LEVEL_CENTER{4.5f, 5.5f, 0};

  struct Touch {
    engine::Vector2 startPosition;
    engine::Vector2 delta;
    Model::Tile* tile = nullptr;
    float startX = 0, startY = 0;
    float x = 0, y = 0;
    float previousX = 0, previousY = 0;
    engine::Vector3 localPosition;
  };

  LevelTouchHandler();
  virtual ~LevelTouchHandler() = default;

  View::LevelView* levelView = nullptr;
  std::map<int, Touch> touches;

  Model::Level* level() const;
  void Process();
  engine::Vector3 GetLevelPositionFromScreenPosition(const engine::Vector2& screen) const;
  static float GetX(const engine::Vector3& p) { return (p.x + 4.5f) * 2 + 1; }
  static float GetY(const engine::Vector3& p) { return (p.y + 5.5f) * 2 + 1; }
  bool UpdateTouchXY(Touch& touch) const;

  virtual bool inputBlocked() const = 0;
  virtual void OnStart(Touch& touch) = 0;
  virtual void OnReleased(Touch& touch) = 0;
  virtual void OnDragged(Touch& touch) = 0;
  virtual void OnCancelled(Touch& touch) = 0;
  virtual void OnOutsidePressed() {}
};

class GameLevelTouchHandler : public LevelTouchHandler {
 public:
  static constexpr float ALLOWED_ERROR = 0.6f;

  bool inputBlocked() const override;
  Model::Tile* FindClosestAccessibleTile(float x, float y) const;
  void OnStart(Touch& touch) override;
  void OnReleased(Touch& touch) override;
  void OnDragged(Touch&) override {}
  void OnCancelled(Touch& touch) override;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::Controllers
