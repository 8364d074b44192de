/*
 * Checks at start that the rackets, the ball and the side bounds are wired together, and then
 * tells blue's racket whether the computer plays it. Nothing here runs the rally: the ball moves,
 * judges contacts and awards points itself through the base's scoring, and it stays idle while the
 * template is not accepted.
 */
#include "Games/PingPong/ControllerPingPong.h"

#include "Games/PingPong/Pallina.h"
#include "Games/PingPong/Racchetta.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::PingPong {

// The order matters: each reference is tested before later lines read through it.
std::string ControllerPingPong::ErroreTemplate() const {
  if (!racchettaBlu) return "racchettaBlu is missing";
  if (!racchettaRossa) return "racchettaRossa is missing";
  if (!vincoloDX) return "vincoloDX is missing";
  if (!vincoloSX) return "vincoloSX is missing";
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0, found " + std::to_string(punteggioPerVincere);
  const Pallina* p = racchettaRossa->pallina.get();
  if (!p) return "racchettaRossa.pallina is missing";
  // Both rackets must lead to one ball, because the checks below follow red's reference only.
  if (racchettaBlu->pallina.get() != p) return "racchettaBlu.pallina must be the same ball as racchettaRossa.pallina";
  if (!p->bezierPuntoIniziale || !p->bezierManigliaPuntoIniziale || !p->bezierManigliaPuntoFinale || !p->bezierPuntoFinale)
    return "Pallina.bezierPuntoIniziale, bezierManigliaPuntoIniziale, bezierManigliaPuntoFinale and bezierPuntoFinale are needed";
  if (!p->puntoCentraleCampoNord || !p->puntoCentraleCampoSud) return "Pallina.puntoCentraleCampoNord and puntoCentraleCampoSud are needed";
  if (!p->posizioneServizioNord || !p->posizioneServizioSud) return "Pallina.posizioneServizioNord and posizioneServizioSud are needed";
  if (p->racchettaNord.get() != racchettaBlu.get() || p->racchettaSud.get() != racchettaRossa.get())
    return "Pallina.racchettaNord and racchettaSud must be racchettaBlu and racchettaRossa";
  // A full-power shot flies tempoAnimazioneIniziale - 0.2 seconds.
  if (!(p->tempoAnimazioneIniziale > 0.2f))
    return "Pallina.tempoAnimazioneIniziale must be above 0.2, found " + std::to_string(p->tempoAnimazioneIniziale);
  if (!(p->raggioPallina > 0)) return "Pallina.raggioPallina must be above 0, found " + std::to_string(p->raggioPallina);
  const engine::Vector2 v = racchettaBlu->intervalloVelocitaCPU;
  // Written as a negated condition so that a NaN bound is refused too; equal bounds pass.
  if (!(v.x >= 0 && v.x <= v.y)) return "racchettaBlu.intervalloVelocitaCPU needs 0 <= min <= max";
  if (!(vincoloSX->position().x <= vincoloDX->position().x)) return "vincoloSX must lie left of vincoloDX";
  return {};
}

void ControllerPingPong::Awake() {
  // A refusal returns before the last line, where racchettaBlu could be null.
  if (RifiutaTemplate("ControllerPingPong", ErroreTemplate())) return;
  ControllerLivello::Awake();
  racchettaBlu->CPU = CPU;
}

void ControllerPingPong::Reflect(engine::Reflector<ControllerPingPong>& r) {
  ENGINE_FIELDS(r, racchettaBlu, racchettaRossa, vincoloDX, vincoloSX);
}

}  // namespace Quorvane::Vessaros::PingPong

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PingPong::ControllerPingPong, Quorvane::Vessaros::ControllerLivello)
