#pragma once
// Conversions between screen points and UI rectangles. `camera` is the canvas's event camera:
// null for overlay canvases, whose world units are screen pixels.
#include "engine/core/RectTransform.h"
#include "engine/math/Math.h"

namespace engine {

class Camera;

struct RectTransformUtility {
  // Whether the screen point falls inside the rectangle (expanded by -padding: left, bottom,
  // right, top).
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera,
                                           Vector4 padding = {});
  // The point where the ray through the screen point meets the rectangle's plane, in world space;
  // false when the ray runs parallel to it.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector3& worldPoint);
  // The same in the rectangle's local space (its pivot at the origin).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  // A world point on the screen (pixels; the point itself without a camera).
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
  // The screen-space bounding box of the rectangle's world corners.
  static Rect ScreenRect(const RectTransform& rect, const Camera* camera);
  static Ray ScreenPointToRay(const Camera* camera, Vector2 screenPoint);
};

}  // namespace engine
