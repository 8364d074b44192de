/*
 * Derives the camera's orthographic size from the screen's aspect so that a chosen world width
 * stays visible, then sets its local y from that size.
 */
#include "Games/Solitaire/CameraAdjuster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/render/Camera.h"

namespace Quorvane::Vessaros::Solitaire {

void CameraAdjuster::UpdateCamConfig() {
  engine::Camera* cam = myCamera ? myCamera.get() : GetComponent<engine::Camera>();
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (!cam || w <= 0 || h <= 0) return;
  // Blends linearly between the two widths and clamps outside them: 1564 pixels gives t1 = 484 /
  // 968 = 0.5.
  const float t1 = std::clamp((static_cast<float>(w) - 1080.0f) / 968.0f, 0.0f, 1.0f);
  const float units = horizontalUnits1080 + (horizontalUnits2048 - horizontalUnits1080) * t1;
  // The orthographic size is half the visible height, hence the 0.5: 11 units on 2048 x 1536 give
  // 11 * 0.75 * 0.5 = 4.125, and t2 is then about 0.59.
  cam->orthographicSize = units * static_cast<float>(h) / static_cast<float>(w) * 0.5f;
  const float t2 = std::clamp((cam->orthographicSize - 3.0f) / 1.9f, 0.0f, 1.0f);
  engine::Transform& t = cam->transform();
  engine::Vector3 p = t.localPosition();
  p.y = yOffsetFor3 + (yOffsetFor4d9 - yOffsetFor3) * t2;
  t.SetLocalPosition(p);
}

void CameraAdjuster::Reflect(engine::Reflector<CameraAdjuster>& r) {
  ENGINE_FIELDS(r, myCamera, horizontalUnits1080, horizontalUnits2048, yOffsetFor4d9, yOffsetFor3);
  r.Method("UpdateCamConfig", &CameraAdjuster::UpdateCamConfig);
}

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::CameraAdjuster, engine::Component)
