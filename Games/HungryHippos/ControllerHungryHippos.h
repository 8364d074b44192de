#pragma once
// Hungry hippos.
//
// Red's hippo waits at the bottom of the pond, blue's at the top. A tap on a player's half makes
// their hippo lunge into the pond with its mouth open: a ball of its own colour that meets the
// mouth scores `scoreForEatingRightBall`; a ball of the other colour adds
// `punishmentForEatingWrongBall` while the hippo's score is above zero. The first score to reach
// `maxScore` wins (stored as `maxScore`; red is looked at first). Balls keep arriving from the
// spawn points, aimed at the middle of the pond, the two colours kept within `maxBallDifference`
// of each other, and slow balls are nudged now and then so that the pond keeps moving. Nothing is
// eaten before the countdown ends or after the game is decided, though balls already arrive.
// Against the computer blue lunges on its own: once its setting's pause since it last saw balls
// in its look-ahead box has passed, it walks the balls in that box adding up what each would be
// worth and lunges as soon as the sum is worth it, or, when it misjudges (more often the weaker it
// is), as soon as the sum is not.
//
// The template (Resources/40_HUNGRYHIPPOS.json) authors the pond with its walls, the two hippos
// (one sub-template, HungryHippos/Ippopotamo, placed twice, blue's turned 180 degrees: body, open
// and closed heads, the mouth trigger, the resting body that keeps balls out of the mouth, the
// splash point), the touch areas bound to MoveHippo with 0 and 1, the ball templates tagged
// "Rosso" and "Blu", the spawn points, the effects, the score popup and its canvas, the curves,
// colours, tuning and sounds. A template with a missing piece, fewer than two of a per-player
// list, a ball template without its tag or body, no spawn point, a nudge start below one ball
// (the nudge's pace divides by the ball count) or a pond of fewer than one ball is refused with an
// error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine

namespace Quorvane::Vessaros::HungryHippos {

class ControllerHungryHippos : public ControllerLivello {
 public:
  float _reachingAnimationLength = 0.6f;  // seconds of a whole lunge, out and back
  float _hipposYMoveAmount = 2;           // how far a lunge reaches along y
  engine::Curve _handAttackForwardMoveCurve;  // the lunge's share of the way over its time
  float _spawnABallEverySeconds = 1;
  float _ballsBounciness = 0.9f;           // of the balls and walls (friction 0)
  float _randomSpeedAddToBalls = 20;       // force of a nudge
  float _randomSpeedAddTempo = 2;          // seconds shared by the balls between nudges
  float _speedLimit = 3;                   // only balls slower than this are nudged
  engine::Vector2 _initializeSpeed{200, 300};  // force given to a new ball, min and max
  int minimumBallCountNeededForRandomSpeedsToStart = 3;
  int maxBallCount = 20;
  int scoreForEatingRightBall = 1;
  int punishmentForEatingWrongBall = -1;
  engine::Vector2 cpuErrorPercentageEasy, cpuErrorPercentageMedium, cpuErrorPercentageHard;  // shown only
  float cpuMinimumDelayBetweenEachAttemptEasy = 1;
  float cpuMinimumDelayBetweenEachAttemptMedium = 0.5f;
  float cpuMinimumDelayBetweenEachAttemptHard = 0.2f;
  int maxScore = 10;
  int maxBallDifference = 2;
  engine::Color textColorForGainingScoreForRed, textColorForGainingScoreForBlue, textColorForLosingScore;
  bool onlyShowSignsOnScoreEffect = false;
  engine::Curve scoreScaleCurve;
  float scoreAnimationLength = 0.5f;
  bool hasFadeScoreAnimationEffect = true;
  engine::Curve scoreAnimationFadeCurve;
  bool hasYMoveScoreAnimationEffect = true;
  engine::Curve scoreAnimationYMoveCurve;
  float YMoveScoreAnimationEffectValue = 1;
  engine::Vector2 overlapPostion, overlapSpace{3, 2};  // the computer's look-ahead box
  int ballsLayermask = 0;
  std::vector<engine::Ref<engine::Transform>> _hipppoIdealPoses;  // by player
  std::vector<engine::Ref<engine::GameObject>> _hippos;           // by player
  std::vector<engine::Ref<engine::Transform>> _ballsSpawnLocations;
  std::vector<engine::Ref<engine::GameObject>> _ballPrefab;  // red ball, blue ball
  engine::Ref<engine::Camera> _gameCamera;
  std::vector<engine::Ref<engine::Collider2D>> _defaultColliders;  // by player
  std::vector<engine::Ref<engine::GameObject>> _headCloseMouth, _headOpenMouth;  // by player
  std::vector<engine::Ref<engine::Transform>> _waterPoses;      // by player
  engine::Ref<engine::GameObject> _waterEffect, _splashEffect, _pointEffect;
  ClipAudio _splashSoundEffect, _scoringPointsSoundEffect, _losingPointsSoundEffect;
  engine::Ref<engine::GameObject> _gameCanvas;
  engine::Ref<engine::GameObject> _blueInput;
  engine::Ref<engine::GameObject> _arenaColliders;

  // ---- run-time ----
  engine::ResetOnCopy<bool> _isGameRunning = false;
  engine::ResetOnCopy<std::vector<engine::Ref<engine::GameObject>>> _balls;
  engine::ResetOnCopy<float> lastTimeForceAddedToBalls = 0, lastTimeBallDropped = 0, lastTimeHippoAteCpu = 0;
  engine::ResetOnCopy<std::vector<bool>> _canReach;
  engine::ResetOnCopy<std::vector<int>> eachBallColorCount;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  void MoveHippo(int player);
  void SpawnBall();
  void OpenMouth(int player, bool e);
  void HippoAte(engine::Collider2D& ball, Giocatore hippoColor);
  void ShowScoreEffect(engine::Collider2D& ball, int score, Giocatore hippoColor);
  void DestroyBall(engine::Collider2D& ball);
  void EndGame(Giocatore winner);

  // The pause of the current setting before the computer looks again (0 outside the three).
  float PausaCPU() const;
  // The text of a score popup for `score`.
  std::string TestoPunteggio(int score) const;

  static void Reflect(engine::Reflector<ControllerHungryHippos>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void Spingi();
  void GiocaCPU();
  engine::ResetOnCopy<std::vector<engine::Collider2D*>> trovate;  // the look-ahead box's balls, sized once
};

}  // namespace Quorvane::Vessaros::HungryHippos
