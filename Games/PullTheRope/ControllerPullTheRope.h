#pragma once
// Tug of war: red's team pulls the rope down, blue's team pulls it up, and every tap on a player's
// button moves the rope a step towards that player.
//
// Each round starts with the shell's 3-2-1 countdown. A tap moves the rope's target by
// `yMovePerTap`, at a strength that climbs along `yMovementIncreaseRatio` over the player's first
// `increaseYForHowManyTaps` taps of the round and is full afterwards; each frame the rope covers
// `lerpDelay` of the way left to its target. When the flag on the rope passes a team's line that
// team takes the round: a point, its confetti and the winning sound; `delayAfterRoundWin` later
// the next round starts (a flash, everything back in place, the countdown again) or, at
// `maxScore` round wins, the match ends. The bodies move with the rope; each team's feet stay on
// the ground and step after them, one foot and then the other, once a body has drifted
// `maxDistanceBetweenHeadAndLegs` from its first foot. Against the computer blue's button is
// hidden and blue taps by itself every 1 - U(setting's range) seconds, the first tap of a round at
// once; the score-driven strength plays no part.
//
// The template (Resources/22_PULLTHEROPE.json) authors the field, the two lines, the rope with its
// flag and the two teams (the moving parts), each team's two feet, the two buttons (one half
// sub-template placed twice, blue's turned 180 degrees; each button's press calls PullRope with 1
// for red and 2 for blue), the sweat and win effects, the flash, the sounds and every number. A
// template with a missing piece, a pair that is not two entries, a ramp of no taps, no rounds to
// win, a button bound to another player than 1 or 2, or a flag that does not start between the
// lines, is refused with an error naming the field, and the game closes.
#include <array>
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class ParticleSystem;
}

namespace Quorvane::Vessaros::PullTheRope {

class ControllerPullTheRope : public ControllerLivello {
 public:
  float yMovePerTap = 0.1f;                   // rope movement per tap at full strength
  float lerpDelay = 0.2f;                     // share of the way left that the rope covers per frame
  float maxDistanceBetweenHeadAndLegs = 0.4f; // drift of a body from its first foot before the feet step
  float legMovementValue = 0.4f;              // length of one step
  float legMovementAnimationLength = 0.12f;   // seconds of one step
  float delayAfterRoundWin = 1.5f;            // seconds from a round win to the next round (or the end)
  int maxScore = 3;                           // rounds that win the match
  ClipAudio winningSoundEffect;
  std::vector<ClipAudio> playerTapSoundEffect;  // red's, blue's
  engine::Curve yMovementIncreaseRatio;         // pulling strength over a round's first taps (0..1)
  int increaseYForHowManyTaps = 8;
  engine::Ref<engine::Transform> BlueWinThreshhold, RedWinThreshhold;  // their y: the winning lines
  engine::Ref<engine::GameObject> BlueInput;                           // blue's button
  std::vector<engine::Ref<engine::Transform>> BlueLegs, RedLegs;       // each team's two feet
  std::vector<engine::Ref<engine::ParticleSystem>> SweatEffect, WinEffect;  // red's, blue's
  engine::Ref<engine::GameObject> Flash;                                    // shown when a round restarts
  std::vector<engine::Ref<engine::Transform>> Players;                      // red's body, blue's body
  engine::Ref<engine::Transform> MovingParts;  // the rope and everything that moves with it
  engine::Ref<engine::Transform> RopeFlag;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector2> movingPartStartingPos;
  engine::ResetOnCopy<std::array<engine::Vector2, 2>> blueLegsStartingPos, redLegsStartingPos;
  engine::ResetOnCopy<float> lastTimeBotTapped = 0, delayUntilNextTap = 0;
  engine::ResetOnCopy<std::array<int, 2>> tapCounter;  // red's and blue's taps this round
  engine::ResetOnCopy<engine::Vector3> ropeTargetPos;
  engine::ResetOnCopy<bool> isGameRunning = false;
  engine::ResetOnCopy<std::array<bool, 2>> isPlayerMovingLeg;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // A tap of player 1 (red) or 2 (blue); only while a round runs.
  void PullRope(int player);
  // Team `index`'s step: the first foot, then the second, towards the body.
  void MoveLegs(std::vector<engine::Ref<engine::Transform>>& legs, engine::Transform& head, int index);
  void EndGame(Giocatore winner);
  void ResetGame();

  // The pulling strength of a player's `n`-th tap of a round (counting from 0).
  float ForzaTocco(int n) const;

  static void Reflect(engine::Reflector<ControllerPullTheRope>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  // The round goes to `vincitore`: point, effects, sound and what follows.
  void VinciRound(Giocatore vincitore);
};

}  // namespace Quorvane::Vessaros::PullTheRope
