#pragma once
// The two halves of a torn banknote: pushed apart along their up axis, they fade out in 1.5 s and
// are then switched off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Rubasoldi {

class BanconotaStrappata : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> pezzoUno, pezzoDue;
  engine::Ref<engine::SpriteRenderer> pezzoUnoSpriteRenderer, pezzoDueSpriteRenderer;
  float potenzaGravita = 1;  // the push given to each half

  void Distruggi();

  void Start() override;

  static void Reflect(engine::Reflector<BanconotaStrappata>& r);
};

}  // namespace Quorvane::Vessaros::Rubasoldi
