#pragma once
// Mirrored jumping birds.
//
// Each player has a bird that flies from wall to wall across its own half and falls under
// gravity; a tap on the player's half makes it jump. Blue's bird is red's mirror image through the
// centre of the screen, so both players see the same picture from their side. At every bounce off
// a wall the spikes along both walls are re-rolled. A bird that touches something deadly (the
// template binds each bird's contacts to FinishRound) dies; the other player scores a point and,
// unless that point wins, the round starts again behind the shell's countdown, during which both
// birds hang still. Against the computer blue's bird aims at the largest free gap on the wall
// ahead (near its height first) and jumps off a sloped aim line with a per-frame chance taken
// from the difficulty's strength range (max - min); the difficulty also sets how many spikes come
// out. The computed strength plays no part.
//
// The template (Resources/28_HAPPYBIRDS.json) authors the birds with their bodies, pictures and
// effects, the walls, the spike slots (one object per slot and wall, each carrying the spike of
// both halves), the flight limits, the tuning and the sounds. A template with a missing piece,
// spike lists of different lengths or none, a spike interval that is upside down or whose maximum
// is not below the slot count (the computer needs a gap), a slide speed that is not positive, or
// no winning score, is refused with an error naming the field, and the game closes.
#include <string>

#include "Games/HappyBirds/Bird.h"
#include "Games/HappyBirds/SpikeController.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/math/VectorInt.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace Quorvane::Vessaros::HappyBirds {

class HappyBirdsController : public ControllerLivello {
 public:
  engine::Ref<Bird> redBird, blueBird;
  engine::Ref<engine::Camera> cam;
  engine::Ref<SpikeController> spikeController;
  engine::Ref<engine::Transform> leftWall, rightWall, floor, ceiling;  // placed at the screen's edges
  engine::Ref<engine::Transform> leftCollideWall, rightCollideWall;    // x limits of the flight
  engine::Ref<engine::Transform> collideFloor, collideCeiling;        // where a dead bird bounces
  float gravity = 2;            // gravity scale of a live bird (red +, blue -)
  float gravityAfterDead = 1.5f;  // gravity scale of a dead bird
  float xSpeed = 4;             // units per second across
  float jumpForce = 7;          // impulse of a jump
  float bounceRatio = 0.75f;    // share of its vertical speed a dead bird keeps at a bounce
  engine::Vector2 rotationOnDeath{20, 60};  // range of the spin of a dying bird
  float delayBeforeNextSpike = 0.1f;   // seconds from a bounce to the spikes' move
  float delayBeforeNextRound = 1.5f;   // seconds from a death to the point
  ClipAudio jumpSound, hitWallSound, dieSound;
  engine::Vector2Int PVPSpikeInterval{2, 4}, easySpikeInterval{1, 3}, mediumSpikeInterval{2, 4},
      hardSpikeInterval{3, 5};  // how many slots come out at a re-roll
  engine::Ref<engine::ParticleSystem> leftHit, rightHit;  // where a bird dies, left or right half

  // ---- run-time ----
  engine::ResetOnCopy<float> currSpeed = 0;  // signed speed across now (0 between rounds)
  engine::ResetOnCopy<float> currX = 0;      // red's x; blue's is -currX
  engine::ResetOnCopy<bool> roundOver = false;  // a death has been registered this round

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // Bound to the deadly contacts: true kills blue's bird, false red's.
  void FinishRound(bool redWins);
  engine::Vector2Int GetSpikes() const;
  Bird* GetBlueBird() const { return blueBird.get(); }
  Bird* GetRedBird() const { return redBird.get(); }
  float GetSpeed() const { return xSpeed; }
  void SetPositions();
  void ResetPositions();

  static void Reflect(engine::Reflector<HappyBirdsController>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  engine::Routine FineRound(bool redWins);
};

}  // namespace Quorvane::Vessaros::HappyBirds
