#pragma once
// The computer thrower of blue.
//
// It waits for blue's knife, then until the sensor on the side from which stuck knives come
// towards blue's landing point (`right` while the log turns counter-clockwise, `left` while it
// turns clockwise) is free, and arms a timed throw: the delay grows from `delayAtSpeed100` at a
// log speed of 100 degrees per second or less to `delayAtSpeed260` at 200 and above, recomputed
// every frame while armed and held while the game's input is off. With probability
// `difficoltaCalcolata` it arms at once; otherwise 0.5 to 1.2 s late. When the sensor stays busy
// (or the log stays at rest) for 3 s since it began waiting, it throws at once.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Vessaros::KnifeHit {

class KnifeHitCollider;
struct Rotator;

class KnifeHitBot : public engine::Component {
 public:
  engine::Ref<KnifeHitCollider> left, right;  // the sensors either side of blue's landing point
  float delayAtSpeed100 = 0.1f;               // seconds of delay at 100 degrees per second or less
  float delayAtSpeed260 = 0.02f;              // seconds of delay from 200 degrees per second on

  engine::ResetOnCopy<Rotator*> rotatorRef = nullptr;  // the program in use, for its speed
  engine::ResetOnCopy<float> currentTime = 0;
  engine::ResetOnCopy<float> totalTime = 0;
  engine::ResetOnCopy<bool> canThrow = false;

  void Setup(bool cpu, Rotator* rotator);
  void StartRound();
  void Throw();
  // The delay of an armed throw at a log speed of `speed` degrees per second.
  float Delay(float speed) const;
  engine::Routine PlayRoutine();

  void Update() override;

  static void Reflect(engine::Reflector<KnifeHitBot>& r);
};

}  // namespace Quorvane::Vessaros::KnifeHit
