/*
 * Shows or hides a whole course by running the transitions of its obstacles, skipping references
 * that resolve to nothing.
 */
#include "Games/Minigolf/PistaMinigolf.h"

namespace Quorvane::Vessaros::Minigolf {

void PistaMinigolf::Entra() {
  for (const auto& o : listaOstacoli)
    if (Transizione* t = o.get()) {
      // An obstacle may be inactive here, so it is switched on before its transition starts.
      t->gameObject().SetActive(true);
      t->Appari();
    }
}

void PistaMinigolf::Esci() {
  for (const auto& o : listaOstacoli)
    if (Transizione* t = o.get(); t && t->gameObject().activeSelf()) t->Scompari();
}

void PistaMinigolf::Reflect(engine::Reflector<PistaMinigolf>& r) {
  ENGINE_FIELDS(r, posizioneLancioCpuPerfetto, listaOstacoli);
  r.Method("Entra", &PistaMinigolf::Entra).Method("Esci", &PistaMinigolf::Esci);
}

}  // namespace Quorvane::Vessaros::Minigolf

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Minigolf::PistaMinigolf, engine::Component)
