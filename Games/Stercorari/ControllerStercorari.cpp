/*
 * Referees the match: it checks the template, takes points from the ball and runs the pause that
 * puts the field back. PallinaLetame calls Punto when it reaches a line. Punto clears canTap,
 * which the ball and the beetles test every frame; then either the game is won or ResettaMatch
 * starts the coroutine that resets them and sets canTap again.
 */
#include "Games/Stercorari/ControllerStercorari.h"

#include "engine/core/Transform.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Stercorari {

// Returns the first problem found, or an empty string for an accepted template. References are
// tested before they are read, so the order matters, and the form !(x > 0) also turns away NaN,
// which a test for x <= 0 would let through.
std::string ControllerStercorari::ErroreTemplate() const {
  const std::pair<const char*, const engine::Ref<Stercorario>*> scarabei[] = {{"stercorarioRosso", &stercorarioRosso},
                                                                             {"stercorarioBlu", &stercorarioBlu}};
  for (const auto& [nome, ref] : scarabei) {
    const Stercorario* s = ref->get();
    if (!s) return std::string(nome) + " is missing";
    if (!s->joystick) return std::string(nome) + ".joystick is missing";
    if (!(s->velocitaMassimaPassi > 0))
      return std::string(nome) + ".velocitaMassimaPassi must be above 0, found " + std::to_string(s->velocitaMassimaPassi);
  }
  if (!letame) return "letame is missing";
  if (!(letame->distanzaMassimaIngrandimento > 0))
    return "letame.distanzaMassimaIngrandimento must be above 0, found " + std::to_string(letame->distanzaMassimaIngrandimento);
  if (!lineaTraguardoRossa) return "lineaTraguardoRossa is missing";
  if (!lineaTraguardoBlu) return "lineaTraguardoBlu is missing";
  if (!(lineaTraguardoRossa->position().y < lineaTraguardoBlu->position().y))
    return "lineaTraguardoRossa must lie below lineaTraguardoBlu";
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  return {};
}

void ControllerStercorari::Awake() {
  if (RifiutaTemplate("ControllerStercorari", ErroreTemplate())) return;
  ControllerLivello::Awake();
}

void ControllerStercorari::Punto(Giocatore giocatore) {
  AudioManagerExtensionMethod::Play(suonoFischio);
  // The ball can still lie beyond the line in the next frame; with canTap left on it would score
  // again.
  canTap = false;
  if (PallinaLetame* p = letame.get()) p->Blocca();
  if (!AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 1.5f, TipoCalcoloDifficolta::Elastico)) ResettaMatch();
}

void ControllerStercorari::ResettaMatch() {
  // A second call during the 2 s of a reset is dropped, so two coroutines never overlap and an
  // older one cannot set canTap too early.
  if (isResettandoMatch) return;
  isResettandoMatch = true;
  StartCoroutine(ResettaMatchCo());
}

engine::Routine ControllerStercorari::ResettaMatchCo() {
  co_await engine::WaitForSeconds{1};
  if (PallinaLetame* p = letame.get()) p->Resetta();
  for (Stercorario* s : {stercorarioRosso.get(), stercorarioBlu.get()})
    if (s) s->Resetta();
  co_await engine::WaitForSeconds{1};
  canTap = true;
  isResettandoMatch = false;
}

void ControllerStercorari::Reflect(engine::Reflector<ControllerStercorari>& r) {
  ENGINE_FIELDS(r, stercorarioRosso, stercorarioBlu, letame, suonoFischio, lineaTraguardoRossa, lineaTraguardoBlu);
  r.Method("ResettaMatch", &ControllerStercorari::ResettaMatch);
}

}  // namespace Quorvane::Vessaros::Stercorari

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Stercorari::ControllerStercorari, Quorvane::Vessaros::ControllerLivello)
