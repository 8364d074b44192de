/*
 * Passes a blade's trigger contacts on to its Spada or, for a target, to the ControllerSpade.
 */
#include "Games/Spade/ColliderMeshSpada.h"

#include "Games/Spade/ControllerSpade.h"
#include "Games/Spade/Spada.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Spade {

void ColliderMeshSpada::OnTriggerEnter2D(engine::Collider2D& other) {
  Spada* s = spada.get();
  if (!s) return;
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag("Palla")) {
    // Both blades may report the same meeting; Rompi ignores a second call.
    if (ColliderMeshSpada* altra = o.GetComponent<ColliderMeshSpada>())
      if (Spada* a = altra->spada.get()) a->Rompi();
    s->Rompi();
  } else if (o.CompareTag("Porta")) {
    // BersaglioColpito takes the side that was hit: red's blade passes blue, and red scores.
    if (ControllerSpade* c = s->controllerSpade.get())
      c->BersaglioColpito(MetodiStaticiCorbettoGames::Inverso(s->giocatore), &o.transform());
  }
}

void ColliderMeshSpada::Reflect(engine::Reflector<ColliderMeshSpada>& r) { ENGINE_FIELDS(r, spada); }

}  // namespace Quorvane::Vessaros::Spade

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Spade::ColliderMeshSpada, engine::Component)
