#pragma once
// Ball hit. Two cannons, red's at the bottom and blue's at the top, spin on the spot without pause;
// a tap on a player's half fires a bullet along the barrel while it points inside its firing
// window (CannonSettings), and the cannon then holds still for its re-arm time and waits out its
// cool-down. Bullets bounce off the walls and push the beach ball; the ball in a player's own goal
// is a point for the other, it shrinks away and comes back on its spot while the cannons are
// rewound, and the first to punteggioPerVincere wins (the win slows time to 0.8 until the game
// closes). Against the computer blue's cannon fires by itself from what its three rays see and a
// shot kind drawn from the setting's table (BotSense); on Easy a soft pad round the ball turns
// red's bullets that reach it into a push towards blue's goal (BallSoftCollider).
//
// The template (Resources/12_BALLHIT.json) authors the camera, the pitch with its walls (tag
// "Muro") and two goals (GoalBehaviour triggers), the two halves (one sub-template, BallHit/Meta,
// placed twice, blue's turned 180 degrees: the cannon with its shadow, firing window, indicator,
// bullet template and touch area), the computer's eyes and shot tables, the ball with its pad,
// the score effects and the sounds. Bullets, touch areas and the pad sit on the layer that rays
// ignore. A template with a missing piece, a cannon of the wrong player, no target score, no shot
// table or a table without rows is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::BallHit {

class BeachBallHandler;
class BotSense;
class CannonMovementHandler;
class CannonSettings;

class BallHitController : public ControllerLivello {
 public:
  // The one live controller; every other piece of the game reaches it here.
  static BallHitController* Instance();

  engine::Ref<CannonSettings> cpuPlayer;  // the cannon the computer fires (blue's)
  float timeToRestartMatch = 0.6f;        // after a goal, until the cannons are rewound
  float timeToReArmCannon = 0.8f;         // the ball's wait before it comes back, and the rewind's length
  engine::Ref<engine::GameObject> redCannon, blueCannon, beachBall;
  engine::Ref<BeachBallHandler> beachBallHandler;
  engine::Ref<CannonMovementHandler> cannonMovementHandler;
  engine::Ref<CannonSettings> redCannonSettings;  // red's cannon's settings, checked with blue's
  engine::Ref<BotSense> botSense;
  bool canRoll = true;  // the computer may take a shot decision
  engine::Ref<engine::ParticleSystem> bluePlayerScored, redPlayerScored;
  std::vector<ClipAudio> bulletHitWall, bulletHitBeachBall, beachBallShrinkAudio;
  engine::Vector2 delayValue{0.17f, 0.45f};  // the two delays of a missed shot
  float winScreenCallbackTime = 1.2f;        // the victory delay passed with every point

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void RestartMatch();
  // The score effect of a goal: blue's for a ball in red's goal, else red's.
  void PlayGoalEffect(bool isRedGoal);
  void PlayBulletEffects(bool isWall);
  void PlayBallEffect();
  // The computer's shot decision; the third argument is not used.
  void cpuConfig(bool offAngle, bool missing, float delay = 0);

  static void Reflect(engine::Reflector<BallHitController>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine BloccaDecisione(float secondi);
  engine::Routine ColpoMancato(float t);
  engine::Routine ColpoDopo(float secondi);
};

}  // namespace Quorvane::Vessaros::BallHit
