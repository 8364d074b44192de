#pragma once
// The hand-slap duel.
//
// One hand of each player lies across the middle of the table. One player attacks and slaps, the
// other defends and pulls the hand away; each player's one touch area (bound to Hit with the
// player's index) slaps for the attacker and pulls away for the defender. A slap lands when the
// defender's hand is still within `_xDistanceRequiredForDodging` of its rest pose as the slap
// reaches it. Slaps and pull-aways started close together form one action window, judged once
// when its last action ends: a landed slap, or a pull-away while no slap was under way (a
// flinch), scores for the attacker, who keeps the turn; a slap that missed swaps the roles. The
// first player whose own tally reaches `_finishScore` wins (the base's punteggioPerVincere plays no
// part). Against the computer blue's touch area is off: the computer slaps after a random wait,
// pulls away from red's slaps with the setting's chance, and now and then flinches. The setting's
// strength range means the computer's pull-away chance (x, in hundredths) and the length of every
// slap (y x 5 seconds) against it; the computed strength plays no part.
//
// Keys, in every mode: up arrow acts for red, W for blue, R swaps the roles, S shakes the camera.
//
// The template (Resources/38_REDHANDS.json) authors the two hands with their shadows, red spots,
// rest and pulled-away poses, the turn markers, the touch layer with its two areas, the camera,
// the hit effect, the curves, colours, timings and sounds. A template with a missing piece, a
// `_finishScore` not above `_redSpotShowAfterHowManyHits` (the red spot's step divides by their
// difference), a computer wait `_attackAttemptDelay` whose minimum is not above 0.6 x the longest
// slap (a computer slap tried inside the slap cool-down is dropped, and blue would attack for
// ever), or a `_randomDodgeTimeRange` without one entry per difficulty, is refused with an error
// naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::RedHands {

class ControllerRedHands : public ControllerLivello {
 public:
  Giocatore GiacatoreTurn = Giocatore::ROSSO;         // the attacker
  Giocatore GiacatoreCounterTurn = Giocatore::BLU;    // the defender
  int _finishScore = 5;                               // points that win
  float _hitAnimationLength = 0.6f;                   // seconds H of a whole slap, out and back
  float _dodgeAnimationLength = 0.4f;                 // seconds D of a whole pull-away, out and back
  float _disableInputAfterDodgeForSeconds = 0.5f;     // defender lock-out after a pull-away or a hit
  float _waitForSecondsAfterSuccessfulDodge = 0.6f;   // pause before a swap; added to the cool-down after a miss
  float _inputEnableDelayAfterChangeTurn = 0.2f;      // extra wait before the touch layer returns
  float changeTurnAnimationDuration = 0.1f;           // camera move at the start and at each swap
  float _xDistanceRequiredForDodging = 1.5f;          // from its rest pose, a hand beyond this is away
  engine::Vector2 _attackerPosOffset{0, 0.8f};        // camera x, and y towards the attacker
  float _scaleSize = 1.3f;                            // swell of a slapping hand (the rest scale is 0.28)
  float _hitEffectSize = 10;                          // size of the impact effect (used x 0.1)
  int _redSpotShowAfterHowManyHits = 1;               // hits received before the red spot shows
  engine::Vector2 _redSpotsStartSize{0.6f, 0.6f}, _redSpotsMaxSize{1.6f, 1.6f};
  engine::Vector2 _attackAttemptDelay{1, 2};          // seconds the computer waits before a slap
  std::vector<engine::Vector2> _randomDodgeTimeRange;  // seconds before the computer's flinch, per difficulty
  std::vector<engine::Ref<engine::GameObject>> _hands, _handShadows, _handRedSpots, _touchInputs;  // by player
  std::vector<engine::Ref<engine::SpriteRenderer>> _turnIndicators;                              // by player
  std::vector<engine::Ref<engine::Transform>> _handPoses, _handOutsideScreenPoses;               // by player
  engine::Ref<engine::GameObject> _touchCanvas;
  engine::Ref<engine::Camera> _gameCamera;
  engine::Ref<engine::GameObject> _hitPrefab;
  ClipAudio _hitAudio, _dodgeAudio;
  engine::Color _arrowColorWhenDisabled, _arrowColorWhenTurn, _arrowColorWhenTurnAndEnabled;
  engine::Curve _handAttackForwardMoveCurve, _handAttackReturnMoveCurve, _handAttackScaleForwardScaleUpCurve,
      _handAttackScaleForwardScaleDownCurve, _handAttackScaleReturnScaleUpCurve, _handAttackScaleReturnScaleDownCurve,
      _shadowRotationForwardCurve, _shadowRotationReturnCurve, _handDodgeCurve;

  // ---- run-time ----
  engine::ResetOnCopy<int> _turn = 0, _counterTurn = 1;  // array index of the attacker and the defender
  engine::ResetOnCopy<std::vector<int>> _scores, _timesGotHit;  // the tallies; slaps received
  engine::ResetOnCopy<float> _dodgeSuccessPercentage = 50;  // the computer's pull-away chance, percent
  engine::ResetOnCopy<float> _randomDodgeTime = 0;          // when the armed flinch is due
  engine::ResetOnCopy<bool> _cpuHasDodgeCharged = false;
  engine::ResetOnCopy<bool> _isHitStarted = false, _isHitDone = false, _isDodging = false, _turnChanging = false;
  engine::ResetOnCopy<bool> _initalized = false, _actionStarted = false;
  engine::ResetOnCopy<bool> _wrongDodge = false, _hit = false, _miss = false;
  engine::ResetOnCopy<float> reviewActionTime = 0, _lastTimeHit = 0, _lastTimeDodge = 0;
  engine::ResetOnCopy<std::vector<bool>> isTheArrowUpdated;
  engine::ResetOnCopy<Tween::Ptr> _dodgeTween;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  void Hit(int player);
  void GameAction(Giocatore player);
  void StartHit(int p);
  void StartDodge(int p);
  void CheckHit();
  void ActionsReview();
  void CheckGameEnd();
  void ChangeTurn();
  void CameraShake();
  void UpdateRedSpotSize();
  void UpdateHandSortingLayer();
  void Init();
  void HitCpu();
  void SetRandomDodgeTimer();

  static void Reflect(engine::Reflector<ControllerRedHands>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  static float Adesso();
  void Segna(int p) { isTheArrowUpdated[static_cast<size_t>(p)] = false; }
  void AggiornaFrecce();
  void MuoviTelecamera();
  void Scossa(int passo);
  void ApriFinestra();
  engine::Vector3 Riposo(int p) const;
};

}  // namespace Quorvane::Vessaros::RedHands
