/*
 * Holds the state of a note through its reuse: Inizializza gives it an owner and colour, Parti
 * opens a flight, and Presa or Disattiva closes it. Pads skip a note whose `attivo` is false.
 */
#include "Games/DiscoDance/NotaDiscoDance.h"

#include "engine/render/SpriteRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::DiscoDance {

void NotaDiscoDance::Inizializza(Giocatore g, const engine::Color& colore) {
  giocatore = g;
  if (engine::SpriteRenderer* s = centro.get()) s->color = colore;
}

void NotaDiscoDance::Parti() {
  attivo = true;
  identificata = false;
}

void NotaDiscoDance::Presa() {
  // Cleared before the exit plays, so a second press cannot score the note while it is still
  // visible.
  attivo = false;
  if (Transizione* t = transizione.get()) t->Scompari(true);
  else gameObject().SetActive(false);
}

void NotaDiscoDance::Disattiva() {
  attivo = false;
  identificata = false;
  gameObject().SetActive(false);
}

void NotaDiscoDance::Reflect(engine::Reflector<NotaDiscoDance>& r) { ENGINE_FIELDS(r, centro, transizione); }

}  // namespace Quorvane::Vessaros::DiscoDance

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DiscoDance::NotaDiscoDance, engine::Component)
