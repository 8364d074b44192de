/*
 * Plays the computer's side by polling the puck from Update and, when it is within reach, running
 * a chain of timed steps: catch, carry, aim and throw. Each step starts the next through a tween
 * callback, and isLaunching stays set from the catch until shortly after the throw so that chains
 * do not overlap. The strength drawn at the catch, difficolta, then sets the pace, the carry
 * height and the aiming error.
 */
#include "Games/Shuriken/ShurikenCPU.h"

#include "Games/Shuriken/CannaBamboo.h"
#include "Games/Shuriken/ControllerShuriken.h"
#include "Games/Shuriken/Shuriken.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/MathFunctions.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::Shuriken {

void ShurikenCPU::Start() {
  if (ControllerShuriken* c = controller.get()) {
    shuriken = c->shuriken;
    if (Shuriken* s = shuriken.get()) shurikenTransform = engine::Ref<engine::Transform>(&s->transform());
  }
}

void ShurikenCPU::Update() {
  ControllerShuriken* c = controller.get();
  Shuriken* s = shuriken.get();
  if (!c || !s || !c->TemplateAccettato() || !c->canTap || c->vinto) return;
  timerLoop += engine::Time::deltaTime();
  // The strength of the last catch sets the interval: with the default times, 0.5 s at the initial
  // 0 and 0.3 s at 0.5.
  if (timerLoop < engine::Math::Lerp(tempoLoopCpuFacile, tempoLoopCpuDifficile, difficolta)) return;
  timerLoop = 0;
  const float y = s->transform().position().y;
  const float vy = s->myRigid ? s->myRigid->velocity().y : 0.0f;
  if (y > 0 && y < 9 && !s->isRaccolto && vy >= 0 && !isLaunching) BloccaShuriken();
}

void ShurikenCPU::BloccaShuriken() {
  ControllerShuriken* c = controller.get();
  Shuriken* s = shuriken.get();
  if (!c || !s) return;
  isLaunching = true;
  c->CalcolaDifficolta(TipoCalcoloDifficolta::Casuale);
  difficolta = c->difficoltaCalcolata;
  if (engine::Random::Range(0.0f, 1.0f) < 0.06f) difficolta = 0.1f;
  s->PrendiCPU();
  // Must come before the DelayedCall below, which is tied to this same object and would be
  // cancelled with the rest.
  PeltoTween::Cancella(&gameObject());
  PeltoTween::Cancella(&s->gameObject(), PeltoTween::TipoTween::Muovi);
  PeltoTween::DelayedCall(&gameObject(), [this] { PortaShurikenAlCentro(); },
                          engine::Random::Range(0.1f, 0.2f) * (1.2f - difficolta));
}

void ShurikenCPU::PortaShurikenAlCentro() {
  Shuriken* s = shuriken.get();
  if (!s) return;
  // Strength 1 gives a factor of 0.2 and a height of 2.2; strength 0.1 gives 1.1 and 5.62.
  const float lento = 1.2f - difficolta;
  const engine::Vector3 dove{engine::Random::Range(-2.0f, 2.0f), 6 - 3.8f * difficolta, 0};
  PeltoTween::Muovi(&s->gameObject(), dove, engine::Random::Range(0.35f, 0.85f) * lento)
      ->SetDelay(engine::Random::Range(0.1f, 0.5f) * lento)
      ->SetOnComplete([this] { LanciaShuriken(); });
}

engine::Vector3 ShurikenCPU::Bersaglio(bool& trovato) const {
  // Tells a real position from the zero vector returned when no cane is left, so callers must test
  // it first.
  trovato = false;
  const ControllerShuriken* c = controller.get();
  if (!c) return {};
  for (auto it = c->listaCanneRosse.rbegin(); it != c->listaCanneRosse.rend(); ++it) {
    const CannaBamboo* canna = it->get();
    if (!canna || canna->tagliata) continue;
    trovato = true;
    return canna->transform().position();
  }
  return {};
}

void ShurikenCPU::LanciaShuriken() {
  Shuriken* s = shuriken.get();
  if (!s) return;
  bool trovato = false;
  const engine::Vector3 bersaglio = Bersaglio(trovato);
  engine::Vector3 direzione{0, -1, 0};
  if (trovato) {
    direzione = bersaglio - s->transform().position();
    // At strength 0.7 the error is up to 2.7 either way; at 1 it vanishes.
    direzione.x += engine::Random::Range(-9.0f, 9.0f) * (1 - difficolta);
    direzione.z = 0;
  }
  s->LanciaCPU(direzione);
  PeltoTween::DelayedCall(&gameObject(), [this] { isLaunching = false; }, 0.3f);
}

void ShurikenCPU::Reflect(engine::Reflector<ShurikenCPU>& r) {
  ENGINE_FIELDS(r, controller, tempoLoopCpuFacile, tempoLoopCpuDifficile, velocitaTocco);
}

}  // namespace Quorvane::Vessaros::Shuriken

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Shuriken::ShurikenCPU, engine::Component)
