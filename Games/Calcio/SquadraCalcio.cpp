/*
 * Passes one joystick's events on to all footballers of a team, with the controller deciding
 * whether input counts. The footballers work out their own force, so one stick direction can move
 * them differently.
 */
#include "Games/Calcio/SquadraCalcio.h"

#include "Games/Calcio/ControllerCalcio.h"
#include "Games/Calcio/GiocatoreCalcio.h"

namespace Quorvane::Vessaros::Calcio {

void SquadraCalcio::Awake() {
  // Stops at the shorter list, so a footballer without an entry keeps its own factor. The factor
  // is read only when running or capping speed, not in the footballer's Awake.
  for (size_t i = 0; i < giocatoriSquadra.size() && i < modificatoriGiocatori.size(); ++i)
    if (GiocatoreCalcio* g = giocatoriSquadra[i].get()) g->modificatorePotenzaGiocatore = modificatoriGiocatori[i];
}

void SquadraCalcio::JoystickOnKeep(engine::Vector2 direction) {
  const ControllerCalcio* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  for (const auto& g : giocatoriSquadra)
    if (GiocatoreCalcio* f = g.get()) f->Corri(direction);
}

void SquadraCalcio::JoystickOnRelease() {
  const ControllerCalcio* c = controller.get();
  if (!c || !c->TemplateAccettato() || !c->canTap) return;
  for (const auto& g : giocatoriSquadra)
    if (GiocatoreCalcio* f = g.get()) f->Fermati();
}

// Unlike the joystick events this doesn't check `canTap`, so the team can be put back while input
// is closed.
void SquadraCalcio::ResettaGiocatori() {
  for (const auto& g : giocatoriSquadra)
    if (GiocatoreCalcio* f = g.get()) f->Resetta();
}

void SquadraCalcio::Reflect(engine::Reflector<SquadraCalcio>& r) {
  ENGINE_FIELDS(r, controller, giocatore, giocatoriSquadra, modificatoriGiocatori);
  r.Method("JoystickOnKeep", &SquadraCalcio::JoystickOnKeep)
      .Method("JoystickOnRelease", &SquadraCalcio::JoystickOnRelease)
      .Method("ResettaGiocatori", &SquadraCalcio::ResettaGiocatori);
}

}  // namespace Quorvane::Vessaros::Calcio

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Calcio::SquadraCalcio, engine::Component)
