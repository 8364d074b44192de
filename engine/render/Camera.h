#pragma once
// Cameras: what part of the world is drawn where on the screen (or into a render target).
//
// A camera looks along its transform's +z with its +y up; its scale plays no part. Screen points
// are pixels of the camera's target with y counting from the bottom; viewport points are 0..1
// across the camera's own rectangle. In both, z is the distance in front of the camera along its
// view direction, in world units.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  bool orthographic = true;
  float orthographicSize = 10.0f;  // half the visible height, world units
  float fieldOfView = 60.0f;       // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Rect rect{0, 0, 1, 1};           // normalised viewport rectangle in the target
  Color backgroundColor{0.192157f, 0.301961f, 0.47451f, 0.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;              // cameras draw from the lowest depth up
  LayerMask cullingMask = LayerMask(-1);
  std::shared_ptr<RenderTexture> targetTexture;

  // Width / height of the camera's pixel rectangle, unless set.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0.0f; }

  // The camera's rectangle in target pixels, and its size.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Size of the camera's target (the screen or targetTexture).
  int targetWidth() const;
  int targetHeight() const;

  // Clip-space projection (OpenGL convention) and the world-to-view matrix (view space looks
  // along -z, as the projection expects).
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const;

  Vector3 WorldToScreenPoint(const Vector3& p) const;
  Vector3 ScreenToWorldPoint(const Vector3& p) const;
  Vector3 WorldToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToWorldPoint(const Vector3& p) const;
  Vector3 ScreenToViewportPoint(const Vector3& p) const;
  Vector3 ViewportToScreenPoint(const Vector3& p) const;
  // From the near plane through the point (orthographic: straight along the view direction).
  Ray ScreenPointToRay(const Vector3& p) const;
  Ray ViewportPointToRay(const Vector3& p) const;

  // Whether world bounds touch the camera's view volume.
  bool SeesBounds(const Bounds& b) const;

  // The first enabled camera tagged "MainCamera", else the first enabled camera; null when none.
  static Camera* main();
  // Enabled cameras, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  void OnEnable() override;
  void OnDisable() override;
  static void Reflect(Reflector<Camera>& r);

 private:
  int cullingMaskBits() const { return cullingMask.value; }
  void SetCullingMaskBits(int v) { cullingMask = LayerMask(v); }
  float aspect_ = 0.0f;
};

}  // namespace engine
