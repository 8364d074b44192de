/*
 * Turns a tap on one cell into a move for the side whose turn it is, and leaves the marking of the
 * board to the controller's RiempiCella.
 */
#include "Games/Tris/TrisTrigger.h"

#include "Games/Tris/ControllerTris.h"

namespace Quorvane::Vessaros::Tris {

void TrisTrigger::OnTap() {
  ControllerTris* c = controllerLivello.get();
  // The null test must come first, since the other two read the controller.
  if (!c || c->vinto || !c->canTap) return;
  if (c->turno == Giocatore::ROSSO) c->RiempiCella(numeroCella, TipoTris::X);
  else if (!c->CPU) c->RiempiCella(numeroCella, TipoTris::O);
}

void TrisTrigger::Reflect(engine::Reflector<TrisTrigger>& r) {
  ENGINE_FIELDS(r, controllerLivello, numeroCella);
  r.Method("OnTap", &TrisTrigger::OnTap);
}

}  // namespace Quorvane::Vessaros::Tris

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tris::TrisTrigger, engine::Component)
