/*
 * Copies a colour's win count from Controller into the matching text and pulses that colour's
 * badge. Punto adds nothing itself, so Controller must have raised its counter first, as VictoryCo
 * does.
 */
#include "shell/Controller/FasciaPunteggi.h"

#include <string>

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros {

void FasciaPunteggi::Punto(Giocatore giocatore) {
  Controller* c = controller.get();
  if (!c) return;
  // Any value other than ROSSO is shown on the blue side.
  const bool rosso = giocatore == Giocatore::ROSSO;
  if (engine::Text* t = (rosso ? scrittaPuntiRosso : scrittaPuntiBlu).get())
    t->text = std::to_string(rosso ? c->redWinsCount : c->blueWinsCount);
  if (engine::GameObject* badge = (rosso ? immagineGiocatoreRosso : immagineGiocatoreBlu).get())
    PeltoTween::Punch(badge, 1.5f, 1.0f, 0.3f);
}

void FasciaPunteggi::Reflect(engine::Reflector<FasciaPunteggi>& r) {
  ENGINE_FIELDS(r, controller, scrittaPuntiRosso, scrittaPuntiBlu, immagineGiocatoreRosso, immagineGiocatoreBlu);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::FasciaPunteggi, engine::Component)
