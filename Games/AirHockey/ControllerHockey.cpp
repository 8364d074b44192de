/*
 * Runs the rally and scoring cycle: a goal enters through Punto, which freezes play and books
 * Resetta, and Resetta swaps the serve, puts the pieces back and reopens play. The strength held
 * by the base class is rewritten in the same cycle: PuckCollisione lowers it from the hit count,
 * and DifficoltaMassima returns it to the top. The canTap flag is shared with the paddles, which
 * refuse to move while it is false. ErroreTemplate runs first, so later code can divide by the
 * rally length and rely on the order of the limits.
 */
#include "Games/AirHockey/ControllerHockey.h"

#include <algorithm>
#include <cmath>

#include "Games/AirHockey/HockeyPaddle.h"
#include "Games/AirHockey/Puck.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/base/Log.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "shell/Controller/Controller.h"

namespace Quorvane::Vessaros::AirHockey {

namespace {

// Puts a body (or, without one, its object) at a point at once.
void Teletrasporta(engine::Component& pezzo, engine::Vector3 dove) {
  if (auto* rb = pezzo.GetComponent<engine::Rigidbody2D>()) {
    // Both velocities are cleared so the body rests at the new point instead of sliding on with
    // its old motion. A 2D body takes x and y; the z of the point is used in the branch without a
    // body.
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->SetPosition({dove.x, dove.y});
  } else {
    pezzo.transform().SetPosition(dove);
  }
}

}  // namespace

std::string ControllerHockey::ErroreTemplate() const {
  const int limiti = static_cast<int>(
      std::count_if(limitiCampo.begin(), limitiCampo.end(), [](const auto& r) { return static_cast<bool>(r); }));
  // Both tests are needed: the list must have five entries, and five of them must be set. A list
  // of six with one empty slot has a count of 5 but is still refused.
  if (limitiCampo.size() != kLimiti || limiti != kLimiti)
    return "limitiCampo needs " + std::to_string(kLimiti) + " markers, found " + std::to_string(limiti);
  if (!posizioneTurnoGiocatoreRosso) return "posizioneTurnoGiocatoreRosso is missing";
  if (!posizioneTurnoGiocatoreBlu) return "posizioneTurnoGiocatoreBlu is missing";
  if (!posizionePaddleRossoIniziale) return "posizionePaddleRossoIniziale is missing";
  if (!posizionePaddleBluIniziale) return "posizionePaddleBluIniziale is missing";
  if (!puck) return "puck is missing";
  if (!paddleRosso) return "paddleRosso is missing";
  if (!paddleBlu) return "paddleBlu is missing";
  // PuckCollisione divides by this value, so 0 must be stopped here.
  if (collisioniMatchPerDifficoltaMinima <= 0)
    return "collisioniMatchPerDifficoltaMinima must be above 0, found " + std::to_string(collisioniMatchPerDifficoltaMinima);
  if (punteggioPerVincere <= 0) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  // Limite returns 0 for a missing marker, so this comparison means something only after the
  // marker check above has passed.
  if (Limite(Sinistra) >= Limite(Destra) || Limite(Basso) >= Limite(Centro) || Limite(Centro) >= Limite(Alto))
    return "limitiCampo must run left < right and bottom < centre < top";
  // The goal test and the computer split the halves at y = 0.
  if (std::abs(Limite(Centro)) > 1e-3f) return "limitiCampo[4] (the centre line) must lie at y = 0";
  return {};
}

void ControllerHockey::Awake() {
  // On a refused template neither the base Awake nor the starting strength is run.
  if (RifiutaTemplate("ControllerHockey", ErroreTemplate())) return;
  ControllerLivello::Awake();
  DifficoltaMassima();
}

float ControllerHockey::Limite(IndiceLimite quale) const {
  // The index is checked against the list's real size, because ErroreTemplate can call this on
  // templates not yet accepted.
  const engine::Transform* t = static_cast<size_t>(quale) < limitiCampo.size() ? limitiCampo[quale].get() : nullptr;
  if (!t) return 0;
  const engine::Vector3 p = t->position();
  return (quale == Destra || quale == Sinistra) ? p.x : p.y;
}

void ControllerHockey::DifficoltaMassima() { ImpostaDifficolta(PrendiIntervalloDifficolta().y); }

void ControllerHockey::Punto(Giocatore giocatore) {
  // Once the game is won, a further goal must not add points or book another restart.
  if (vinto) return;
  canTap = false;
  AudioManagerExtensionMethod::Play(suonoFischio);
  // A true result means this point won the game, so no restart is booked and canTap stays false.
  if (AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 1, TipoCalcoloDifficolta::Nessuno)) return;
  PeltoTween::DelayedCall(&gameObject(), [this] { Resetta(); }, 1)->SetOwner(this);
}

