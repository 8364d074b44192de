/*
 * Converts points between world, viewport and target pixel coordinates, builds the view and
 * projection matrices, tests boxes against the view volume, and keeps the list of enabled cameras.
 * Sizes flow from the target through pixelRect() into aspect(), and from there into the matrices,
 * conversions and visibility test. World to screen passes through viewport coordinates, and the
 * way back runs the opposite two steps in reverse order. OnEnable and OnDisable edit the shared
 * list that main() and allCameras() search.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"

namespace engine {

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Screen::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Screen::height(); }

Rect Camera::pixelRect() const {
  // The normalised rectangle, cut to the target as the original does.
  float x0 = Math::Clamp01(rect.x), y0 = Math::Clamp01(rect.y);
  // Edges are clamped, not the size, so an overhanging rectangle loses just the part outside: x
  // -0.25 with width 0.5 becomes 0..0.25, or 0..200 on a target 800 wide.
  float x1 = Math::Clamp01(rect.x + rect.width), y1 = Math::Clamp01(rect.y + rect.height);
  float tw = static_cast<float>(targetWidth()), th = static_cast<float>(targetHeight());
  return Rect(x0 * tw, y0 * th, std::max(0.0f, x1 - x0) * tw, std::max(0.0f, y1 - y0) * th);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  // Zero or less means no aspect was set. An empty rectangle then gives 1, which avoids a division
  // by zero.
  if (aspect_ > 0) return aspect_;
  Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
  float a = aspect();
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform& t = transform();
  // The z flip stands on the right so that it acts first, turning view space's -z forward into the
  // transform's +z. The unit scale keeps the object's own scale out.
  return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()) * Matrix4x4::Scale(Vector3(1, 1, -1));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The inverse of the product above: the factors swap places, and the z flip is its own inverse.
  return Matrix4x4::Scale(Vector3(1, 1, -1)) * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one()).inverse();
}

namespace {
// A camera with a zero size or field of view sees nothing; the conversions stay finite.
float SafeSize(float s) { return std::fabs(s) < 1e-6f ? 1e-6f : s; }
float SafeFov(float f) { return Math::Clamp(f, 1e-4f, 179.0f); }
}  // namespace

Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
  const Transform& t = transform();
  Vector3 local = Quaternion::Inverse(t.rotation()) * (p - t.position());  // +z forward
  float a = aspect();
  if (orthographic) {
    float hh = SafeSize(orthographicSize), hw = hh * a;
    // With size 10 and aspect 2, hw is 20, so a local x of 10 gives (0.5 + 1) * 0.5 = 0.75.
    return {(local.x / hw + 1) * 0.5f, (local.y / hh + 1) * 0.5f, local.z};
  }
  float tanHalf = std::tan(SafeFov(fieldOfView) * 0.5f * Math::Deg2Rad);
  float z = local.z;
  // A depth near zero is nudged away from it with its sign kept, but the returned z is the true
  // one. Behind the camera the negative divisor mirrors x and y, so callers must check the sign of
  // z.
  float denom = (std::fabs(z) < 1e-7f ? (z < 0 ? -1e-7f : 1e-7f) : z) * tanHalf;
  return {(local.x / (denom * a) + 1) * 0.5f, (local.y / denom + 1) * 0.5f, z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
  const Transform& t = transform();
  float a = aspect();
  float hh, hw;
  if (orthographic) {
    hh = orthographicSize;
    hw = orthographicSize * a;
  } else {
    // The visible half height grows with depth: at 60 degrees and z = 10 it is about 5.77. At z =
    // 0 every viewport point lands on the camera's position.
    hh = std::tan(fieldOfView * 0.5f * Math::Deg2Rad) * v.z;
    hw = hh * a;
  }
  Vector3 local((2 * v.x - 1) * hw, (2 * v.y - 1) * hh, v.z);
  return t.position() + t.rotation() * local;
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (p.x - r.x) / r.width : 0.0f, r.height > 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const { return ViewportToScreenPoint(WorldToViewportPoint(p)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

Ray Camera::ViewportPointToRay(const Vector3& v) const {
  Vector3 onNear = ViewportToWorldPoint(Vector3(v.x, v.y, nearClipPlane));
  // Orthographic rays are parallel, while perspective rays fan out from the camera's position.
  if (orthographic) return Ray(onNear, transform().forward());
  return Ray(onNear, onNear - transform().position());
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

bool Camera::SeesBounds(const Bounds& b) const {
  const Transform& t = transform();
  Quaternion inv = Quaternion::Inverse(t.rotation());
  Vector3 pos = t.position();
  Vector3 mn = b.min(), mx = b.max();
  Vector3 corners[8];
  for (int i = 0; i < 8; ++i) {
    // The three bits of i pick min or max per axis: i = 5 takes max x, min y and max z.
    Vector3 c((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    corners[i] = inv * (c - pos);
  }
  float a = aspect();
  if (orthographic) {
    // Compares the camera-space box around the corners with the view box. Touching counts as seen,
    // and a rotated box may pass although only its enclosing box overlaps.
    Vector3 lo = corners[0], hi = corners[0];
    for (auto& c : corners) {
      lo = Vector3::Min(lo, c);
      hi = Vector3::Max(hi, c);
    }
    float hh = orthographicSize, hw = orthographicSize * a;
    return hi.x >= -hw && lo.x <= hw && hi.y >= -hh && lo.y <= hh && hi.z >= nearClipPlane && lo.z <= farClipPlane;
  }
  float tanV = std::tan(fieldOfView * 0.5f * Math::Deg2Rad), tanH = tanV * a;
  // Each plane: a corner is outside when the test value is negative.
  auto allOutside = [&](auto test) {
    for (auto& c : corners)
      if (test(c) >= 0) return false;
    return true;
  };
  // A box is rejected only when all eight corners lie beyond the same plane. One near an edge of
  // the volume can therefore pass without being visible, but a visible one is not dropped.
  if (allOutside([&](const Vector3& c) { return c.z - nearClipPlane; })) return false;
  if (allOutside([&](const Vector3& c) { return farClipPlane - c.z; })) return false;
  // The side planes widen with depth: with tanH = 1, a corner at z = 10 and x = 12 gives -2,
  // outside on the right.
  if (allOutside([&](const Vector3& c) { return c.z * tanH - c.x; })) return false;
  if (allOutside([&](const Vector3& c) { return c.z * tanH + c.x; })) return false;
  if (allOutside([&](const Vector3& c) { return c.z * tanV - c.y; })) return false;
  if (allOutside([&](const Vector3& c) { return c.z * tanV + c.y; })) return false;
  return true;
}

Camera* Camera::main() {
  auto* w = render_detail::FindWorld();
  if (!w) return nullptr;
  // The tag gets a full pass of its own, so a tagged camera wins even if an untagged one was
  // enabled earlier.
  for (Camera* c : w->cameras)
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  for (Camera* c : w->cameras)
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (auto* w = render_detail::FindWorld())
    for (Camera* c : w->cameras)
      if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

void Camera::OnEnable() {
  auto& w = render_detail::World();
  // The search keeps a repeated enable from listing the camera twice, and appending preserves the
  // order of enabling.
  if (std::find(w.cameras.begin(), w.cameras.end(), this) == w.cameras.end()) w.cameras.push_back(this);
}

void Camera::OnDisable() {
  if (auto* w = render_detail::FindWorld()) std::erase(w->cameras, this);
}

ENGINE_REGISTER_ENUM(engine::CameraClearFlags)
ENGINE_REGISTER_COMPONENT(engine::Camera, engine::Component)

void Camera::Reflect(Reflector<Camera>& r) {
  ENGINE_FIELDS(r, orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, rect,
                backgroundColor, clearFlags, depth);
  r.Property("cullingMask", &Camera::cullingMaskBits, &Camera::SetCullingMaskBits);
  ENGINE_FIELDS(r, targetTexture);
  r.Limit(&Camera::orthographicSize, 0.0001, 1e6);
}

}  // namespace engine
