#pragma once
// One tile on the board or in the tray: an object named after its tile, placed by the tile's
// half-cell coordinates and layer, whose look (accessible or blocked, shown or hidden under a
// full cover) follows the tile's update events one frame later.
//
// The look is played by the TileAnimator on the child "Content".
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileAnimator.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Shared/MoveTween.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Tile;
}

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class LevelViewBase;

class TileView : public engine::Component {
 public:
  TileView() = default;
  virtual ~TileView() = default;

  Model::Tile* tile = nullptr;
  LevelViewBase* levelView = nullptr;
  engine::Vector3 targetPosition;
  bool performUpdate = true;
  bool triggerUpdateOnUpdated = false;
  bool destroyed = false;
  TileAnimator* animator = nullptr;
  bool wasAccessible = true;
  bool wasFullyCovered = false;
  engine::Vector3 movingToSlotPosition{1e9f, 1e9f, 1e9f};
  Motion::MoveTweenHandle movingToSlotPositionTween;
  bool started = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual void PerformUpdate();
  virtual engine::Color GetAccessibleMaterialColor() { return engine::Color::white(); }
  virtual void UpdatePosition();
  virtual engine::Vector3 CalculateTargetPosition();
  virtual void Initialize(LevelViewBase* levelView, Model::Tile* tile);
  virtual void AfterInitialize() {}
  virtual void Destroy();
  virtual void DestroyVisibleChildren();
  virtual void PlaySelectAnimation() {}

  void SetAccessibleState(bool accessible);
  void OnUpdated();
  void MoveToSlotPosition(const engine::Vector3& slotPosition);
  void PerformUpdateAfterStarted();
  void SetAnimationClipState(int) {}
  void Play(const std::string& state);
  std::string ToString() const;

  static void Reflect(engine::Reflector<TileView>& r);

 private:
  void Unsubscribe();
  engine::Routine OnUpdatedCo();
  engine::Routine HideOnFullyCoveredCo();
  uint64_t listener_ = 0;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
