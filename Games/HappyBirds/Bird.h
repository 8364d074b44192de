#pragma once
// One bird of the bird game.
//
// Red's bird lives in the lower half and falls down; blue's is red's mirror image through the
// centre of the screen (the opposite x, gravity pointing up, jumps pointing down; its object is
// turned 180 degrees). Each frame, while the game takes input, a human bird jumps once for every
// finger that went down this frame on its half (the lower half, below half the screen's pixel
// height, is red's; the rest is blue's): every finger plays the jump sound and effect, and the
// jump itself, a flag, is applied once at the next physics step with the same height whatever the
// bird's speed. The computer's bird instead jumps when ShouldJump says so, off an aim fixed at
// every wall bounce and at the start of every round (from the spikes as they stand). The bird's x
// follows the game's flight; its y is the physics body's.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::HappyBirds {

class HappyBirdsController;
class SpikeController;

class Bird : public engine::Component {
 public:
  engine::Ref<HappyBirdsController> happpyBirdsController;
  engine::Ref<SpikeController> spikeController;
  Giocatore color = Giocatore::ROSSO;
  engine::Ref<engine::Rigidbody2D> rigidbody2d;
  engine::Ref<engine::ParticleSystem> jumpParticle;
  engine::Ref<engine::GameObject> normalBird, jumpingBird, deadBird;  // the three pictures
  bool bot = false;       // flown by the computer rule
  float angle = 5;        // degrees: slope of the computer's aim line
  float yOffset = 0.3f;   // the computer's safety margin
  float jumpDelay = 0.025f;     // seconds between two computer jumps at least
  float lastJumpTime = 0.025f;  // game time of the computer's last jump

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> beginPosition, beginEuler, beginScale;  // as created
  engine::ResetOnCopy<bool> isDead = false;
  engine::ResetOnCopy<engine::Vector3> target;  // the computer's aim point
  engine::ResetOnCopy<bool> jumping = false;    // a jump waits for the next physics step

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  void Init();
  void Begin();
  void ResetSettings();
  void Flip();
  void Die();
  void JumpParticle();
  bool ShouldJump();
  void SetTarget(const engine::Vector3& newTarget) { target = newTarget; }
  engine::Vector3 GetPosition() const;
  engine::Routine DelayedReturnFromJump();

  static void Reflect(engine::Reflector<Bird>& r);

 private:
  float Verso() const { return color == Giocatore::ROSSO ? 1.0f : -1.0f; }  // +1 red, -1 blue
  // Fingers of this bird's half that went down this frame.
  int TocchiSullaMeta() const;
};

}  // namespace Quorvane::Vessaros::HappyBirds