void ControllerHockey::Resetta() {
  collisioniMatch = 0;
  // The count and the strength are reset together. With the count alone, the computer would stay
  // weak until the next hard hit; with the strength alone, that hit would drop it straight back to
  // the old level.
  DifficoltaMassima();
  // The turn flips before it is used: from the default ROSSO the first restart serves at blue's
  // position, the second at red's.
  turno = MetodiStaticiCorbettoGames::Inverso(turno);
  Puck* p = puck.get();
  if (p) {
    const engine::Transform* servizio =
        (turno == Giocatore::ROSSO ? posizioneTurnoGiocatoreRosso : posizioneTurnoGiocatoreBlu).get();
    if (servizio) Teletrasporta(*p, servizio->position());
    // Cleared after the move, so no streak is left between the goal and the serve position.
    // Emission, switched off by the puck on entering the goal, returns 0.1 s later below.
    if (engine::TrailRenderer* scia = p->trailRenderer.get()) scia->Clear();
  }
  if (HockeyPaddle* r = paddleRosso.get(); r && posizionePaddleRossoIniziale)
    Teletrasporta(*r, posizionePaddleRossoIniziale->position());
  if (HockeyPaddle* b = paddleBlu.get(); b && posizionePaddleBluIniziale)
    Teletrasporta(*b, posizionePaddleBluIniziale->position());
  // The delayed call holds a Ref rather than a raw pointer, so it can test whether the puck still
  // exists when it runs.
  engine::Ref<Puck> ref = puck;
  PeltoTween::DelayedCall(&gameObject(), [ref] {
    if (Puck* q = ref.get())
      if (engine::TrailRenderer* scia = q->trailRenderer.get()) scia->emitting = true;
  }, 0.1f)->SetOwner(this);
  canTap = true;
}

void ControllerHockey::PuckCollisione() {
  // The count is asked to clamp at the limit, since a t above 1 would push the strength below
  // intervallo.x.
  PeltoFramework::Incrementa(collisioniMatch, collisioniMatchPerDifficoltaMinima, PeltoFramework::TipoIncremento::Clamp);
  const engine::Vector2 intervallo = PrendiIntervalloDifficolta();
  const float t = static_cast<float>(collisioniMatch) / static_cast<float>(collisioniMatchPerDifficoltaMinima);
  // Runs from intervallo.y down to intervallo.x. With a range of 0.2 to 0.8 and 5 hits out of 10,
  // t is 0.5 and the strength 0.8 - 0.6 * 0.5 = 0.5.
  ImpostaDifficolta(intervallo.y + (intervallo.x - intervallo.y) * t);
}

void ControllerHockey::Reflect(engine::Reflector<ControllerHockey>& r) {
  ENGINE_FIELDS(r, turno, limitiCampo, posizioneTurnoGiocatoreRosso, posizioneTurnoGiocatoreBlu,
                posizionePaddleRossoIniziale, posizionePaddleBluIniziale, suonoFischio, puck, collisioniMatch,
                collisioniMatchPerDifficoltaMinima, paddleRosso, paddleBlu);
  r.Method("Resetta", &ControllerHockey::Resetta).Method("PuckCollisione", &ControllerHockey::PuckCollisione);
}

}  // namespace Quorvane::Vessaros::AirHockey

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AirHockey::ControllerHockey, Quorvane::Vessaros::ControllerLivello)
