#pragma once
// One container on the plate: a pool of pieces of one kind, handed out to the finger that
// presses on it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

class PoolSystem;
class Tocco;

namespace Quorvane::Vessaros::Pizza {

class ControllerPizza;
class IngredientePizza;

class ContenitoreIngrediente : public engine::Component {
 public:
  engine::Ref<PoolSystem> poolIngredienti;

  // A free piece of the pool at the finger's position, linked to it; none when the pool has no
  // free piece and may not grow.
  IngredientePizza* CreaIngrediente(Tocco* tocco, ControllerPizza* controller);
  // The kind of the pool's pieces (Nessuno without a pool or a piece template).
  int TipoDelPool() const;

  static void Reflect(engine::Reflector<ContenitoreIngrediente>& r);
};

}  // namespace Quorvane::Vessaros::Pizza
