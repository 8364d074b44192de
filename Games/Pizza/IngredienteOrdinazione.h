#pragma once
// One picture on the order sheet: it shows the kind that the order names for its slot.
#include <memory>
#include <vector>

#include "Games/Pizza/IngredientePizza.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Pizza {

class IngredienteOrdinazione : public engine::Component {
 public:
  std::vector<std::shared_ptr<engine::Sprite>> listaSprite;  // one picture per kind, by the kind's value
  engine::Ref<engine::SpriteRenderer> sprite;                // the sprite that shows it

  // Shows the kind's picture, turned at random about the screen normal.
  void PosizionaIngrediente(IngredientePizza::TipoIngredientePizza ingrediente);

  static void Reflect(engine::Reflector<IngredienteOrdinazione>& r);
};

}  // namespace Quorvane::Vessaros::Pizza
