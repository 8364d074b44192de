/*
 * Keeps one tile's object in step with its model. Initialize subscribes to the tile's OnUpdated;
 * the events of a frame collapse into one pending coroutine on the board, which calls
 * PerformUpdate a frame later. PerformUpdate compares cover and accessibility with the values last
 * applied and acts only on a difference. Slides to a tray slot run separately, on the tween runner
 * of the same object, and Destroy cuts the subscription before the object goes.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/TileView.h"

#include <algorithm>
#include <cmath>

#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/Model/Level.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Levels/View/LevelView.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::TapMatch::Levels::View {

// ---- TileView ----

void TileView::Awake() {
  animator = nullptr;
  for (engine::Transform* c : transform().children())
    if (c->gameObject().name == "Content") animator = c->gameObject().GetComponent<TileAnimator>();
  if (auto* ps = gameObject().GetComponent<engine::ParticleSystem>()) ps->Stop();
}

void TileView::Start() { started = true; }

void TileView::OnDestroy() { Unsubscribe(); }

void TileView::Unsubscribe() {
  // Id 0 means not subscribed, so Initialize, Destroy and OnDestroy can all call this in any
  // order.
  if (tile && listener_) tile->OnUpdated.RemoveListener(listener_);
  listener_ = 0;
}

void TileView::Play(const std::string& state) {
  if (animator) animator->Play(state);
}

// Without a board or tile the current position comes back, so UpdatePosition moves nothing. A tile
// without a layer is placed as if on layer 10.
engine::Vector3 TileView::CalculateTargetPosition() {
  if (!levelView || !tile) return transform().localPosition();
  return levelView->CalculateTileViewPosition(tile->x(), tile->y(), tile->layer() ? tile->layer()->index : 10);
}

void TileView::UpdatePosition() {
  targetPosition = CalculateTargetPosition();
  transform().SetLocalPosition(targetPosition);
}

void TileView::Initialize(LevelViewBase* board, Model::Tile* t) {
  // Must come before tile is replaced: the listener is removed through the old tile.
  Unsubscribe();
  tile = t;
  levelView = board;
  gameObject().name = t->name;
  listener_ = t->OnUpdated.AddListener(this, [this] { OnUpdated(); });
  AfterInitialize();
  UpdatePosition();
}

void TileView::OnUpdated() {
  if (triggerUpdateOnUpdated) return;
  LevelView* board = LevelView::instance;
  if (!board) return;  // the board is gone: nothing to show
  triggerUpdateOnUpdated = true;
  // Started on the board, not here, because HideOnFullyCoveredCo may have switched this object
  // off.
  board->StartFinishableCoroutine(OnUpdatedCo());
}

engine::Routine TileView::OnUpdatedCo() {
  engine::Ref<TileView> self(this);
  co_await engine::NextFrame{};
  TileView* v = self.get();
  if (!v) co_return;
  // Cleared before the update, so an event raised during PerformUpdate can schedule another.
  v->triggerUpdateOnUpdated = false;
  if (v->performUpdate && LevelView::instance && LevelView::instance->performTileViewUpdate && !v->destroyed)
    v->PerformUpdate();
}

engine::Routine TileView::HideOnFullyCoveredCo() {
  engine::Ref<TileView> self(this);
  co_await engine::WaitForSeconds{2};
  TileView* v = self.get();
  // Cover is tested again after the wait: a tile uncovered meanwhile, or one that has left its
  // layer, stays visible.
  if (v && v->tile && v->tile->level && v->tile->layer() && v->tile->isFullyCovered()) v->gameObject().SetActive(false);
}

void TileView::PerformUpdate() {
  if (!tile) return;
  const bool covered = tile->isFullyCovered();
  if (covered != wasFullyCovered) {
    wasFullyCovered = covered;
    if (covered)
      StartCoroutine(HideOnFullyCoveredCo());
    else
      gameObject().SetActive(true);
  }
  const bool accessible = tile->isAccessible();
  // SetAccessibleState records the new value itself. When it skips an inactive object the
  // difference remains, and the next PerformUpdate tries again.
  if (accessible != wasAccessible) SetAccessibleState(accessible);
}

void TileView::SetAccessibleState(bool accessible) {
  if (!gameObject().activeInHierarchy()) return;  // applied at a later update
  Play(accessible ? TileStates::APPEAR : TileStates::DISAPPEAR);
  wasAccessible = accessible;
}

void TileView::PerformUpdateAfterStarted() {
  if (started && performUpdate && tile && levelView && levelView->performTileViewUpdate) PerformUpdate();
}

void TileView::MoveToSlotPosition(const engine::Vector3& slotPosition) {
  const engine::Vector3 here = transform().position();
  // A repeated request for the same slot must not restart a slide already under way. The 1e9 start
  // value keeps the first request from matching.
  if (slotPosition == movingToSlotPosition || here == slotPosition) return;
  movingToSlotPosition = slotPosition;
  Motion::MoveTween::Cancel(gameObject());
  const float dx = slotPosition.x - here.x, dy = slotPosition.y - here.y;
  const float d = std::sqrt(dx * dx + dy * dy);
  // Time grows with the distance in x and y: 3 across and 4 down gives d = 5 and a duration of
  // 0.5. Depth is tweened too but adds no time.
  movingToSlotPositionTween = Motion::MoveTween::Move(transform(), slotPosition, d * 0.1f, Motion::MoveEase::CubicInOut);
}

void TileView::Destroy() {
  gameObject().name += "_solving";
  // Makes an OnUpdatedCo that is still waiting skip its update. The children go at once, the
  // object itself after a delay of 5.
  destroyed = true;
  Unsubscribe();
  DestroyVisibleChildren();
  engine::Destroy(&gameObject(), 5);
}

void TileView::DestroyVisibleChildren() {
  for (engine::Transform* c : transform().children()) engine::Destroy(&c->gameObject());
}

std::string TileView::ToString() const {
  return std::string("TileView: ") + (tile ? tile->ToString() : std::string("none"));
}

void TileView::Reflect(engine::Reflector<TileView>&) {}

}  // namespace Quorvane::Vessaros::TapMatch::Levels::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Levels::View::TileView, engine::Component)
