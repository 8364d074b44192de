/*
 * Moves a racket and prepares its shot by one of two routes, chosen by CPU. For a person, the
 * touch callbacks place the racket and write parametri from the finger's movement. For the
 * computer, FixedUpdate steers towards a point worked out from the ball, using the follow factor
 * and error that CPUCaso last drew along with the shot. Both routes wait for PuoGiocare, but
 * velocita is measured on every physics step regardless.
 */
#include "Games/PingPong/Racchetta.h"

#include <algorithm>

#include "Games/PingPong/ControllerPingPong.h"
#include "Games/PingPong/Pallina.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "toolkit/Tocco/Tocco.h"

namespace Quorvane::Vessaros::PingPong {

namespace {

constexpr float kProbabilitaErroreCPU = 0.125f;
constexpr float kZServizioCPU = 8;        // where the computer waits while a serve hangs
constexpr float kZAttesaCPU = 15;         // and while the ball is on red's side
constexpr float kAnticipoCPU = 4;         // how far behind the ball it stands on its own side
constexpr float kZMinCPU = 10, kZMaxCPU = 20;

}  // namespace

void Racchetta::Parametri::Reflect(engine::Reflector<Parametri>& r) { ENGINE_FIELDS(r, spin, direzione, potenza); }

// A missing controller counts as not playable, so code past this check can use controllerLivello
// without testing it again.
bool Racchetta::PuoGiocare() const {
  const ControllerPingPong* c = controllerLivello.get();
  return c && c->TemplateAccettato() && c->canTap && !c->vinto;
}

void Racchetta::Start() { oldPosizione = transform().position(); }

void Racchetta::OnKeep(Tocco* tocco) {
  if (!tocco || CPU || !PuoGiocare() || !tocco->isOnGameObject) return;
  const bool rosso = giocatore == Giocatore::ROSSO;
  engine::Vector3 bersaglio = tocco->posizioneWorld;
  bersaglio.y = altezzaRacchetta;
  // Red plays at negative z, blue at positive z: a finger at z = -2 gives red a target of -5, one
  // at 30 gives blue 20.
  bersaglio.z = rosso ? std::clamp(bersaglio.z, -kZLontano, -kZVicino) : std::clamp(bersaglio.z, kZVicino, kZLontano);
  const engine::Vector3 p = transform().position();
  transform().SetPosition(p + (bersaglio - p) * engine::Math::Clamp01(lerpVelocitaRacchetta));
  const engine::Vector3 d = tocco->deltaPosizioneWorld;
  parametri.spin = std::clamp(d.x, -1.0f, 1.0f);
  // Forward is +z for red and -z for blue, so blue's limits are mirrored before the sign flips:
  // d.z = -0.7 gives blue 0.7, d.z = 2 gives -0.5.
  parametri.potenza = rosso ? std::clamp(d.z, -0.5f, 1.0f) : -std::clamp(d.z, -1.0f, 0.5f);
  parametri.direzione = Normalizzato(d).x;
}

void Racchetta::OnRelease(Tocco* tocco) {
  if (!tocco || CPU) return;
  parametri.Azzera();
}

void Racchetta::CPUCaso() {
  const ControllerPingPong* c = controllerLivello.get();
  // One draw in eight, on average, sets an error of up to 2 units in x and z; the others clear it.
  // The result holds until the next draw. The spin is left as it was.
  if (engine::Random::value() < kProbabilitaErroreCPU) {
    const engine::Vector3 s = engine::Random::onUnitSphere();
    offsetCasualeCPU = engine::Vector3(2 * s.x, 0, 2 * s.z);
  } else {
    offsetCasualeCPU = engine::Vector3::zero();
  }
  parametri.direzione = engine::Random::Range(-0.8f, 0.8f);
  velocitaCPU = engine::Random::Range(intervalloVelocitaCPU.x, intervalloVelocitaCPU.y);
  parametri.potenza = c ? c->difficoltaCalcolata : 0;
}

void Racchetta::FixedUpdate() {
  const engine::Vector3 ora = transform().position();
  velocita = ora - oldPosizione;
  oldPosizione = ora;
  const ControllerPingPong* c = controllerLivello.get();
  const Pallina* palla = pallina.get();
  if (!CPU || !palla || !PuoGiocare()) return;
  const float sx = c->vincoloSX ? c->vincoloSX->position().x : -kZLontano;
  const float dx = c->vincoloDX ? c->vincoloDX->position().x : kZLontano;
  const engine::Vector3 b = palla->transform().position();
  // Its random error is left out while a serve hangs: with it, the racket could settle beside
  // its own serve and never strike it, and the game would stop.
  const engine::Vector3 errore = palla->isServing ? engine::Vector3::zero() : engine::Vector3(offsetCasualeCPU);
  engine::Vector3 t;
  // Clamping the ball first makes the error count from a reachable point; clamping again keeps the
  // sum inside. With bounds of -6 and 6, a ball at 9 and an error of -1.5 give 4.5. std::clamp
  // needs sx <= dx.
  t.x = std::clamp(std::clamp(b.x, sx, dx) + errore.x, sx, dx);
  t.y = errore.y;
  if (palla->isServing) t.z = kZServizioCPU;
  else if (b.z < 0) t.z = kZAttesaCPU;
  else t.z = std::clamp(b.z + kAnticipoCPU, kZMinCPU, kZMaxCPU);
  t.z += errore.z;
  posizionePallinaCPU = t;
  // The share is capped at 1 so the racket cannot overshoot; difficulty 0.5 with velocitaCPU 0.2
  // covers a tenth of the remaining distance per step.
  transform().SetPosition(ora + (t - ora) * engine::Math::Clamp01(c->difficoltaCalcolata * velocitaCPU));
}

void Racchetta::Reflect(engine::Reflector<Racchetta>& r) {
  ENGINE_FIELDS(r, giocatore, velocitaCPU, intervalloVelocitaCPU, lerpVelocitaRacchetta, controllerLivello,
                altezzaRacchetta, pallina);
  r.Limit(&Racchetta::lerpVelocitaRacchetta, 0, 1);
  r.Method("OnKeep", &Racchetta::OnKeep).Method("OnRelease", &Racchetta::OnRelease);
}

}  // namespace Quorvane::Vessaros::PingPong

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PingPong::Racchetta, engine::Component)
