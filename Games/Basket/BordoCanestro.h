#pragma once
// On each small collider of a hoop's rim: hands the ball's contact to its hoop.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Basket {

class Canestro;

class BordoCanestro : public engine::Component {
 public:
  engine::Ref<Canestro> canestro;

  void OnCollisionEnter(engine::Collision& contatto) override;

  static void Reflect(engine::Reflector<BordoCanestro>& r);
};

}  // namespace Quorvane::Vessaros::Basket
