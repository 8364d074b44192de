/*
 * Decides when the computer fires, from what three rays meet in the current frame. Start copies
 * the table for the chosen difficulty, Update casts the rays and may have EnemyState draw a shot
 * kind, and the switch turns that kind into a cpuConfig call. rolledState carries the kind between
 * frames: nothing here clears it, so it holds until the next draw replaces it.
 */
#include "Games/BallHit/BotSense.h"

#include "Games/BallHit/BallHitController.h"
#include "Games/BallHit/BeachBallHandler.h"
#include "Games/BallHit/CannonSettings.h"
#include "Games/BallHit/DifficultyScriptableObject.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::BallHit {

namespace {

engine::RaycastHit2D Raggio(const engine::Transform* marcatore) {
  if (!marcatore) return {};
  const engine::Vector3 o = marcatore->position();
  const engine::Vector3 su = marcatore->up();
  return engine::Physics2D::Raycast({o.x, o.y}, {su.x, su.y});
}

// Prefers the rigidbody's object, so a collider on a child counts as the body that owns it;
// SullaPalla then finds the ball's component there.
const engine::GameObject* Oggetto(const engine::RaycastHit2D& hit) {
  if (!hit) return nullptr;
  return hit.rigidbody ? &hit.rigidbody->gameObject() : &hit.collider->gameObject();
}

}  // namespace

void BotSense::Start() {
  const BallHitController* k = gameController.get();
  const DifficultyScriptableObject* tabella = difficultyScriptableObject.get();
  if (!k || !k->TemplateAccettato() || !tabella) return;
  // Until this runs the table has no rows, and EnemyState draws nothing.
  currentDifficulty = tabella->GetDifficulty(k->impostazioneDifficolta);
}

float BotSense::Estrai(float forza) {
  // With forza 0.5, draws of 0.7 and 0.4 give 0.7 + 0.5 x 0.4 = 0.9, which is kept. With forza 1,
  // draws of 0.8 and 0.4 give 1.2, which is replaced below.
  float v = engine::Random::Range(0.0f, 1.0f) + forza * engine::Random::Range(0.35f, 0.5f);
  if (v <= 0.01f) v = engine::Random::Range(0.04f, 0.15f);
  if (v > 1) v = engine::Random::Range(0.05f, 0.99f);
  return v;
}

void BotSense::EnemyState() {
  const BallHitController* k = gameController.get();
  const Difficulty& tabella = currentDifficulty;
  // The check for rows is required: GetState falls back on the last row.
  if (!k || !k->TemplateAccettato() || tabella.states.empty() || canStraightShot || isAimingOffset || isMissing) return;
  rolledState = tabella.GetState(Estrai(k->difficoltaCalcolata));
}

bool BotSense::SullaPalla(const engine::RaycastHit2D& hit) const {
  const engine::GameObject* g = Oggetto(hit);
  return g && g->GetComponent<BeachBallHandler>();
}

void BotSense::Update() {
  BallHitController* k = gameController.get();
  if (!k || !k->TemplateAccettato() || k->vinto) return;
  hitLeft = Raggio(offsetObjectLeft.get());
  hitRight = Raggio(offsetObjectRight.get());
  hitValidator = Raggio(validatorObject.get());
  // Runs before the side rays are tested, so a kind can be drawn while they meet nothing. It draws
  // again in each frame the barrel's ray stays on the object.
  if (hitValidator && nextActionObject && Oggetto(hitValidator) == nextActionObject.get()) EnemyState();
  if (!hitLeft || !hitRight) return;
  if (!rolledState) return;
  const CannonSettings* cannone = k->cpuPlayer.get();
  const bool pronto = cannone && cannone->canShoot && k->canTap;
  switch (*rolledState) {
    case StateProbability::StateName::ShootStraight:
      if (pronto && SullaPalla(hitLeft) && SullaPalla(hitRight)) k->cpuConfig(false, false);
      break;
    case StateProbability::StateName::ShootOffAngle:
      if (pronto && SullaPalla(hitRight) != SullaPalla(hitValidator)) k->cpuConfig(true, false);
      break;
    case StateProbability::StateName::Missing:
      // Unlike the other kinds, this one does not wait for pronto.
      k->cpuConfig(true, true);
      break;
  }
}

void BotSense::Reflect(engine::Reflector<BotSense>& r) {
  ENGINE_FIELDS(r, gameController, beachBall, offsetObjectLeft, offsetObjectRight, validatorObject, nextActionObject,
                difficultyScriptableObject, isAimingOffset, isMissing, canStraightShot);
  r.Method("EnemyState", &BotSense::EnemyState);
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::BotSense, engine::Component)
