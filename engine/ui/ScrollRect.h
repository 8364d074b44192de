#pragma once
// A scroll view: drags (and the mouse wheel) move `content` inside `viewport` (its own
// rectangle when unset).
//
// movementType: Unrestricted lets the content go anywhere; Elastic lets it go past the edges
// and pulls it back (elasticity seconds); Clamped keeps it inside. After a release the content
// keeps moving with inertia, its velocity multiplied by decelerationRate every second.
// normalizedPosition is (0, 0) at the bottom-left of the content, (1, 1) at its top-right.
// onValueChanged is raised with normalizedPosition whenever the content moves.
#include "engine/core/Event.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/EventInterfaces.h"

namespace engine {

class Scrollbar;

enum class ScrollMovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  using MovementType = ScrollMovementType;

  Ref<RectTransform> content;
  bool horizontal = true;
  bool vertical = true;
  ScrollMovementType movementType = ScrollMovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 1.0f;
  Ref<RectTransform> viewport;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = Vector2::zero(); }
  bool dragging() const { return dragging_; }

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 p);
  float horizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float v);
  float verticalNormalizedPosition() const;
  void SetVerticalNormalizedPosition(float v);

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  static void Reflect(Reflector<ScrollRect>& r);

 private:
  RectTransform* viewRect() const;
  void UpdateBounds();
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalizedPositionAxis(float value, int axis);
  void UpdateScrollbars();
  void NotifyIfMoved();

  Rect viewBounds_;     // in the viewport's local space
  Rect contentBounds_;  // the content's rectangle in the viewport's local space
  Vector2 velocity_;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 prevPosition_;
  Rect prevViewBounds_, prevContentBounds_;
  bool dragging_ = false;
  bool hasPrev_ = false;
  int dragPointer_ = 0;
  ListenerId hListener_ = 0, vListener_ = 0;
  Ref<Scrollbar> hBound_, vBound_;
};

}  // namespace engine
