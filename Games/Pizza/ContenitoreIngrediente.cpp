/*
 * Takes pizza pieces from a container's pool for the finger that presses on it, and reports which
 * kind the pool holds so that ControllerPizza can check its containers' order.
 */
#include "Games/Pizza/ContenitoreIngrediente.h"

#include "Games/Pizza/IngredientePizza.h"
#include "PeltoFramework/Tween/PoolSystem.h"
#include "engine/core/GameObject.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::Pizza {

IngredientePizza* ContenitoreIngrediente::CreaIngrediente(Tocco* tocco, ControllerPizza* controller) {
  PoolSystem* pool = poolIngredienti.get();
  if (!pool || !tocco) return nullptr;
  // Both the object and its component may be absent; the caller must accept a null piece, as
  // ControllerPizza::OnPress does.
  engine::GameObject* g = pool->Istanzia(tocco->posizioneWorld);
  IngredientePizza* pezzo = g ? g->GetComponent<IngredientePizza>() : nullptr;
  if (pezzo) pezzo->AssegnaTocco(tocco, controller);
  return pezzo;
}

// Reads the pool's prefab, so it needs no piece to have been handed out. A prefab without the
// component yields Nessuno, which matches no container in ControllerPizza::ErroreTemplate.
int ContenitoreIngrediente::TipoDelPool() const {
  const PoolSystem* pool = poolIngredienti.get();
  const engine::GameObject* modello = pool ? pool->prefab.get() : nullptr;
  const IngredientePizza* pezzo = modello ? modello->GetComponent<IngredientePizza>() : nullptr;
  return static_cast<int>(pezzo ? pezzo->tipoIngrediente : IngredientePizza::TipoIngredientePizza::Nessuno);
}

void ContenitoreIngrediente::Reflect(engine::Reflector<ContenitoreIngrediente>& r) { ENGINE_FIELDS(r, poolIngredienti); }

}  // namespace Quorvane::Vessaros::Pizza

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pizza::ContenitoreIngrediente, engine::Component)
