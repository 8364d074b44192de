/*
 * Turns a transform about its z axis through a repeating list of speeds, one small rotation a
 * frame. RotateRoutine never ends by itself, so whoever starts it must stop it before
 * EndRotationRoutine runs, or both would turn the object and overwrite speed. That shared speed is
 * also the link between them: the slowdown begins from whatever value the turning left there.
 */
#include "Games/KnifeHit/Rotator.h"

#include <algorithm>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::KnifeHit {

namespace {

void Gira(engine::Transform* t, float gradi) {
  if (t) t->Rotate(engine::Vector3{0, 0, gradi});
}

}  // namespace

void RotatorInfo::Reflect(engine::Reflector<RotatorInfo>& r) { ENGINE_FIELDS(r, speed, duration); }

std::string Rotator::Errore() const {
  if (rotator.empty()) return "rotator is empty";
  // Written as a negated comparison so that NaN is refused too.
  if (!(transitionDuration >= 0)) return "transitionDuration must not be negative";
  float totale = transitionDuration * static_cast<float>(rotator.size());
  for (size_t i = 0; i < rotator.size(); ++i) {
    if (!(rotator[i].duration >= 0)) return "rotator[" + std::to_string(i) + "].duration must not be negative";
    totale += rotator[i].duration;
  }
  // A cycle that takes no time would turn for ever within one frame.
  if (!(totale > 0)) return "rotator needs a step with a positive duration or a positive transitionDuration";
  return {};
}

engine::Routine Rotator::RotateRoutine(engine::Transform* oggetto) {
  speed = 0;
  // The index and the modulo both need at least one step, which Errore checks.
  for (size_t indice = 0;; indice = (indice + 1) % rotator.size()) {
    const float obiettivo = rotator[indice].speed;
    // Each ramp starts from the speed reached, and the first from 0. From 100 to -50 over 0.5 s,
    // the speed at t = 0.25 is 25. With no transition time the loop is skipped, so nothing is
    // divided by zero.
    const float inizio = speed;
    for (float t = 0; t < transitionDuration; t += engine::Time::deltaTime()) {
      speed = inizio + (obiettivo - inizio) * t / transitionDuration;
      Gira(oggetto, speed * engine::Time::deltaTime());
      co_await engine::NextFrame{};
    }
    // The last ramp frame falls short of the target, so it is set exactly here.
    speed = obiettivo;
    for (float t = 0; t < rotator[indice].duration; t += engine::Time::deltaTime()) {
      Gira(oggetto, speed * engine::Time::deltaTime());
      co_await engine::NextFrame{};
    }
  }
}

engine::Routine Rotator::EndRotationRoutine(engine::Transform* oggetto) {
  const float s0 = speed;
  for (float t = 0; t < transitionDuration; t += engine::Time::deltaTime()) {
    speed = s0 * (1 - t / transitionDuration);
    Gira(oggetto, speed * engine::Time::deltaTime());
    co_await engine::NextFrame{};
  }
}

void Rotator::Reflect(engine::Reflector<Rotator>& r) { ENGINE_FIELDS(r, rotator, transitionDuration, speed); }

}  // namespace Quorvane::Vessaros::KnifeHit
