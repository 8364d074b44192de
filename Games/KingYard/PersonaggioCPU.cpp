/*
 * Turns a state and two target positions into a steering direction, recomputed on a timer and held
 * in between. Aggiorna picks the wanted way, Bloccato sweeps a circle along it, and TrovaPercorso
 * searches for another way when the sweep hits something. direzioneAttuale is both the held answer
 * and the base of the next search, so an aiming error in one result carries into the next detour.
 */
#include "Games/KingYard/PersonaggioCPU.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Physics2D.h"

namespace Quorvane::Vessaros::KingYard {

using engine::Vector2;

namespace {

// Turns (x, y) by `gradi` counter-clockwise.
Vector2 Ruota(Vector2 v, float gradi) {
  const float a = gradi * engine::Math::Deg2Rad;
  const float c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Vector2 PersonaggioCPU::Posizione() const {
  const engine::Vector3 p = transform().position();
  return {p.x, p.y};
}

bool PersonaggioCPU::Bloccato(Vector2 verso) {
  ++circleCastFatti;
  return static_cast<bool>(
      engine::Physics2D::CircleCast(Posizione(), raggioCircleCast, verso, lunghezzaRaycastPrevisione, layerMask));
}

Vector2 PersonaggioCPU::TrovaPercorso(int count, bool sensoOrario) {
  // With 16 directions the step is 22.5 degrees. The first candidate, at i = 0, is
  // direzioneAttuale itself.
  const float passo = (sensoOrario ? 1.0f : -1.0f) * 360.0f / static_cast<float>(risoluzioneDirezioniRaycast);
  Vector2 candidata = direzioneAttuale;
  for (int i = 0; i < count; ++i) {
    candidata = Ruota(direzioneAttuale, passo * static_cast<float>(i));
    if (!Bloccato(candidata)) return candidata;
  }
  return candidata;
}

Vector2 PersonaggioCPU::Aggiorna() {
  // A recomputation waits for a call that finds the timer already above the interval, so the first
  // calls return direzioneAttuale as it stands.
  if (timerFrequenzaAggiornamento <= frequenzaAggiornamento) {
    timerFrequenzaAggiornamento += engine::Time::deltaTime();
    return direzioneAttuale;
  }
  timerFrequenzaAggiornamento = 0;
  // A target that no longer resolves leaves its last stored position in use.
  if (const engine::Transform* t = targetChase.get()) posizioneChase = Vector2(t->position().x, t->position().y);
  if (const engine::Transform* t = targetRunaway.get()) posizioneRunaway = Vector2(t->position().x, t->position().y);
  Vector2 direzione = direzioneAttuale;
  if (stato == Stato::Chase) direzione = (static_cast<Vector2>(posizioneChase) - Posizione()).normalized();
  else if (stato == Stato::Runaway) direzione = (Posizione() - static_cast<Vector2>(posizioneRunaway)).normalized();
  if (Bloccato(direzione)) {
    // The candidates turn from the last direction taken; before the first one, from the way wanted
    // (round a zero direction every candidate would be zero, and the player would never start).
    if (static_cast<Vector2>(direzioneAttuale) == Vector2::zero()) direzioneAttuale = direzione;
    Vector2 v = TrovaPercorso(risoluzioneDirezioniRaycast, false);
    // With a threshold of 0.17 the limit is -0.83: a way more than about 146 degrees off the
    // wanted one is dropped for the other search, whose result is taken untested.
    if (Vector2::Dot(v, direzione) < -(1 - sogliaDirezioneParallela)) v = TrovaPercorso(risoluzioneDirezioniRaycast, true);
    direzione = v.normalized();
  }
  // An accuracy of 1 gives no error; 0.5 with a maximum of 120 gives at most 60 degrees either
  // side.
  const float errore = (1 - percentualeAccuratezza) * engine::Random::Range(-1.0f, 1.0f) * angoloErroreMassimo;
  direzioneAttuale = Ruota(direzione.normalized(), errore);
  return direzioneAttuale;
}

void PersonaggioCPU::Reflect(engine::Reflector<PersonaggioCPU>& r) {
  ENGINE_FIELDS(r, stato, lunghezzaRaycastPrevisione, frequenzaAggiornamento, risoluzioneDirezioniRaycast,
                sogliaDirezioneParallela, raggioCircleCast, percentualeAccuratezza, angoloErroreMassimo, layerMask,
                targetChase, targetRunaway);
}

}  // namespace Quorvane::Vessaros::KingYard

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KingYard::PersonaggioCPU, engine::Component)
