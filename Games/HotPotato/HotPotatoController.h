#pragma once
// Hot potato on a ring of characters, each red or blue.
//
// The holder turns on the spot, faster as the round goes on (the speed curve of the setting,
// against seconds since the round's first throw); its player taps their own half to throw. A
// throw that points within the snap tolerance of the next character flies straight at it, any
// other flies along the holder's facing. Only the next character can catch. A potato that gets
// farther than `maxThrowDistance` from the last thrower or catcher is lost: one point to the
// player who was not holding it, a 1 s pause, and a new round unless somebody has reached
// `punteggioPerVincere`. Against the computer blue is the computer: at each catch it draws an
// aim (good with a chance that grows as the swing is slower) and throws when it turns onto it.
//
// The template (Resources/35_HOTPOTATO.json) authors the ring in passing order, the potato with
// its body, sprite and shadow, the tuning and the sounds. A template without characters, without
// a red one, with a missing potato or with equal speed bounds (the computer's chance divides by
// their difference) is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/HotPotato/Ball.h"
#include "Games/HotPotato/Character.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::HotPotato {

class HotPotatoController : public ControllerLivello {
 public:
  static inline HotPotatoController* instance = nullptr;  // the running game

  Giocatore turn = Giocatore::ROSSO;
  Giocatore holder = Giocatore::ROSSO;  // the last catcher's colour: a lost potato scores for the other
  engine::Ref<engine::GameObject> ball;
  engine::Ref<Ball> ballCode;
  std::vector<engine::Ref<Character>> characters;  // the ring, in passing order
  engine::Ref<engine::ParticleSystem> potatoFallEffect;
  engine::Ref<engine::SpriteRenderer> ballSpriteRenderer;
  engine::Color ballOriginalColor = engine::Color::white();
  float maxAngle = 360;        // degrees a holder turns before it throws by itself
  float throwSpeed = 12;       // units per second
  engine::Vector2 lastThrowPosition;
  float maxThrowDistance = 7;  // units from the last thrower at which the potato is lost
  ClipAudio throwingClip, catchClip, potatoFallClip;
  float easyAngleSnap = 30, mediumAngleSnap = 20, hardAngleSnap = 12;  // degrees
  engine::Vector2 speedEasyMinMax{90, 360}, speedMediumMinMax{90, 360}, speedHardMinMax{90, 360};
  engine::Curve easyCurve, mediumCurve, hardCurve;  // degrees per second over seconds of the round
  engine::Ref<engine::Rigidbody2D> ballRigidbody2D;  // taken from the potato at creation
  float roundStartTime = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void BeginGame(bool canTapDopo);
  void EndRound();
  void EndRoundRoutine();
  void ResetRoundTime();
  float GetRotationSpeed() const;
  float GetBotScoreChance(float& rotationSpeed) const;
  float GetAngleSnap() const;
  Character* GetNextCharacter(const Character* c) const;
  void UpdateColliders(const Character* current);
  engine::Vector2 GetBallPosition() const;
  void SetBallParent(engine::Transform* parent);
  void PlayThrowSound();
  void PlayCatchSound();
  void PlayFallSound();
  float GetMaxAngle() const { return maxAngle; }
  float GetThrowSpeed() const { return throwSpeed; }
  engine::Rigidbody2D* GetBallRigidbody2D() const { return ballRigidbody2D.get(); }
  void SetLastThrowPosition(engine::Vector2 p) { lastThrowPosition = p; }

  static void Reflect(engine::Reflector<HotPotatoController>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  int Indice(const Character* c) const;
};

}  // namespace Quorvane::Vessaros::HotPotato
