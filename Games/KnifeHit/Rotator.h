#pragma once
// The log's rotation program: a cycle of steps, each a speed (degrees per second, signed: positive
// turns counter-clockwise) held for a duration, with a linear ramp of `transitionDuration` seconds
// from the speed before. `speed` is the log's current speed, written by the routines below and
// read by the computer thrower.
//
//   trunk.StartCoroutine(rotator.RotateRoutine(&log));   // turns until stopped
//   co_await rotator.EndRotationRoutine(&log);           // slows to rest over transitionDuration
//
// The routines keep a pointer to the record: it must outlive them (the controller holds it, and
// the routines run on the log, a child of the controller's object).
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

namespace Quorvane::Vessaros::KnifeHit {

struct RotatorInfo {
  float speed = 100;   // degrees per second
  float duration = 0;  // seconds held at that speed
  static void Reflect(engine::Reflector<RotatorInfo>& r);
};

struct Rotator {
  std::vector<RotatorInfo> rotator;  // the steps, played in a cycle; at least one
  float transitionDuration = 0;      // seconds of the ramp between two steps' speeds
  float speed = 0;                   // the log's current speed (run-time)

  // Empty when the program can run; else what is wrong with it (field names relative to the record).
  std::string Errore() const;

  engine::Routine RotateRoutine(engine::Transform* oggetto);
  engine::Routine EndRotationRoutine(engine::Transform* oggetto);

  static void Reflect(engine::Reflector<Rotator>& r);
};

}  // namespace Quorvane::Vessaros::KnifeHit
