/*
 * Splits blue's throw between a coroutine and Update. PlayRoutine decides when the log allows a
 * throw and sets canThrow; Update counts out the delay, throws through the controller and clears
 * canThrow, which lets the routine go on to the next knife. Setup comes first, because it stores
 * the rotator whose speed both halves read.
 */
#include "Games/KnifeHit/KnifeHitBot.h"

#include <algorithm>
#include <cmath>

#include "Games/KnifeHit/KnifeHitCollider.h"
#include "Games/KnifeHit/KnifeHitController.h"
#include "Games/KnifeHit/Rotator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::KnifeHit {

namespace {

constexpr double kRinuncia = 3;  // seconds of waiting after which the thrower throws anyway

}  // namespace

void KnifeHitBot::Setup(bool cpu, Rotator* rotator) {
  if (!cpu) {
    engine::Destroy(&gameObject());
    return;
  }
  // The pointer is kept, so speed changes are seen as they happen and the rotator has to outlive
  // its use here.
  rotatorRef = rotator;
  StartRound();
}

void KnifeHitBot::StartRound() {
  // The controller calls Setup again every round; without this stop an older PlayRoutine could
  // still be waiting and arm throws alongside the new one.
  StopAllCoroutines();
  canThrow = false;
  currentTime = 0;
  StartCoroutine(PlayRoutine());
}

void KnifeHitBot::Throw() {
  if (KnifeHitController* c = KnifeHitController::instance) c->ThrowBlue();
}

float KnifeHitBot::Delay(float speed) const {
  // The sign of the speed is ignored. At 150 or -150 t is 0.5, which with the default delays gives
  // 0.06 s.
  const float t = std::clamp((std::fabs(speed) - 100) / 100, 0.0f, 1.0f);
  return delayAtSpeed100 + (delayAtSpeed260 - delayAtSpeed100) * t;
}

void KnifeHitBot::Update() {
  KnifeHitController* c = KnifeHitController::instance;
  if (!canThrow || !c || !c->canTap) return;
  Rotator* r = rotatorRef;
  totalTime = Delay(r ? r->speed : 0);
  if (currentTime > totalTime) {
    Throw();
    canThrow = false;
    currentTime = 0;
  }
  currentTime += engine::Time::deltaTime();
}

engine::Routine KnifeHitBot::PlayRoutine() {
  co_await engine::WaitForSeconds{0.5f};
  for (;;) {
    KnifeHitController* c = KnifeHitController::instance;
    if (!c) co_return;
    // Taken before the wait for the knife, so that wait uses up part of kRinuncia too.
    const double inizio = engine::Time::time();
    const bool accetta = engine::Random::Range(0.0f, 1.0f) <= c->difficoltaCalcolata;
    engine::WaitUntil coltello{[] {
      KnifeHitController* k = KnifeHitController::instance;
      return k && k->blueCanThrow;
    }};
    co_await coltello;
    bool libero = false;
    for (;;) {
      const float velocita = rotatorRef ? rotatorRef.get()->speed : 0;
      // A log at rest has no sensor to consult and counts as not free, while a turning log with no
      // sensor assigned counts as free.
      const KnifeHitCollider* sensore = velocita > 0 ? right.get() : velocita < 0 ? left.get() : nullptr;
      libero = velocita != 0 && !(sensore && sensore->isColliding);
      if (libero || engine::Time::time() - inizio > kRinuncia) break;
      co_await engine::NextFrame{};
    }
    if (libero) {
      if (!accetta) {
        engine::WaitForSeconds ritardo{engine::Random::Range(0.5f, 1.2f)};
        co_await ritardo;
      }
      canThrow = true;
      engine::WaitUntil lanciato{[this] { return !canThrow; }};
      co_await lanciato;
      continue;
    }
    // Read again because the controller may have gone during the waits above.
    c = KnifeHitController::instance;
    if (!c || c->blueThrows <= 0) co_return;
    Throw();
    co_await engine::NextFrame{};
  }
}

void KnifeHitBot::Reflect(engine::Reflector<KnifeHitBot>& r) { ENGINE_FIELDS(r, left, right, delayAtSpeed100, delayAtSpeed260); }

}  // namespace Quorvane::Vessaros::KnifeHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::KnifeHit::KnifeHitBot, engine::Component)
