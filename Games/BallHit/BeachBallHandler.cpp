/*
 * Turns physics contacts into the ball's spin, score and restart. Bullet contacts only change the
 * picture's target angle and the trail, while a goal trigger leads from OnTriggerEnter2D through
 * Goal to the Riparti routine. Goal hides the ball and awards the point; Riparti waits, moves the
 * ball back and shows it again. run_.ripartendo is held during that routine, so Goal ignores
 * further entries until it finishes.
 */
#include "Games/BallHit/BeachBallHandler.h"

#include "Games/BallHit/BallHitController.h"
#include "Games/BallHit/CannonMovementHandler.h"
#include "Games/BallHit/GoalBehaviour.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"

namespace Quorvane::Vessaros::BallHit {

void BeachBallHandler::Awake() {
  if (transform().childCount() > 0)
    if (auto* p = transform().GetChild(0)->gameObject().GetComponent<engine::ParticleSystem>())
      trailParticle = engine::Ref<engine::ParticleSystem>(p);
  // Riparti waits for this copy of the re-arm time; without a controller it stays 0.
  if (BallHitController* k = BallHitController::Instance()) timerThreshold = k->timeToReArmCannon;
}

int BeachBallHandler::Giro(engine::Vector2 n) {
  int giro = 0;
  // A normal of (0.6, -0.8) meets only this test and gives +1; (-1, 0.02) meets only the next and
  // gives -1. An x strictly between 0 and 0.01 meets neither, so the picture keeps its angle.
  if ((n.x >= 0.01f && n.y <= 0.01f) || (n.x <= 0 && n.y >= 0.04f)) ++giro;
  if ((n.x >= 0.01f && n.y >= 0.01f) || (n.x <= 0 && n.y <= 0.04f)) --giro;
  return giro;
}

void BeachBallHandler::OnCollisionEnter2D(engine::Collision2D& contatto) {
  if (!contatto.gameObject || !contatto.gameObject->CompareTag("Proiettile") || contatto.contacts.empty()) return;
  const int giro = Giro(contatto.contacts[0].normal);
  // Adds to the target, not to the angle reached so far, so quick hits add up: with spinValue 30
  // and rotationFriction 1, two +1 hits aim at 60 even while the first tween runs.
  targetRotationValue = targetRotationValue + static_cast<float>(giro) * spinValue * rotationFriction;
  if (giro != 0)
    if (engine::Transform* icona = ballIcon.get())
      PeltoTween::RuotaZ(&icona->gameObject(), targetRotationValue, spinDuration)->SetCurvaAnimazione(smoothSetUp);
  if (engine::ParticleSystem* scia = trailParticle.get(); scia && !scia->isPlaying()) scia->Play();
}

void BeachBallHandler::OnTriggerEnter2D(engine::Collider2D& altro) {
  if (const GoalBehaviour* porta = altro.GetComponent<GoalBehaviour>()) Goal(*porta);
}

void BeachBallHandler::Goal(const GoalBehaviour& porta) {
  BallHitController* k = BallHitController::Instance();
  if (!k || !k->TemplateAccettato() || run_.ripartendo) return;
  const Giocatore marcatore = porta.isRed ? Giocatore::BLU : Giocatore::ROSSO;
  k->AumentaPunteggioGiocatore(marcatore, 1, true, nullptr, k->winScreenCallbackTime, TipoCalcoloDifficolta::Elastico);
  if (engine::Collider2D* c = beachBallCollider.get()) c->SetEnabled(false);
  PeltoTween::Scala(&gameObject(), 0.0f, timeToScaleDown);
  k->PlayGoalEffect(porta.isRed);
  AudioManagerExtensionMethod::Play(k->beachBallShrinkAudio, 1, 0.08f, 0.75f, 0, false, true);
  StartCoroutine(Riparti());
}

engine::Routine BeachBallHandler::Riparti() {
  run_.ripartendo = true;
  if (engine::Rigidbody2D* rb = beachBallRigidbody.get()) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
  }
  BallHitController* k = BallHitController::Instance();
  // Length of the cannons' rewind, captured by value because the delayed call can outlive this
  // routine's locals.
  const float riarmo = k ? k->timeToReArmCannon : timerThreshold.get();
  const float riparti = k ? k->timeToRestartMatch : 0;
  // The rewind of the cannons after timeToRestartMatch, the ball's return after timerThreshold.
  if (k)
    PeltoTween::DelayedCall(&gameObject(), [riarmo] {
      // Looked up again, since the controller may be gone when the delay ends.
      if (BallHitController* c = BallHitController::Instance())
        if (CannonMovementHandler* m = c->cannonMovementHandler.get()) m->RestartMatch(riarmo);
    }, riparti);
  co_await engine::WaitForSeconds{timerThreshold};
  if (engine::Rigidbody2D* rb = beachBallRigidbody.get()) {
    const engine::Vector3 p = spawnPos ? spawnPos->position() : engine::Vector3::zero();
    rb->SetPosition({p.x, p.y});
    rb->SetVelocity({0, 0});
  }
  // Ends a shrink still running when the wait is shorter than timeToScaleDown; it would compete
  // with the growth for the same scale.
  PeltoTween::Cancella(&gameObject(), Tween::TipoTween::Scala);
  PeltoTween::Scala(&gameObject(), scala, timeToScaleBack);
  // Contacts return only after the move, or the ball could touch the goal it has just left.
  if (engine::Collider2D* c = beachBallCollider.get()) c->SetEnabled(true);
  run_.ripartendo = false;
}

void BeachBallHandler::Reflect(engine::Reflector<BeachBallHandler>& r) {
  ENGINE_FIELDS(r, spawnPos, ballIcon, beachBallRigidbody, beachBallCollider, timeToScaleDown, timeToScaleBack,
                spinDuration, spinValue, rotationFriction, scala, smoothSetUp);
}

}  // namespace Quorvane::Vessaros::BallHit

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BallHit::BeachBallHandler, engine::Component)
