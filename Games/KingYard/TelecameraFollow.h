#pragma once
// The camera of one half of the split screen: once the game has shrunk the camera area, it
// follows its character each frame (after everything else has moved), its centre kept inside
// the area so that the view never leaves the yard.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::KingYard {

class ControllerKingYard;

class TelecameraFollow : public engine::Component {
 public:
  float velocitaLerp = 100;  // per second: the share of the way covered each frame is dt x this
  float coordinataZ = -5;
  engine::Ref<engine::Transform> target;
  engine::Ref<ControllerKingYard> controller;

  void LateUpdate() override;
  static void Reflect(engine::Reflector<TelecameraFollow>& r);
};

}  // namespace Quorvane::Vessaros::KingYard
