#pragma once
// Fits the solitaire camera to the screen's width when its object is created: the visible width
// goes from `horizontalUnits1080` world units on a screen 1080 pixels wide to
// `horizontalUnits2048` on one 2048 pixels or wider, and the camera's height follows the size.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::Solitaire {

class CameraAdjuster : public engine::Component {
 public:
  engine::Ref<engine::Camera> myCamera;  // the camera on this object when unset
  float horizontalUnits1080 = 11;        // visible width on a 1080-pixel screen
  float horizontalUnits2048 = 11;        // visible width from 2048 pixels up
  float yOffsetFor4d9 = 0;               // camera y at an orthographic size of 4.9 and more
  float yOffsetFor3 = 0;                 // camera y at an orthographic size of 3 and less

  void Awake() override { UpdateCamConfig(); }
  void UpdateCamConfig();

  static void Reflect(engine::Reflector<CameraAdjuster>& r);
};

}  // namespace Quorvane::Vessaros::Solitaire
