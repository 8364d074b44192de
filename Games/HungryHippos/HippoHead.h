#pragma once
// The mouth of one hippo: a trigger that hands every collider entering it to the game, which eats
// it when it is a ball.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::HungryHippos {

class ControllerHungryHippos;

class HippoHead : public engine::Component {
 public:
  Giocatore hippoColor = Giocatore::ROSSO;
  engine::Ref<ControllerHungryHippos> _controller;  // set by the game when it starts

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<HippoHead>& r);
};

}  // namespace Quorvane::Vessaros::HungryHippos
