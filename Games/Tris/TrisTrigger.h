#pragma once
// The touch area of one tic-tac-toe cell: its Touchable's tap calls OnTap.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Tris {

class ControllerTris;

class TrisTrigger : public engine::Component {
 public:
  engine::Ref<ControllerTris> controllerLivello;
  int numeroCella = 0;  // 0 to 8

  // Red's tap places X; blue's places O between two people and is ignored against the computer.
  // Nothing once the game is won or while taps are off.
  void OnTap();

  static void Reflect(engine::Reflector<TrisTrigger>& r);
};

}  // namespace Quorvane::Vessaros::Tris
