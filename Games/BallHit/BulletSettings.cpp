/*
 * Runs a bullet from creation to its single end. Age, leaving view, hitting the ball and the soft
 * pad all lead to Termina, whose finito_ flag lets only the first of them destroy the object.
 * Contacts also place effects through Effetto, and a wall contact leaves the bullet alive to
 * bounce on.
 */
#include "Games/BallHit/BulletSettings.h"

#include "Games/BallHit/BallHitController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::BallHit {

void BulletSettings::Effetto(const engine::GameObject* modello, engine::Vector3 punto) {
  BallHitController* k = BallHitController::Instance();
  if (!modello || !k) return;
  // Takes the depth from the template, so the z of the contact point passed in does not matter.
  punto.z = modello->transform().position().z;
  if (engine::GameObject* e = engine::Instantiate(*modello, punto, engine::Quaternion::identity(), &k->transform()))
    e->SetActive(true);
}

void BulletSettings::Start() { eta_ = 0; }

void BulletSettings::Update() {
  eta_ = eta_ + engine::Time::deltaTime();
  if (eta_ >= bulletLifeTime) Termina();
}

void BulletSettings::OnBecameInvisible() { Termina(); }

void BulletSettings::OnCollisionEnter2D(engine::Collision2D& contatto) {
  if (finito_ || !contatto.gameObject) return;
  BallHitController* k = BallHitController::Instance();
  // Falls back on the bullet's own position when the contact lists no points.
  const engine::Vector2 p2 = contatto.contacts.empty() ? engine::Vector2{transform().position().x, transform().position().y}
                                                       : contatto.contacts[0].point;
  const engine::Vector3 punto{p2.x, p2.y, 0};
  if (contatto.gameObject->CompareTag("Muro")) {
    if (k) k->PlayBulletEffects(true);
    Effetto(splashFX.get(), punto);
  } else if (contatto.gameObject->CompareTag("Palla")) {
    Effetto((bulletColor == Giocatore::BLU ? blueBulletFX : redBulletFX).get(), punto);
    if (k) k->PlayBallEffect();
    Termina();
  }
}

void BulletSettings::BulletHitSoftPadding(engine::Vector3 point) {
  // An ended bullet gives no second burst or sound.
  if (finito_) return;
  Effetto(redBulletFX.get(), point);
  if (BallHitController* k = BallHitController::Instance()) k->PlayBallEffect();
  Termina();
}

void BulletSettings::Termina() {
  if (finito_) return;
  // Set before the destroy request, so later callbacks on this bullet return early.
  finito_ = true;
  engine::Destroy(&gameObject());
}

void BulletSettings::Reflect(engine::Reflector<BulletSettings>& r) {
  ENGINE_FIELDS(r, bulletLifeTime, bulletColor, splashFX, redBulletFX, blueBulletFX, contactPoint);
  r.Limit(&BulletSettings::bulletLifeTime, 0.1f, 60);
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::BulletSettings, engine::Component)
