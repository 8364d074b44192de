/*
 * Runs the board while a level is shown. Initialize attaches a level, AddTileViewsCo builds its
 * tile views and flies them in layer by layer, and PlayCo sets the level running one frame later.
 * Update keeps the board matched to the UI canvas and hands touches on while a level is attached.
 * Animations started through the finishable routines share one running count, which decides when
 * the level is asked whether it is finished; its finish event then goes on to levelViewHandler.
 * ClearLevel undoes all this and has to come before the next Initialize.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Controllers/LevelTouchHandler.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelLoader.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/LevelStack.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelStackView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetView.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileSetsView.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/base/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "shared/Views/PopupManager.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

using Model::Level;
using Model::Tile;

namespace {
// Pads to two digits: 3 gives "03" and 12 gives "12". The names of the chapter backgrounds are
// matched against this form.
std::string TwoDigits(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}
}  // namespace


// ---- LevelView ----

LevelView::~LevelView() {
  // Another view may have taken over the static pointer in its Awake, so it is cleared just when
  // it still points here.
  if (instance == this) instance = nullptr;
}

void LevelView::Awake() {
  instance = this;
  // Must come before the lookups below: the base step fills contentChild and prefabsChild.
  LevelViewBase::Awake();
  queue_ = gameObject().GetComponent<Quorvane::Shared::Views::CoroutineQueueComponent>();
  if (!queue_) queue_ = &gameObject().AddComponent<Quorvane::Shared::Views::CoroutineQueueComponent>();
  // A tile set left under Content would be destroyed with the tile views by DeleteAllTileViews, so
  // it is moved out before a level is loaded.
  if (engine::GameObject* content = contentChild.get())
    if (engine::Transform* set = content->transform().Find("TileSet01"))
      set->SetParent(prefabsChild ? &prefabsChild->transform() : &transform(), true);
  if (engine::GameObject* prefabs = prefabsChild.get()) {
    tileSetsView = engine::Ref<TileSetsView>(prefabs->GetComponentInChildren<TileSetsView>(true));
    if (TileSetsView* sets = tileSetsView.get()) sets->gameObject().SetActive(true);
  }
  if (engine::GameObject* ui = uiCanvasGameObject.get())
    if (engine::Transform* solve = ui->transform().Find("SolveButton")) engine::Destroy(&solve->gameObject());
}

void LevelView::Start() { EnsureStarted(); }

// Start and an early call from the game both end up here; the flag is set before the work, so a
// second call does nothing.
void LevelView::EnsureStarted() {
  if (started_) return;
  started_ = true;
  LevelViewBase::Start();
  // The last chapter's set is the default; with no set assigned, creating a tile view throws.
  if (TileSetsView* sets = tileSetsView.get()) tileSetView = engine::Ref<TileSetView>(sets->GetLastChapterTileSetView());
  if (engine::GameObject* ui = uiCanvasGameObject.get())
    if (const auto* scaler = ui->GetComponent<engine::CanvasScaler>()) canvasPixelsPerUnit = scaler->referencePixelsPerUnit;
  // Has to run before Show(false) below, because it returns without measuring when the canvas is
  // inactive.
  UpdateScaleAndPosition();
  if (!subscribed_) {
    // The listener captures this, so its id is kept for OnDestroy to remove it.
    finishedListener_ = Level::OnFinished.AddListener(this, [this](Level& l) { LevelOnFinished(l); });
    subscribed_ = true;
  }
  Show(false);
}

void LevelView::OnDestroy() {
  if (subscribed_) Level::OnFinished.RemoveListener(finishedListener_);
  subscribed_ = false;
  if (instance == this) instance = nullptr;
}

void LevelView::LevelOnFinished(Level& l) {
  if (levelViewHandler) levelViewHandler->OnLevelFinished(l);
}

// The canvas is held by its own reference, so it is switched together with the board.
void LevelView::Show(bool visible) {
  gameObject().SetActive(visible);
  if (engine::GameObject* ui = uiCanvasGameObject.get()) ui->SetActive(visible);
}

// Fits the board to the canvas. The view is scaled by ratio / tileScale and tiles carry tileScale
// themselves, so the two cancel: canvas scale 0.02 at 100 pixels per unit gives ratio 2, a
// tileScale of 0.5 gives view scale 4, and 4 * 0.5 is 2 again. Components of tileScale must not be
// zero.
void LevelView::UpdateScaleAndPosition() {
  engine::GameObject* ui = uiCanvasGameObject.get();
  if (!ui || !ui->activeInHierarchy()) return;
  scaleRatio = ui->transform().localScale().x * canvasPixelsPerUnit;
  // Starts from 0, so the first non-zero ratio is applied. A change of tileScale alone is not
  // noticed until the ratio changes too.
  if (scaleRatio != previousScaleRatio) {
    previousScaleRatio = scaleRatio;
    transform().SetLocalScale({scaleRatio / tileScale.x, scaleRatio / tileScale.y, 1 / tileScale.z});
  }
  if (engine::GameObject* anchor = uiPositionGameObject.get())
    if (transform().position() != anchor->transform().position()) transform().SetPosition(anchor->transform().position());
}

void LevelView::Update() {
  UpdateScaleAndPosition();
  if (level && touch_) touch_->Process();
}

TileView* LevelView::InstantiateTileView(int iconNumber, engine::Transform* parent) {
  TileView* v = LevelViewBase::InstantiateTileView(iconNumber, parent);
  v->transform().SetLocalScale(tileScale);
  return v;
}

// Throws while a level is still attached, so the caller clears the old one first. It repeats the
// base steps instead of calling them, and creates no tile views; that is left to AddTileViewsCo.
// The touch handler is made once and kept for later levels.
void LevelView::Initialize(Level* l, bool calculatePositionsOffset, bool performUpdate) {
  if (level) throw std::runtime_error("level already active!");
  ClearLevel();
  level = l;
  if (calculatePositionsOffset)
    CalculatePositionsOffset();
  else
    offset = {0.5f, 0.5f, 0};
  performTileViewUpdate = performUpdate;
  if (!touch_) touch_ = std::make_unique<Controllers::GameLevelTouchHandler>();
  if (queue_.get()) queue_.get()->Reset();
  runningCoroutinesCount = 0;

  // A level without a catalogue entry, or with a chapter below 1, gets the Chapter01 background;
  // chapter 3 shows "Chapter03" and hides its siblings.
  int chapter = 0;
  if (const Model::LevelConfig* cfg = Model::LevelLoader::levelConfigs().GetLevelConfig(l->path)) chapter = cfg->chapterNumber;
  chapter = std::max(chapter, 1);
  if (engine::GameObject* ui = uiCanvasGameObject.get())
    if (engine::Transform* backgrounds = ui->transform().Find("LevelBackgrounds"))
      for (engine::Transform* c : backgrounds->children())
        c->gameObject().SetActive(c->gameObject().name == "Chapter" + TwoDigits(chapter));

  const int number = l->number();
  // Levels 1 to 4 keep the power views hidden, as ClearLevel left them. Setup meant for all levels
  // must go above this return.
  if (number >= 1 && number <= 4) return;
  for (Game::View::PowerView* p : Game::View::PowerView::FindAll()) {
    p->gameObject().SetActive(true);
    p->UpdateState();
  }
}

void LevelView::ClearLevel() {
  LevelViewBase::ClearLevel();
  if (LevelStackView* tray = LevelStackView::instance) tray->Clear();
  for (Game::View::PowerView* p : Game::View::PowerView::FindAll()) p->gameObject().SetActive(false);
  levelRunning = false;
  inputBlockedCounter = 0;
  runningCoroutinesCount = 0;
  whitelistedTiles.reset();
  if (queue_.get()) queue_.get()->Reset();
}

// Creates the views hidden, then reveals them a layer at a time. The view can be destroyed or the
// level cleared during a wait, so both are checked after it, self first because level is read
// through this.
engine::Routine LevelView::AddTileViewsCo(bool animate) {
  if (!level) co_return;
  engine::Ref<LevelView> self(this);
  for (Tile* tile : level->allTiles) {
    TileView* v = AddTileView(tile);
    if (animate) {
      v->performUpdate = false;
      v->gameObject().SetActive(false);
    }
  }
  co_await engine::NextFrame{};
  if (!self.get() || !level) co_return;

  // The fly-in starts beyond the UI canvas rectangle's sides.
  float W = 0, H = 0;
  if (engine::GameObject* ui = uiCanvasGameObject.get())
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&ui->transform())) {
      // Corners 0 and 2 are used as opposite corners, so their differences give the canvas width
      // and height.
      engine::Vector3 angoli[4];
      rect->GetWorldCorners(angoli);
      W = angoli[2].x - angoli[0].x;
      H = angoli[2].y - angoli[0].y;
    }
  // Start sides go up, right, down, left by layer index modulo 4: layer 5 comes from the right.
  // The world offset is half the canvas, and the local one adds a further 5.5 or 4.5 board units.
  const engine::Vector3 worldOffsets[4] = {{0, H / 2, 0}, {W / 2, 0, 0}, {0, -H / 2, 0}, {-W / 2, 0, 0}};
  const engine::Vector3 localOffsets[4] = {{0, 5.5f, 0}, {4.5f, 0, 0}, {0, -5.5f, 0}, {-4.5f, 0, 0}};
  constexpr float kMove = 0.3f;
  Level* shown = level;
  for (size_t li = 0; li < shown->layers.size(); ++li) {
    // A different level here means the board was cleared or given another level during the wait,
    // so this fly-in stops.
    if (!self.get() || level != shown) co_return;
    const int side = static_cast<int>(li % 4);
    if (animate && layerFlyInAudioClip) AudioManagerExtensionMethod::Play(layerFlyInAudioClip, 1, 0, layerFlyInVolume);
    for (Tile* tile : shown->layers[li]->allTiles) {
      TileView* v = FindTileView(tile);
      if (!v) {
        engine::LogError("tileView is null: " + tile->ToString());
        continue;
      }
      v->gameObject().SetActive(true);
      // Put in place first, since the offsets below are added to the current position.
      v->UpdatePosition();
      if (animate) {
        engine::Transform& t = v->transform();
        t.SetPosition(t.position() + worldOffsets[side]);
        t.SetLocalPosition(t.localPosition() + localOffsets[side]);
        Motion::MoveTween::Cancel(v->gameObject());
        // The view may be destroyed before the move ends, so the callback holds a Ref and not the
        // bare pointer.
        engine::Ref<TileView> ref(v);
        Motion::MoveTween::MoveLocal(t, v->targetPosition, kMove, Motion::MoveEase::CubicOut, [ref] {
          if (TileView* tv = ref.get()) {
            tv->performUpdate = true;
            if (tv->tile) tv->tile->TriggerUpdated();
          }
        });
      } else {
        tile->TriggerUpdated();
      }
    }
    // The next layer starts after 0.099 s while a move takes 0.3 s, so about three layers are in
    // flight together. The routine therefore ends roughly 0.2 s before the last tiles land.
    if (animate) co_await engine::WaitForSeconds{kMove * 0.33f};
  }
}

// Input stays blocked for the one frame before the level's state becomes Running. levelRunning is
// set before the wait, so a second call in that frame is refused.
engine::Routine LevelView::PlayCo() {
  if (levelRunning) {
    engine::LogWarning("LevelView: level already running!");
    co_return;
  }
  levelRunning = true;
  BlockInput();
  engine::Ref<LevelView> self(this);
  co_await engine::NextFrame{};
  if (!self.get()) co_return;
  UnblockInput();
  if (level) level->state = Level::State::Running;
  OnPlay.Invoke();
}

// Drops all outstanding blocks at once, so a block taken before this call must not be released
// after it.
void LevelView::Continue() {
  if (level) level->Continue();
  inputBlockedCounter = 0;
  levelRunning = true;
}

// Blocks nest: two calls need two UnblockInput calls before input is free again.
void LevelView::BlockInput() { inputBlockedCounter += 1; }

void LevelView::UnblockInput() {
  inputBlockedCounter -= 1;
  if (inputBlockedCounter < 0) {
    // Restored before throwing; left at -1, the next BlockInput would bring it to 0 and block
    // nothing.
    inputBlockedCounter = 0;
    throw std::logic_error("UnblockInput called without BlockInput first!");
  }
}

// Besides the counter, a full tray and an open or queued popup block input, without having to call
// BlockInput.
bool LevelView::inputBlocked() const {
  if (inputBlockedCounter > 0) return true;
  if (level && level->stack && level->stack->isFull()) return true;
  if (Quorvane::Shared::Views::PopupManager* pm = Quorvane::Shared::Views::PopupManager::instance())
    if (pm->hasOpenPopups() || pm->hasQueuedPopups()) return true;
  return false;
}

// An empty list or an unset clip plays nothing, but the haptic feedback is still asked for.
void LevelView::PlaySelectedSound() {
  if (!tileSelectedSounds.empty()) {
    const int i = engine::Random::Range(0, static_cast<int>(tileSelectedSounds.size()));
    if (const auto& clip = tileSelectedSounds[static_cast<size_t>(i)])
      AudioManagerExtensionMethod::Play(clip, 1, 0, tileSelectedVolume, 0, false, true);
  }
  if (levelViewHandler) levelViewHandler->HapticFeedback();
}

// Wraps a routine so that its end may trigger the finish check. With two running, the first to end
// takes the count from 2 to 1 and the second to 0, which runs the check, unless the queue still
// holds work.
engine::Routine LevelView::FinishableCo(engine::Routine routine) {
  engine::Ref<LevelView> self(this);
  runningCoroutinesCount += 1;
  co_await Quorvane::Shared::Utils::CoroutineUtil::Try(std::move(routine));
  LevelView* v = self.get();
  if (!v) co_return;
  v->runningCoroutinesCount -= 1;
  if (v->runningCoroutinesCount <= 0) {
    // ClearLevel may have zeroed the count during the wait, which takes the decrement to -1; this
    // brings it back to 0.
    v->runningCoroutinesCount = 0;
    if ((!v->queue_.get() || v->queue_.get()->IsCoroutineQueueEmpty()) && v->level) v->level->CheckFinished();
  }
}

void LevelView::StartFinishableCoroutine(engine::Routine routine) { StartCoroutine(FinishableCo(std::move(routine))); }

// Queued routines run through the same wrapper. Before Awake has set up the queue, the routine is
// dropped.
void LevelView::QueueFinishableCoroutine(engine::Routine routine) {
  if (queue_.get()) queue_.get()->QueueCoroutine(FinishableCo(std::move(routine)));
}

namespace {
// With no handler or power view it ends at once, yet still counts as a finishable routine.
engine::Routine UsePowerRoutine(LevelViewHandler* handler, Game::View::PowerView* powerView) {
  engine::Ref<Game::View::PowerView> ref(powerView);
  if (!handler || !ref.get()) co_return;
  co_await handler->UsePowerCo(ref.get());
}
}  // namespace

void LevelView::UsePower(Game::View::PowerView* powerView) {
  StartFinishableCoroutine(UsePowerRoutine(levelViewHandler, powerView));
}

// Lists the configurable settings; counters, flags and the attached level are run-time state and
// stay out.
void LevelView::Reflect(engine::Reflector<LevelView>& r) {
  ENGINE_FIELDS(r, uiCanvasGameObject, uiPositionGameObject, boardCamera, tileScale, tileSelectedSounds, tileSelectedVolume,
                layerFlyInAudioClip, layerFlyInVolume);
}


}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::LevelView,
                          Quorvane::Vessaros::TapMatch::Levels::View::LevelViewBase)
