#pragma once
// One flipper: a dynamic bar on a motor hinge, held up while its player's finger is down. Raising
// sets the motor to `potenzaSalita` (plays its sound and shakes the camera a little), lowering to
// `potenzaDiscesa`; the hinge's limits stop it at both ends and the motor keeps it pressed there.
// Raising a raised flipper or lowering a lowered one does nothing.
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {
class HingeJoint2D;
}

namespace Quorvane::Vessaros::Pinball {

class BraccioPinball : public engine::Component {
 public:
  engine::Ref<engine::HingeJoint2D> vincolo;
  engine::Ref<engine::GameObject> trigger;  // its touch area (for the template; not read)
  float potenzaSalita = 1500;               // motor speed raised, degrees a second
  float potenzaDiscesa = -1500;             // motor speed lowered
  engine::Ref<engine::GameObject> flip;     // its picture (for the template; not read)
  ClipAudio suono;
  bool alzato = false;

  void AlzaBraccio();
  void AbbassaBraccio();

  static void Reflect(engine::Reflector<BraccioPinball>& r);
};

}  // namespace Quorvane::Vessaros::Pinball
