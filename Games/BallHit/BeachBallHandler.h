#pragma once
// The beach ball. Bullets push it through the physics; each one that hits it turns its picture a
// little one way or the other (cosmetic) and starts its trail. When it enters a goal it scores for
// the player whose goal it is not, shrinks away with its contact shape off, and is put back on its
// spot after the re-arm time, while the cannons are rewound after timeToRestartMatch.
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Collision2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

namespace Quorvane::Vessaros::BallHit {

class GoalBehaviour;

class BeachBallHandler : public engine::Component {
 public:
  engine::Ref<engine::Transform> spawnPos;
  engine::Ref<engine::Transform> ballIcon;  // the picture, turned to show spin
  engine::Ref<engine::Rigidbody2D> beachBallRigidbody;
  engine::Ref<engine::Collider2D> beachBallCollider;
  float timeToScaleDown = 0.3f, timeToScaleBack = 0.3f;
  float spinDuration = 1;
  float spinValue = 30;
  float rotationFriction = 1;
  float scala = 0.9f;  // the ball's scale in play
  TipoCurvaAnimazione smoothSetUp = TipoCurvaAnimazione::Logaritmica;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<engine::ParticleSystem>> trailParticle;  // the first child's
  engine::ResetOnCopy<float> timerThreshold = 0;       // the game's timeToReArmCannon
  engine::ResetOnCopy<float> targetRotationValue = 0;  // the picture's z angle to reach
  bool isRestarting() const { return run_.ripartendo; }

  void Awake() override;
  void OnCollisionEnter2D(engine::Collision2D& contatto) override;
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  // The turn a bullet's contact normal gives the picture: +1, -1, or 0 when both rules apply.
  static int Giro(engine::Vector2 normale);
  void Goal(const GoalBehaviour& porta);

  static void Reflect(engine::Reflector<BeachBallHandler>& r);

 private:
  struct Run {
    bool ripartendo = false;
  };
  engine::ResetOnCopy<Run> run_;
  engine::Routine Riparti();
};

}  // namespace Quorvane::Vessaros::BallHit
