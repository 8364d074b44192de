/*
 * Moves a content rectangle inside a viewport in response to drags, the wheel, linked scrollbars
 * and leftover velocity. The input handlers refresh the cached bounds, work out a wanted anchored
 * position, correct it with CalculateOffset where the movement type asks for it, and apply it
 * through SetContentAnchoredPosition. LateUpdate then adds glide and spring-back, samples the drag
 * velocity and calls NotifyIfMoved, which compares with the last recorded state, updates the
 * scrollbars and raises the event. Both bounds are in the viewport's local space and must be
 * refreshed by UpdateBounds before they are read.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far a drag beyond the edge shows: less and less the farther it goes.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  // Keeps the sign of the stretch and approaches viewSize without reaching it: in a view of 100, a
  // stretch of 50 gives (1 - 1 / 1.275) * 100, about 21.6, and a stretch of 100 gives about 35.5.
  return (1 - (1 / ((std::fabs(overStretching) * 0.55f / viewSize) + 1))) * viewSize * Math::Sign(overStretching);
}

bool LeftButton(const PointerEventData& e) { return e.button == PointerEventData::InputButton::Left; }
}  // namespace

// Falls back to this object's own transform; the result is null when that is not a RectTransform.
RectTransform* ScrollRect::viewRect() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.get();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!c) {
    contentBounds_ = Rect();
    return;
  }
  Vector3 corners[4];
  c->GetWorldCorners(corners);
  // The box starts inverted so that the first corner replaces every limit. Taking the extremes of
  // all four corners gives an upright box even when the content is rotated against the view.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector3& w : corners) {
    Vector3 l = view->InverseTransformPoint(w);
    x0 = std::min(x0, l.x);
    y0 = std::min(y0, l.y);
    x1 = std::max(x1, l.x);
    y1 = std::max(y1, l.y);
  }
  Rect b = Rect::MinMaxRect(x0, y0, x1, y1);
  // Content smaller than the view counts as the view's size, placed by the content's pivot.
  Vector2 size = b.size(), centre = b.center();
  Vector2 pivot = c->pivot();
  Vector2 excess = viewBounds_.size() - size;
  if (excess.x > 0) {
    // With a view 0..100 and content 0..60, the excess is 40. Pivot 0 moves the centre from 30 to
    // 50, so the widened box is 0..100 and the left edge stays put; pivot 1 would keep the right
    // edge instead.
    centre.x -= excess.x * (pivot.x - 0.5f);
    size.x = viewBounds_.width;
  }
  if (excess.y > 0) {
    centre.y -= excess.y * (pivot.y - 0.5f);
    size.y = viewBounds_.height;
  }
  contentBounds_ = Rect(centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y);
}

// Returns the correction that brings the content, once moved by delta, back over the view; zero
// means no gap. Axes that are switched off get no correction.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == ScrollMovementType::Unrestricted) return offset;
  Vector2 mn = contentBounds_.min(), mx = contentBounds_.max();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float lo = At(mn, axis) + At(delta, axis), hi = At(mx, axis) + At(delta, axis);
    float maxOffset = At(viewBounds_.max(), axis) - hi;
    float minOffset = At(viewBounds_.min(), axis) - lo;
    // A view 0..100 with content 10..210 gives minOffset -10, which closes the gap at the low
    // edge. One test per axis is enough because UpdateBounds makes the content at least as large
    // as the view, so it cannot leave a gap at both ends. The 0.001 margin ignores rounding noise.
    if (minOffset < -0.001f) At(offset, axis) = minOffset;
    else if (maxOffset > 0.001f) At(offset, axis) = maxOffset;
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 cur = c->anchoredPosition();
  // A switched-off axis keeps its present coordinate, whatever the caller computed.
  if (!horizontal) position.x = cur.x;
  if (!vertical) position.y = cur.y;
  if (!(position == cur)) {
    c->SetAnchoredPosition(position);
    // Later steps in the same frame read the bounds, so they must follow the move.
    UpdateBounds();
  }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& e) {
  if (!LeftButton(e)) return;
  // Pressing catches content that is still gliding, even if no drag follows.
  velocity_ = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!LeftButton(e) || !isActiveAndEnabled() || !content.get()) return;
  UpdateBounds();
  RectTransform* view = viewRect();
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, e.position, e.pressEventCamera(), local)) return;
  // Both starting points are stored, and OnDrag works from them rather than adding up small steps,
  // so errors do not build up and the content stays under the pointer.
  pointerStartLocal_ = local;
  contentStartPosition_ = content->anchoredPosition();
  dragging_ = true;
  dragPointer_ = e.pointerId;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  // Only the pointer that began the drag may move the content; a second finger is ignored.
  if (!dragging_ || !LeftButton(e) || !isActiveAndEnabled() || e.pointerId != dragPointer_) return;
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*viewRect(), e.position, e.pressEventCamera(), local)) return;
  UpdateBounds();
  Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
  // The delta is relative to where the content is now, because contentBounds_ describes that place
  // and not the start of the drag.
  Vector2 offset = CalculateOffset(position - c->anchoredPosition());
  position = position + offset;
  if (movementType == ScrollMovementType::Elastic) {
    // Position is already pulled back to the edge here; subtracting the damped stretch lets part
    // of it show again. With an offset of -50 in a view of 100, the content ends about 21.6 past
    // the edge.
    if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& e) {
  if (!LeftButton(e) || e.pointerId != dragPointer_) return;
  // velocity_ is left alone, so LateUpdate carries on with the speed sampled during the drag.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (!isActiveAndEnabled() || !content.get()) return;
  UpdateBounds();
  Vector2 delta = e.scrollDelta;
  delta.y *= -1;  // wheel down scrolls the content up
  if (vertical && !horizontal) {
    // With a single scrolling axis the stronger wheel direction drives it, so a sideways wheel can
    // still scroll a vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition() + delta * scrollSensitivity;
  // Only Clamped is corrected at once; in Elastic mode the wheel may overshoot, and LateUpdate
  // pulls the content back.
  if (movementType == ScrollMovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition());
  SetContentAnchoredPosition(position);
}

Vector2 ScrollRect::normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }

float ScrollRect::horizontalNormalizedPosition() const {
  // Refreshes the cached bounds even from a const getter, since the content may have been moved
  // from outside since the last update.
  const_cast<ScrollRect*>(this)->UpdateBounds();
  // Content that fits has nothing to scroll, and the division below would be by zero. Otherwise a
  // view 0..100 over content -50..150 gives 50 / 100 = 0.5.
  if (contentBounds_.width <= viewBounds_.width || Math::Approximately(contentBounds_.width, viewBounds_.width))
    return viewBounds_.xMin() > contentBounds_.xMin() ? 1.0f : 0.0f;
  return (viewBounds_.xMin() - contentBounds_.xMin()) / (contentBounds_.width - viewBounds_.width);
}

float ScrollRect::verticalNormalizedPosition() const {
  const_cast<ScrollRect*>(this)->UpdateBounds();
  if (contentBounds_.height <= viewBounds_.height || Math::Approximately(contentBounds_.height, viewBounds_.height))
    return viewBounds_.yMin() > contentBounds_.yMin() ? 1.0f : 0.0f;
  return (viewBounds_.yMin() - contentBounds_.yMin()) / (contentBounds_.height - viewBounds_.height);
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPositionAxis(p.x, 0);
  SetNormalizedPositionAxis(p.y, 1);
}
void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 0); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedPositionAxis(v, 1); }

void ScrollRect::SetNormalizedPositionAxis(float value, int axis) {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  float hidden = At(contentBounds_.size(), axis) - At(viewBounds_.size(), axis);
  // Value 0 lines up the low edges and 1 the high edges: with a view 0..100, content 200 wide and
  // value 0.25, the content's low edge belongs at -25.
  float contentMin = At(viewBounds_.min(), axis) - value * hidden;
  Vector3 lp = c->localPosition();
  float cur = axis == 0 ? lp.x : lp.y;
  float target = cur + contentMin - At(contentBounds_.min(), axis);
  // Ignoring tiny differences avoids needless moves. A real jump also stops the glide on this
  // axis, which would otherwise carry the content away from the requested place.
  if (std::fabs(cur - target) > 0.01f) {
    (axis == 0 ? lp.x : lp.y) = target;
    c->SetLocalPosition(lp);
    At(velocity_, axis) = 0;
    UpdateBounds();
  }
}

void ScrollRect::UpdateScrollbars() {
  if (Scrollbar* h = horizontalScrollbar.get()) {
    // The handle's share equals the visible share: a view of 100 over content of 400 gives 0.25.
    h->SetSize(contentBounds_.width > 0 ? Math::Clamp01(viewBounds_.width / contentBounds_.width) : 1.0f);
    // Setting without notifying keeps the bar's listener from moving the content again in
    // response.
    h->SetValueWithoutNotify(horizontalNormalizedPosition());
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    v->SetSize(contentBounds_.height > 0 ? Math::Clamp01(viewBounds_.height / contentBounds_.height) : 1.0f);
    v->SetValueWithoutNotify(verticalNormalizedPosition());
  }
}

void ScrollRect::NotifyIfMoved() {
  RectTransform* c = content.get();
  if (!c) return;
  Vector2 pos = c->anchoredPosition();
  if (hasPrev_ && viewBounds_ == prevViewBounds_ && contentBounds_ == prevContentBounds_ && pos == prevPosition_) return;
  bool first = !hasPrev_;
  hasPrev_ = true;
  prevViewBounds_ = viewBounds_;
  prevContentBounds_ = contentBounds_;
  prevPosition_ = pos;
  UpdateScrollbars();
  // The first pass after enabling only records the state and fills in the scrollbars; listeners
  // hear about later changes.
  if (!first) onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  UpdateBounds();
  // Unscaled time keeps scrolling alive when the game's time scale is zero.
  const float dt = Time::unscaledDeltaTime();
  Vector2 offset = CalculateOffset(Vector2::zero());
  if (dt > 0) {
    if (!dragging_ && (!(offset == Vector2::zero()) || !(velocity_ == Vector2::zero()))) {
      Vector2 position = c->anchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        if (movementType == ScrollMovementType::Elastic && At(offset, axis) != 0) {
          float speed = At(velocity_, axis);
          float cur = At(c->anchoredPosition(), axis);
          // SmoothDamp reads and updates speed, so the spring starts from the release velocity and
          // continues smoothly across frames.
          At(position, axis) = Math::SmoothDamp(cur, cur + At(offset, axis), speed, elasticity, Math::Infinity, dt);
          if (std::fabs(speed) < 1) speed = 0;
          At(velocity_, axis) = speed;
        } else if (inertia) {
          // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed of
          // 1000 falls to about 367 after half a second.
          At(velocity_, axis) *= std::pow(decelerationRate, dt);
          // Decay alone would never reach zero, so slow movement is cut off to let the content
          // rest.
          if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
          At(position, axis) += At(velocity_, axis) * dt;
        } else {
          At(velocity_, axis) = 0;
        }
      }
      if (movementType == ScrollMovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition());
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && hasPrev_) {
      // This must run before NotifyIfMoved, which overwrites prevPosition_; afterwards the
      // measured speed would be zero. The Lerp smooths jitter: at dt 0.02 each frame takes 20% of
      // the new speed.
      Vector2 v = (c->anchoredPosition() - prevPosition_) / dt;
      velocity_ = Vector2::Lerp(velocity_, v, dt * 10);
    }
  }
  NotifyIfMoved();
}

void ScrollRect::OnEnable() {
  hasPrev_ = false;
  hBound_.reset();  // a copy carries the original's handles: they are not its own
  vBound_.reset();
  if (Scrollbar* h = horizontalScrollbar.get()) {
    hListener_ = h->onValueChanged.AddListener(this, [this](float v) { SetNormalizedPositionAxis(v, 0); });
    // Remembers the bar actually subscribed to, so OnDisable unsubscribes from that one even if
    // the public field has been changed meanwhile.
    hBound_ = h;
  }
  if (Scrollbar* v = verticalScrollbar.get()) {
    vListener_ = v->onValueChanged.AddListener(this, [this](float x) { SetNormalizedPositionAxis(x, 1); });
    vBound_ = v;
  }
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::zero();
  if (Scrollbar* h = hBound_.get()) h->onValueChanged.RemoveListener(hListener_);
  if (Scrollbar* v = vBound_.get()) v->onValueChanged.RemoveListener(vListener_);
  hBound_.reset();
  vBound_.reset();
}

void ScrollRect::Reflect(Reflector<ScrollRect>& r) {
  ENGINE_FIELDS(r, content, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
                scrollSensitivity, viewport, horizontalScrollbar, verticalScrollbar, onValueChanged);
  // These values are derived from the bounds, so they are exposed through getters and setters
  // instead of stored fields.
  r.Property<Vector2>("normalizedPosition", &ScrollRect::normalizedPosition, &ScrollRect::SetNormalizedPosition)
      .Property<float>("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                       &ScrollRect::SetHorizontalNormalizedPosition)
      .Property<float>("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                       &ScrollRect::SetVerticalNormalizedPosition)
      .Method("StopMovement", &ScrollRect::StopMovement);
}

}  // namespace engine

ENGINE_REGISTER_ENUM(engine::ScrollMovementType)
ENGINE_REGISTER_COMPONENT(engine::ScrollRect, engine::Component)
