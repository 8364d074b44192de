#pragma once
// One tile on the board or in the tray: an object named after its tile, placed by the tile's
// half-cell coordinates and layer, whose look (accessible or blocked, shown or hidden under a
// full cover) follows the tile's update events one frame later.
//
// The look is played by the TileAnimator on the child "Content": named states, each a short
// authored motion (tint, scale) over the child's sprites.
#include <string>
#include <vector>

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

// The states a tile view plays.
struct TileStates {
  static inline const std::string APPEAR = "Tile_Appear";
  static inline const std::string DISAPPEAR = "Tile_Disappear";
  static inline const std::string ACTIVE = "Tile_Active";
  static inline const std::string INACTIVE = "Tile_Inactive";
  static inline const std::string FLY = "Tile_Fly";
  static inline const std::string SOLVE = "Tile_Solve";
};

class TileAnimator : public engine::Component {
 public:
  engine::Color blockedTint{0.58f, 0.6f, 0.66f, 1};
  float pressedScale = 1.12f;
  float solveSeconds = 0.3f;
  float tintSeconds = 0.15f;

  // Plays `state` from its start (layer "Base Layer": the only one).
  void Play(const std::string& state);
  const std::string& currentState() const { return run_.state; }
  // The state is the current one and has not reached its end.
  bool IsPlaying(const std::string& state) const;
  float Length(const std::string& state) const;
  // Every state played so far, oldest first (kept short: the last 16).
  const std::vector<std::string>& history() const { return run_.history; }

  void Update() override;
  static void Reflect(engine::Reflector<TileAnimator>& r);

 private:
  void Apply();
  struct Run {
    std::string state;
    float time = 0;
    bool blocked = false;
    float tint = 0;  // 0 accessible look, 1 blocked look
    std::vector<std::string> history;
    bool settled = false;
    bool collected = false;
    std::vector<engine::Ref<engine::SpriteRenderer>> tinted;  // the pictures the look tints
  };
  engine::ResetOnCopy<Run> run_;
};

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

// The kind of every tile template.
class StandardTileView : public TileView {
 public:
  static void Reflect(engine::Reflector<StandardTileView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
