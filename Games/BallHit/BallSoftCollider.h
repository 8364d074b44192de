#pragma once
// The soft pad round the ball, on for a game against the computer on Easy only: a red bullet that
// reaches it ends there and pushes the ball towards blue's goal, sideways against the bullet's
// course; blue's bullets pass through.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace Quorvane::Vessaros::BallHit {

class BulletSettings;

class BallSoftCollider : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> ballRigidbody;
  float shootForce = 10;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<engine::GameObject>> beachBall;  // the parent
  engine::ResetOnCopy<engine::Ref<BulletSettings>> bulletSettings;  // the last bullet it stopped
  bool Attivo() const;

  void Awake() override;
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<BallSoftCollider>& r);
};

}  // namespace Quorvane::Vessaros::BallHit
