/*
 * Turns the controller's decisions into what a piece shows: its tint, crown, marker and
 * disappearance. Nothing here touches the board, so the controller must update the squares itself.
 */
#include "Games/Dama/PezzoDama.h"

#include "Games/Dama/ControllerDama.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Dama {

// Resets every flag a previous game piece may have left, since pooled objects are reused.
void PezzoDama::Inizializza(Giocatore nuovoGiocatore, ControllerDama* nuovoController) {
  giocatore = nuovoGiocatore;
  run_.controller = nuovoController;
  isKing = false;
  puoMangiare = puoMuoversi = false;
  if (engine::SpriteRenderer* s = sprite.get()) s->color = giocatore == Giocatore::ROSSO ? coloreRosso : coloreBlu;
  // A copy taken back from the pool may still show the marks of an earlier life.
  if (engine::GameObject* c = corona.get()) c->SetActive(false);
  if (engine::GameObject* s = selettore.get()) s->SetActive(false);
}

void PezzoDama::SegnaComeObbligatorio() {
  if (engine::GameObject* s = selettore.get()) TransizioneExtensionMethod::Appari(s);
}

// The controller calls this for all pieces on the board, so a marker that is not showing is
// skipped instead of being animated away.
void PezzoDama::RimuoviSelezioneObbligatoria() {
  if (engine::GameObject* s = selettore.get())
    if (s->activeSelf()) TransizioneExtensionMethod::Scompari(s, true);
}

void PezzoDama::Promuovi() {
  // From here on the controller gives the piece all four directions, with or without a crown
  // object.
  isKing = true;
  if (engine::GameObject* c = corona.get()) TransizioneExtensionMethod::Appari(c);
}

void PezzoDama::Muori() { TransizioneExtensionMethod::Scompari(&gameObject(), true); }

ControllerDama* PezzoDama::controller() const { return run_.controller.get(); }

void PezzoDama::Reflect(engine::Reflector<PezzoDama>& r) {
  ENGINE_FIELDS(r, giocatore, coloreRosso, coloreBlu, sprite, corona, selettore, isKing);
}

}  // namespace Quorvane::Vessaros::Dama

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Dama::PezzoDama, engine::Component)
