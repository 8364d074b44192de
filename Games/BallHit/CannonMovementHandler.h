#pragma once
// Spins both cannons (and their shadows) on the spot, without pause, from the moment the game
// exists: spinSpeed x multiplier degrees a second about the screen's normal, each cannon only while
// its InputValidation lets it (not while it re-arms). RestartMatch rewinds both after a goal.
#include "PeltoFramework/Tween/CurvaAnimazione.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::BallHit {

class CannonMovementHandler : public engine::Component {
 public:
  float spinSpeed = 0.6f;
  float multiplier = 360;  // spinSpeed x multiplier = degrees a second (216 by default)
  TipoCurvaAnimazione smoothSetUp = TipoCurvaAnimazione::Logaritmica;  // the rewind's curve
  bool canRotate = true;
  bool canBlueSpin = true, canRedSpin = true;  // copied each frame from the cannons
  engine::Ref<engine::GameObject> cannonRed, cannonBlue;
  engine::Ref<engine::GameObject> redShadowDuck, blueShadowDuck;

  // Tweens both cannons and both shadows to the z angle -360 over `seconds`.
  void RestartMatch(float seconds);

  void Update() override;

  static void Reflect(engine::Reflector<CannonMovementHandler>& r);
};

}  // namespace Quorvane::Vessaros::BallHit
