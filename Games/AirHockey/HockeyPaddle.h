#pragma once
// One air-hockey paddle. A human paddle follows the finger that pressed it first (later fingers
// are ignored until that one lifts), covering `velocitaLerp` of the way per frame, and never
// leaves its owner's half: red below the centre line, blue above, each kept 1.5 radii from it.
// Against the computer blue's paddle ignores touches and, each physics step, heads for the puck:
// just behind it on the goal side while the puck is in blue's half, else back to its own goal.
//
// The paddle is moved through its kinematic body's move-to-position, so it pushes the puck with
// its real speed. Its Touchable's press, keep and release events call OnPress, OnKeep and
// OnRelease with the finger.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "toolkit/Tocco/Tocco.h"

namespace engine {
class Rigidbody2D;
}

namespace Quorvane::Vessaros::AirHockey {

class ControllerHockey;
class Puck;

class HockeyPaddle : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;  // the owner
  float raggioPaddle = 0.8f;               // radius, for the limits
  float velocitaLerp = 1;                  // share of the way to the target per move
  float modificatoreLerpCPU = 0.2f;        // the computer's share is its strength times this
  engine::Ref<ControllerHockey> controllerLivello;

  void OnPress(Tocco* tocco);
  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);

  bool preso() const { return run_.preso; }
  // Where a move towards `target` ends: the share `velocitaLerp` of the way from the body,
  // clamped to the owner's half.
  engine::Vector2 PassoVerso(engine::Vector2 target) const;

  void Start() override;
  void FixedUpdate() override;

  static void Reflect(engine::Reflector<HockeyPaddle>& r);

 private:
  struct Run {
    engine::Rigidbody2D* rb = nullptr;
    bool preso = false;
    engine::Ref<Puck> puck;  // the computer's paddle only
    engine::Ref<Tocco> toccoCheHaPremuto;  // the holder; reads as none once its record ended
  };
  engine::ResetOnCopy<Run> run_;
  bool PuoMuovere() const;
};

}  // namespace Quorvane::Vessaros::AirHockey
