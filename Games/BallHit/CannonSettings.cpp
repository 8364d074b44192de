/*
 * Gates and fires one cannon's shots. Shoot and BotShootingCall apply their own conditions and
 * then share Spara, which launches the bullet and starts two independent timers: Riarma holds the
 * cannon still through its InputValidation, and Raffredda blocks firing through canShoot. Update
 * shows the indicator from the same state and keeps canShoot off once the game is won.
 */
#include "Games/BallHit/CannonSettings.h"

#include <cmath>

#include "Games/BallHit/BallHitController.h"
#include "Games/BallHit/InputValidation.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::BallHit {

void CannonSettings::Awake() {
  if (BallHitController* k = BallHitController::Instance())
    cannonObj = player == Giocatore::ROSSO ? k->redCannon : k->blueCannon;
}

float CannonSettings::Angolo() const {
  const engine::GameObject* c = cannonObj.get();
  if (!c) return 0;
  float a = std::fmod(c->transform().localEulerAngles().z, 360.0f);
  // fmod keeps the sign, so -30 becomes 330 and can be compared with the window.
  if (a < 0) a += 360;
  return a;
}

bool CannonSettings::IsCorrectAngle() const {
  const float a = Angolo();
  // The window wraps through 0, hence the "or": with 60 and 300, angles of 350 and 20 may fire and
  // 180 may not.
  return a <= shootThreshold.x || a >= shootThreshold.y;
}

void CannonSettings::Update() {
  const BallHitController* k = BallHitController::Instance();
  if (!k || !k->TemplateAccettato()) return;
  // Repeated each frame, because a cool-down that ends after the win sets canShoot again.
  if (k->vinto) canShoot = false;
  if (engine::GameObject* b = baseIndicator.get()) {
    const bool mostra = canShoot && IsCorrectAngle() && k->canTap;
    if (b->activeSelf() != mostra) b->SetActive(mostra);
  }
}

void CannonSettings::Shoot() {
  const BallHitController* k = BallHitController::Instance();
  // Nothing fires once the game is won.
  if (!k || !k->TemplateAccettato() || k->vinto || !canShoot || !IsCorrectAngle()) return;
  if (k->CPU && player == Giocatore::BLU) return;  // the computer's cannon is fired by the computer
  Spara();
}

void CannonSettings::BotShootingCall() {
  const BallHitController* k = BallHitController::Instance();
  if (!k || !k->TemplateAccettato() || k->vinto || !canShoot || !IsCorrectAngle() || !k->canTap) return;
  Spara();
}

void CannonSettings::Spara() {
  BallHitController* k = BallHitController::Instance();
  engine::GameObject* modello = bulletPrefab.get();
  engine::Transform* spawn = bulletSpawnPos.get();
  // Leaves before the timers start, so a cannon without a template or spawn point gets no
  // cool-down.
  if (!k || !modello || !spawn) return;
  engine::GameObject* proiettile = engine::Instantiate(*modello, spawn->position(), spawn->rotation(), &k->transform());
  if (proiettile) {
    proiettile->SetActive(true);
    if (auto* rb = proiettile->GetComponent<engine::Rigidbody2D>()) {
      const engine::Vector3 su = spawn->up();
      // An impulse acts once, so the launch speed is shootForce divided by the body's mass,
      // whatever the frame time.
      rb->AddForce(engine::Vector2{su.x, su.y} * shootForce, engine::ForceMode2D::Impulse);
    }
  }
  if (engine::ParticleSystem* p = shootParticle.get()) p->Play();
  if (Shaker* s = shakerEffect.get()) s->OneShot(0.5f, 0.15f);
  if (AudioManager::IsCreato()) {
    const AudioManager* am = AudioManager::Instance();
    // A shot stays silent while either cannon's channel is still sounding.
    if (!am->IsChannelPlaying(3) && !am->IsChannelPlaying(4))
      AudioManagerExtensionMethod::Play(shootSound, 1, 0.08f, 0.75f, player == Giocatore::ROSSO ? 3 : 4, false, true);
  }
  // With the defaults the cannon turns again after 0.3 seconds but may fire only after 0.5.
  StartCoroutine(Riarma());
  StartCoroutine(Raffredda());
}

engine::Routine CannonSettings::Riarma() {
  InputValidation* v = cannonObj ? cannonObj->GetComponent<InputValidation>() : nullptr;
  if (v) v->canRotate = false;
  co_await engine::WaitForSeconds{timeToReArmCannon};
  // v belongs to cannonObj, so the object is checked again after the wait before v is used.
  if (v && cannonObj) v->canRotate = true;
}

engine::Routine CannonSettings::Raffredda() {
  canShoot = false;
  co_await engine::WaitForSeconds{cooldownBetweenShots};
  // Against the computer this also restores canTap, which BotShootingCall requires.
  if (BallHitController* k = BallHitController::Instance())
    if (k->CPU && !k->vinto) k->canTap = true;
  canShoot = true;
}

void CannonSettings::Reflect(engine::Reflector<CannonSettings>& r) {
  ENGINE_FIELDS(r, player, shootSound, cannonObj, shootThreshold, shootForce, cooldownBetweenShots, timeToReArmCannon,
                canShoot, shootParticle, shakerEffect, bulletPrefab, baseIndicator, bulletSpawnPos);
  r.Limit(&CannonSettings::cooldownBetweenShots, 0, 60).Limit(&CannonSettings::timeToReArmCannon, 0, 60);
  r.Method("Shoot", &CannonSettings::Shoot).Method("BotShootingCall", &CannonSettings::BotShootingCall);
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::CannonSettings, engine::Component)
