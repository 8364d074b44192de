/*
 * Acts only while Attivo holds: Start switches the pad's colliders to match it, and
 * OnTriggerEnter2D tests it again before turning a red bullet into an impulse on the ball and
 * reporting the hit to the bullet.
 */
#include "Games/BallHit/BallSoftCollider.h"

#include "Games/BallHit/BallHitController.h"
#include "Games/BallHit/BulletSettings.h"
#include "engine/core/Transform.h"

namespace Quorvane::Vessaros::BallHit {

void BallSoftCollider::Awake() {
  if (engine::Transform* p = transform().parent()) beachBall = engine::Ref<engine::GameObject>(&p->gameObject());
}

bool BallSoftCollider::Attivo() const {
  const BallHitController* k = BallHitController::Instance();
  return k && k->TemplateAccettato() && k->CPU && k->impostazioneDifficolta == Difficolta::Easy;
}

// Done in Start because Attivo needs the controller's instance and template check, both settled in
// its Awake.
void BallSoftCollider::Start() {
  // Off the pad makes no contact at all.
  const bool attivo = Attivo();
  for (engine::Collider2D* c : gameObject().GetComponents<engine::Collider2D>()) c->SetEnabled(attivo);
}

void BallSoftCollider::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (!Attivo() || !altro.CompareTag("Proiettile")) return;
  // The collider may sit on a child of the bullet, so the body's object is preferred when there is
  // one.
  engine::GameObject* g = altro.attachedRigidbody() ? &altro.attachedRigidbody()->gameObject() : &altro.gameObject();
  BulletSettings* b = g->GetComponent<BulletSettings>();
  if (!b || b->bulletColor != Giocatore::ROSSO) return;
  bulletSettings = engine::Ref<BulletSettings>(b);
  if (engine::Rigidbody2D* rb = ballRigidbody.get()) {
    const engine::Vector3 su = g->transform().up();
    // Only the sideways part follows the bullet; the upward part is fixed. With shootForce 10 and
    // su (0.6, 0.8) the impulse is (-6, 5).
    rb->AddForce({-su.x * shootForce, 0.5f * shootForce}, engine::ForceMode2D::Impulse);
  }
  b->BulletHitSoftPadding(g->transform().position());
}

void BallSoftCollider::Reflect(engine::Reflector<BallSoftCollider>& r) { ENGINE_FIELDS(r, ballRigidbody, shootForce); }

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::BallSoftCollider, engine::Component)
