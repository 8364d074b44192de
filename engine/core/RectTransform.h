#pragma once
// The rectangle of a UI object, kept in its parent's rectangle by anchors and a pivot.
// It derives from Transform: moving or scaling the object moves or scales the rectangle.
//   localPosition.xy = parentRect.min + parentRect.size * lerp(anchorMin, anchorMax, pivot) + anchoredPosition
//   rect.size        = parentRect.size * (anchorMax - anchorMin) + sizeDelta
#include <functional>

#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);  // keeps the rectangle in place, as the original editor does not: moves it
  void SetSizeDelta(Vector2 v);

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector3 anchoredPosition3D() const;
  void SetAnchoredPosition3D(Vector3 v);

  // The rectangle in local space (its pivot at the origin).
  Rect rect() const;
  void SetSizeWithCurrentAnchors(int axis, float size);  // axis 0 = horizontal, 1 = vertical
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  void GetLocalCorners(Vector3 out[4]) const;

  void CopyLocalFrom(const Transform& o) override;
  static void Reflect(Reflector<RectTransform>& r);

 private:
  Rect ParentRect() const;
  void KeepChildren(const std::function<void()>& change);

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
