#pragma once
// The computer's hand (blue, against the computer; the scene keeps it under the computer's
// controls, active only in that mode).
//
// Every check interval, from Lerp(`tempoLoopCpuFacile`, `tempoLoopCpuDifficile`, strength) s, it
// looks at the puck: free in blue's half below y 9, coming towards blue or still, and no catch
// under way, it catches it. Each catch draws a strength within the difficulty's range (0.1 instead
// with a chance of 6 %), and the weaker the hand the slower: a pause of U(0.1, 0.2) x (1.2 - s),
// then the puck is carried to (U(-2, 2), 6 - 3.8 s) in U(0.35, 0.85) x (1.2 - s) s after a delay of
// U(0.1, 0.5) x (1.2 - s), and thrown at 30 units a second at the outermost red cane still standing
// (the left one of a pair first), off by up to 9 x (1 - s) in x; straight down once the listed red
// canes are all cut.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Shuriken {

class ControllerShuriken;
class Shuriken;

class ShurikenCPU : public engine::Component {
 public:
  engine::Ref<ControllerShuriken> controller;
  float tempoLoopCpuFacile = 0.5f;    // seconds between checks at strength 0
  float tempoLoopCpuDifficile = 0.1f;  // at strength 1
  float velocitaTocco = 10;           // kept for authored data

  // ---- run-time ----
  engine::Ref<Shuriken> shuriken;
  engine::Ref<engine::Transform> shurikenTransform;
  engine::ResetOnCopy<float> difficolta = 0;  // the strength of the current throw
  engine::ResetOnCopy<float> timerLoop = 0;
  engine::ResetOnCopy<bool> isLaunching = false;

  void BloccaShuriken();
  void PortaShurikenAlCentro();
  void LanciaShuriken();
  void Lancia() {}
  // Where the next throw goes: the outermost red cane still standing, or straight down.
  engine::Vector3 Bersaglio(bool& trovato) const;

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<ShurikenCPU>& r);
};

}  // namespace Quorvane::Vessaros::Shuriken
