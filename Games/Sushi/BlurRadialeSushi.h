#pragma once
// The plate's speed blur: while the spin lies between the two bounds (included) the blur's alpha
// follows it from 0 to 1; outside them the alpha keeps its last value.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

class Rotazione;

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Sushi {

class BlurRadialeSushi : public engine::Component {
 public:
  engine::Ref<Rotazione> scriptRotazione;
  engine::Ref<engine::SpriteRenderer> spriteEffettoVelocita;
  float rotazioneMinimaPerEffetto = 1, rotazioneMassimaPerEffetto = 6;  // |spin|, in Rotazione's units

  void Update() override;

  static void Reflect(engine::Reflector<BlurRadialeSushi>& r);
};

}  // namespace Quorvane::Vessaros::Sushi
