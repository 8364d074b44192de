/*
 * Turns screen points into points on a UI rectangle's plane, and world points back into screen
 * points. The hit test is a chain: a ray through the screen point, its meeting with the plane, the
 * change to local space, then a comparison with the padded edges. Without a camera, world x and y
 * serve directly as screen coordinates in both directions.
 */
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"

namespace engine {

Ray RectTransformUtility::ScreenPointToRay(const Camera* camera, Vector2 screenPoint) {
  if (camera) return camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
  // The ray runs straight along z, so the hit keeps the screen point's x and y even on a tilted
  // rectangle.
  Vector3 origin(screenPoint.x, screenPoint.y, -100.0f);
  return Ray(origin, Vector3::forward());
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
  worldPoint = Vector3::zero();
  Ray ray = ScreenPointToRay(camera, screenPoint);
  Vector3 normal = rect.rotation() * Vector3::back();
  Vector3 p0 = rect.position();
  float denom = Vector3::Dot(normal, ray.direction);
  if (std::fabs(denom) < 1e-9f) return false;
  // With an untilted rectangle at z 0 and the ray starting at z -100, this is -100 / -1, so t is
  // 100. A negative t is accepted too.
  float t = Vector3::Dot(normal, p0 - ray.origin) / denom;
  worldPoint = ray.origin + ray.direction * t;
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
  localPoint = Vector2::zero();
  Vector3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, w)) return false;
  Vector3 l = rect.InverseTransformPoint(w);
  localPoint = Vector2(l.x, l.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera, Vector4 padding) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local)) return false;
  Rect r = rect.rect();
  float x0 = r.xMin() + padding.x, y0 = r.yMin() + padding.y;
  float x1 = r.xMax() - padding.z, y1 = r.yMax() - padding.w;
  // Edges count as inside. Padding wider than the rectangle makes x0 exceed x1, and then no point
  // passes.
  return local.x >= x0 && local.x <= x1 && local.y >= y0 && local.y <= y1;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
  if (!camera) return Vector2(worldPoint.x, worldPoint.y);
  Vector3 s = camera->WorldToScreenPoint(worldPoint);
  return Vector2(s.x, s.y);
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect, const Camera* camera) {
  Vector3 corners[4];
  rect.GetWorldCorners(corners);
  // The bounds start inverted so that the first corner replaces them.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vector3& c : corners) {
    Vector2 s = WorldToScreenPoint(camera, c);
    x0 = std::min(x0, s.x);
    y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x);
    y1 = std::max(y1, s.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine
