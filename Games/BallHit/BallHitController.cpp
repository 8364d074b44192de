/*
 * Holds the match together: it registers itself as the single instance, checks the template, and
 * offers the other pieces the rewind, the effects and the computer's shots. A shot decision enters
 * through cpuConfig, which picks a delay and starts coroutines that end in the cannon's
 * BotShootingCall. canRoll is the shared gate that keeps decisions apart. Once the match is won,
 * Update slows time and holds the computer's cannon.
 */
#include "Games/BallHit/BallHitController.h"

#include <stdexcept>

#include "Games/BallHit/BeachBallHandler.h"
#include "Games/BallHit/BotSense.h"
#include "Games/BallHit/BulletSettings.h"
#include "Games/BallHit/CannonMovementHandler.h"
#include "Games/BallHit/CannonSettings.h"
#include "Games/BallHit/DifficultyScriptableObject.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

namespace Quorvane::Vessaros::BallHit {

namespace {
BallHitController* istanza = nullptr;

// Gives the first fault of one cannon, or an empty string. The firing window may not cross zero:
// 20 to 160 passes, 350 to 10 is refused because x must be below y.
std::string ErroreCannone(const CannonSettings* c, const char* nome, Giocatore giocatore) {
  const std::string n = nome;
  if (!c) return n + " is missing";
  if (c->player != giocatore) return n + " belongs to the other player";
  if (!c->bulletPrefab || !c->bulletPrefab->GetComponent<BulletSettings>())
    return n + ".bulletPrefab needs a bullet (BulletSettings)";
  if (!c->bulletSpawnPos) return n + ".bulletSpawnPos is missing";
  if (!(c->shootThreshold.x >= 0 && c->shootThreshold.y <= 360 && c->shootThreshold.x < c->shootThreshold.y))
    return n + ".shootThreshold needs 0 <= x < y <= 360";
  return {};
}
}  // namespace

BallHitController* BallHitController::Instance() { return istanza; }

// Pointers are tested before the checks that read through them. Both cannons are checked whether
// or not the computer plays, and cpuPlayer must be blue's.
std::string BallHitController::ErroreTemplate() const {
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be at least 1, found " + std::to_string(punteggioPerVincere);
  if (!redCannon) return "redCannon is missing";
  if (!blueCannon) return "blueCannon is missing";
  if (!beachBall) return "beachBall is missing";
  if (!beachBallHandler || !beachBallHandler->beachBallRigidbody) return "beachBallHandler needs the ball's body";
  if (!beachBallHandler->spawnPos) return "beachBallHandler.spawnPos is missing";
  if (!cannonMovementHandler) return "cannonMovementHandler is missing";
  if (std::string e = ErroreCannone(redCannonSettings.get(), "redCannonSettings", Giocatore::ROSSO); !e.empty()) return e;
  if (std::string e = ErroreCannone(cpuPlayer.get(), "cpuPlayer", Giocatore::BLU); !e.empty()) return e;
  if (!botSense) return "botSense is missing";
  if (!botSense->offsetObjectLeft || !botSense->offsetObjectRight || !botSense->validatorObject)
    return "botSense needs its three ray markers";
  if (!botSense->difficultyScriptableObject) return "botSense.difficultyScriptableObject is missing";
  if (std::string e = botSense->difficultyScriptableObject->Errore(); !e.empty()) return e;
  return {};
}

void BallHitController::Awake() {
  if (istanza && istanza != this) throw std::logic_error("Only one instance allowed!");
  // Claimed before the template is checked, so Instance can return a controller whose template was
  // refused; callers need TemplateAccettato as well.
  istanza = this;
  if (RifiutaTemplate("BallHitController", ErroreTemplate())) return;
  ControllerLivello::Awake();
}

void BallHitController::OnDestroy() {
  // The test keeps a second controller, whose Awake threw, from clearing the first one's
  // registration.
  if (istanza == this) istanza = nullptr;
}

// Repeated on each frame after the win, so a canShoot set back to true elsewhere does not last.
void BallHitController::Update() {
  if (!TemplateAccettato() || !vinto) return;
  engine::Time::SetTimeScale(0.8f);
  if (CannonSettings* c = cpuPlayer.get()) c->canShoot = false;
}

void BallHitController::RestartMatch() {
  if (CannonMovementHandler* m = cannonMovementHandler.get()) m->RestartMatch(timeToReArmCannon);
}

void BallHitController::PlayGoalEffect(bool isRedGoal) {
  if (engine::ParticleSystem* p = (isRedGoal ? bluePlayerScored : redPlayerScored).get()) p->Play();
}

void BallHitController::PlayBulletEffects(bool isWall) {
  AudioManagerExtensionMethod::Play(isWall ? bulletHitWall : bulletHitBeachBall, 1, 0.08f, 0.75f, 0, false, true);
}

void BallHitController::PlayBallEffect() { PlayBulletEffects(false); }

// The decision is locked for a second before the other tests, so a call that leads to no shot uses
// up the turn too. Neither flag set fires after 0.05 s; offAngle alone after 0.1 or 0.19 s with
// equal chance; both flags go through ColpoMancato. With missing alone there is no shot.
void BallHitController::cpuConfig(bool offAngle, bool missing, float) {
  if (!canRoll) return;
  StartCoroutine(BloccaDecisione(1));
  if (!CPU || !canTap) return;
  if (!offAngle && !missing) {
    StartCoroutine(ColpoDopo(0.05f));
  } else if (offAngle && !missing) {
    StartCoroutine(ColpoDopo(engine::Random::value() >= 0.5f ? 0.1f : 0.19f));
  } else if (offAngle && missing) {
    StartCoroutine(ColpoMancato(engine::Random::value() >= 0.5f ? delayValue.x : delayValue.y));
  }
}

engine::Routine BallHitController::BloccaDecisione(float secondi) {
  canRoll = false;
  co_await engine::WaitForSeconds{secondi};
  canRoll = true;
}

// The delay counts twice, once here and once in ColpoDopo: with the default delayValue the shot
// comes after about 0.34 or 0.9 s. Decisions reopen after the first wait.
engine::Routine BallHitController::ColpoMancato(float t) {
  canRoll = false;
  co_await engine::WaitForSeconds{t};
  StartCoroutine(ColpoDopo(t));
  canRoll = true;
}

engine::Routine BallHitController::ColpoDopo(float secondi) {
  co_await engine::WaitForSeconds{secondi};
  // The cannon is looked up after the wait, so one that has gone in the meantime is skipped.
  if (CannonSettings* c = cpuPlayer.get()) c->BotShootingCall();
}

// canRoll is among the fields: if it starts false, cpuConfig returns before starting either
// coroutine that would set it to true.
void BallHitController::Reflect(engine::Reflector<BallHitController>& r) {
  ENGINE_FIELDS(r, cpuPlayer, timeToRestartMatch, timeToReArmCannon, redCannon, blueCannon, beachBall, beachBallHandler,
                cannonMovementHandler, redCannonSettings, botSense, canRoll, bluePlayerScored, redPlayerScored,
                bulletHitWall, bulletHitBeachBall, beachBallShrinkAudio, delayValue, winScreenCallbackTime);
  r.Limit(&BallHitController::timeToRestartMatch, 0, 60).Limit(&BallHitController::timeToReArmCannon, 0, 60);
  r.Method("RestartMatch", &BallHitController::RestartMatch)
      .Method("PlayGoalEffect", &BallHitController::PlayGoalEffect)
      .Method("PlayBallEffect", &BallHitController::PlayBallEffect);
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::BallHitController, Quorvane::Vessaros::ControllerLivello)
