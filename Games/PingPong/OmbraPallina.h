#pragma once
// The ping-pong ball's shadow: it keeps the offset from the ball it was authored with, slides
// sideways (away from the light) and shrinks as the ball rises above the ground, and vanishes
// while the ball is below the table's surface.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::PingPong {

class OmbraPallina : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;  // the ball
  float modificatoreAltezza = 1;          // sideways slide per unit of height
  float coordinataYSuolo = 0;             // the ground's height
  float riduzioneScala = 1;
  float altezzaPallinaDalSuolo = 0;
  engine::Vector3 scalaIniziale, offset;

  // Follows the ball (after every frame's movement).
  void Segui();

  void Awake() override;
  void LateUpdate() override { Segui(); }

  static void Reflect(engine::Reflector<OmbraPallina>& r);
};

}  // namespace Quorvane::Vessaros::PingPong
