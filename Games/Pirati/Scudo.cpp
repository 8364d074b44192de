/*
 * Passes a hit on to the ship, if one is set, and returns the owner, from which the ball picks its
 * way back.
 */
#include "Games/Pirati/Scudo.h"

#include "Games/Pirati/NavePirata.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::Pirati {

Giocatore Scudo::Colpito() {
  if (NavePirata* n = nave.get()) n->Colpito();
  return giocatore;
}

void Scudo::Reflect(engine::Reflector<Scudo>& r) { ENGINE_FIELDS(r, nave, giocatore, puntoDiNonRitornoPalla); }

}  // namespace Quorvane::Vessaros::Pirati

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pirati::Scudo, engine::Component)
