#pragma once
// One member of the hot-potato ring.
//
// Holding the potato, a character turns clockwise at the speed fixed at its catch and throws when
// its player taps their own half of the screen (red the lower half, blue the upper; the middle row
// counts for both), or by itself once it has turned `maxRotation` degrees. The round's first
// holder stands at `aimingEulerAngle` and waits for the tap. Against the computer a blue holder
// throws when its angle reaches the aim drawn at its catch (`botThrowAngle`).
// Without the potato a character faces it (its down direction points at the potato).
//
// Only the next character of the ring has its trigger area on; a potato entering it is caught.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::HotPotato {

class Character : public engine::Component {
 public:
  engine::Ref<engine::Transform> myTransform;       // its own object when unset
  Giocatore color = Giocatore::ROSSO;
  engine::Ref<engine::Transform> ballPivot;         // where a caught potato sits
  engine::Ref<engine::CircleCollider2D> circleCollider;  // the catching trigger area
  engine::Vector3 aimingEulerAngle;                 // local rotation at a round's start, facing the next
  engine::Vector3 botThrowAngle;                    // the computer's aim (local Euler angles)
  engine::Ref<engine::GameObject> armsActive, armsInactive;  // arms up (can catch or holds) / down
  float totalRotated = 0;                           // degrees turned since the catch
  float maxRotation = 0;                            // copied from the controller's maxAngle
  float rotationSpeed = 0;                          // degrees per second, fixed at the catch
  bool hasBall = false;
  bool isFirst = false;                             // holds the round's first potato

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void CatchBall(engine::GameObject& ball, bool first);
  void ThrowBall();
  void SetColliderState(bool on);
  void LoseBall();
  Giocatore GetColor() const { return color; }
  // Adds or subtracts 360 until the angle lies in 0..360.
  static float ClampAngle(float angle);
  // The shortest signed difference a - b in degrees, in (-180, 180].
  static float DeltaAngle(float a, float b);

  static void Reflect(engine::Reflector<Character>& r);

 private:
  engine::Transform& Corpo() const;
  // True when the holder's player pressed its own half of the screen this frame.
  bool HaToccato() const;
  void GuardaLaPatata();
};

}  // namespace Quorvane::Vessaros::HotPotato
