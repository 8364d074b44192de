#pragma once
// The board view: one tile view per tile of the level shown, the layers' fly-in, the input-block
// counter that touch and power buttons consult, and the count of running finishable routines:
// every animation that follows a change of the model runs as one, and the level's finish check
// runs when the last of them has ended. One board view exists while the game runs
// (LevelView::instance); the game reaches it, and it reaches the game, only through
// LevelViewHandler.
//
// Board coordinates: a tile at half-cell (x, y) in layer L sits at local
// (0.5x - 4.5 + offset.x, 0.5y - 5.5 + offset.y, -(L + 1) - 0.05(x - y)) under "Content"; a
// smaller z is drawn in front. A tile without a layer (in the tray) uses layer 10.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelViewBase.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelViewHandler.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileView.h"
#include "PeltoFramework/Base/CoroutineUtil.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class AudioClip;
class Camera;
}

namespace Quorvane::Vessaros::TapMatch::Levels::Model {
class Level;
}
namespace Quorvane::Vessaros::TapMatch::Game::View {
class PowerView;
}
namespace Quorvane::Vessaros::TapMatch::Levels::Controllers {
class LevelTouchHandler;
}

namespace Quorvane::Vessaros::TapMatch::Levels::View {

class TileSetView;
class TileSetsView;

class LevelView : public LevelViewBase {
 public:
  static inline LevelView* instance = nullptr;

  engine::Ref<engine::GameObject> uiCanvasGameObject;
  engine::Ref<engine::GameObject> uiPositionGameObject;
  engine::Ref<engine::Camera> boardCamera;  // the camera the board is seen through (the main one when unset)
  engine::Vector3 tileScale{1, 1, 1};
  std::vector<std::shared_ptr<engine::AudioClip>> tileSelectedSounds;
  float tileSelectedVolume = 1;
  std::shared_ptr<engine::AudioClip> layerFlyInAudioClip;
  float layerFlyInVolume = 1;
  // The reference pixels per unit of the UI canvas's scaler, read at start.
  engine::ResetOnCopy<float> canvasPixelsPerUnit = 1;

  engine::Event<> OnPlay;
  engine::ResetOnCopy<int> inputBlockedCounter = 0;
  engine::ResetOnCopy<int> runningCoroutinesCount = 0;
  engine::ResetOnCopy<bool> levelRunning = false;
  float previousScaleRatio = 0;
  float scaleRatio = 1;
  // When set, only these tiles can be pressed.
  std::optional<std::vector<Model::Tile*>> whitelistedTiles;
  engine::Ref<TileSetsView> tileSetsView;
  LevelViewHandler* levelViewHandler = nullptr;

  LevelView() = default;
  ~LevelView() override;

  Controllers::LevelTouchHandler* levelTouchHandler() const { return touch_.get(); }
  Quorvane::Shared::Views::CoroutineQueueComponent* coroutineQueueComponent() const { return queue_.get(); }

  void Awake() override;
  void Start() override;
  // The start step; runs once, early when the game asks for it.
  void EnsureStarted();
  void Update() override;
  void OnDestroy() override;
  engine::Routine AddTileViewsCo(bool animate) override;
  TileView* InstantiateTileView(int iconNumber, engine::Transform* parent) override;
  void Initialize(Model::Level* level, bool calculatePositionsOffset, bool performTileViewUpdate) override;
  void ClearLevel() override;
  virtual bool inputBlocked() const;

  engine::Routine PlayCo();
  void Show(bool visible);
  void Continue();
  void BlockInput();
  void UnblockInput();
  void UsePower(Game::View::PowerView* powerView);
  void PlaySelectedSound();
  void StartFinishableCoroutine(engine::Routine routine);
  void QueueFinishableCoroutine(engine::Routine routine);
  void LevelOnFinished(Model::Level& level);
  void UpdateScaleAndPosition();

  static void Reflect(engine::Reflector<LevelView>& r);

 private:
  engine::Routine FinishableCo(engine::Routine routine);
  engine::ResetOnCopy<std::unique_ptr<Controllers::LevelTouchHandler>> touch_;
  engine::ResetOnCopy<Quorvane::Shared::Views::CoroutineQueueComponent*> queue_ = nullptr;
  engine::ResetOnCopy<uint64_t> finishedListener_ = 0;
  engine::ResetOnCopy<bool> subscribed_ = false;
  engine::ResetOnCopy<bool> started_ = false;
};

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View
