#pragma once
// Receives the press of a finger on a bubble (its Touchable's press, bound in the template) and
// pops the bubble when the game takes presses: after the first second of a turn, never in the
// computer's turn, never behind a barrier.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class Tocco;

namespace Quorvane::Vessaros::PopIt {

class PopItButton;

class PopItPointerDownHandler : public engine::Component {
 public:
  engine::Ref<PopItButton> button;  // the bubble of its parent, found when created

  void Awake() override;
  void OnPointerDown(Tocco* tocco);

  static void Reflect(engine::Reflector<PopItPointerDownHandler>& r);
};

}  // namespace Quorvane::Vessaros::PopIt
