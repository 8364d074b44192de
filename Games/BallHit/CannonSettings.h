#pragma once
// One player's cannon. It fires a bullet along its barrel (Shoot, bound to the player's press on
// their half; BotShootingCall for the computer) only while it points inside its firing window and
// its cool-down is over; after a shot it holds still for its re-arm time and waits out its
// cool-down. Its indicator shows while it may fire.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Comportamenti/Shaker.h"

namespace Quorvane::Vessaros::BallHit {

class CannonSettings : public engine::Component {
 public:
  Giocatore player = Giocatore::ROSSO;
  std::vector<ClipAudio> shootSound;
  engine::Ref<engine::GameObject> cannonObj;  // taken from the game by player when created
  engine::Vector2 shootThreshold{60, 300};    // fires at a local angle <= x or >= y (degrees)
  float shootForce = 20;                      // the impulse given to a bullet
  float cooldownBetweenShots = 0.5f;          // seconds
  float timeToReArmCannon = 0.3f;             // seconds without spinning after a shot
  bool canShoot = true;
  engine::Ref<engine::ParticleSystem> shootParticle;
  engine::Ref<Shaker> shakerEffect;
  engine::Ref<engine::GameObject> bulletPrefab;
  engine::Ref<engine::GameObject> baseIndicator;  // shown while the cannon may fire
  engine::Ref<engine::Transform> bulletSpawnPos;  // place and direction (up) of a new bullet

  // A player's shot: needs canShoot and the window.
  void Shoot();
  // The computer's shot: needs canShoot, the window and the game's input.
  void BotShootingCall();
  // The cannon's local angle (0 to 360) is <= shootThreshold.x or >= shootThreshold.y.
  bool IsCorrectAngle() const;
  // The cannon's local angle about the screen's normal, 0 to 360.
  float Angolo() const;

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<CannonSettings>& r);

 private:
  void Spara();
  engine::Routine Riarma();
  engine::Routine Raffredda();
};

}  // namespace Quorvane::Vessaros::BallHit
