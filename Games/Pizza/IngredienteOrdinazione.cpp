/*
 * Shows one ordered topping on the order sheet by swapping the sprite's picture for the one at the
 * kind's index.
 */
#include "Games/Pizza/IngredienteOrdinazione.h"

#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Pizza {

void IngredienteOrdinazione::PosizionaIngrediente(IngredientePizza::TipoIngredientePizza ingrediente) {
  engine::SpriteRenderer* s = sprite.get();
  const auto indice = static_cast<size_t>(ingrediente);
  // A kind past the end of the list, such as Nessuno (6) with six pictures, leaves the old picture
  // and its turn unchanged.
  if (!s || indice >= listaSprite.size()) return;
  s->sprite = listaSprite[indice];
  s->transform().SetLocalEulerAngles({0, 0, engine::Random::Range(-180.0f, 180.0f)});
}

void IngredienteOrdinazione::Reflect(engine::Reflector<IngredienteOrdinazione>& r) { ENGINE_FIELDS(r, listaSprite, sprite); }

}  // namespace Quorvane::Vessaros::Pizza

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pizza::IngredienteOrdinazione, engine::Component)
