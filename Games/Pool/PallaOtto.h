#pragma once
// The black ball's label: each frame it turns about the ball's centre by the ball's speed (units
// per second read as degrees), so the "8" seems to roll with the ball.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Pool {

class PallaOtto : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> myRigidbody;
  engine::Ref<engine::SpriteRenderer> scritta;  // the label sprite, a child of the ball

  void Update() override;

  static void Reflect(engine::Reflector<PallaOtto>& r);
};

}  // namespace Quorvane::Vessaros::Pool
