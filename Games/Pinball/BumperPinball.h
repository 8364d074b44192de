#pragma once
// The bumper: a round trigger that, when the ball (tagged "Porta") enters it, sets the ball's
// velocity to `potenzaBumper` times the way from the ball to its centre (negative: thrown away),
// pulses its picture, plays its sound and shows an impact. Once shown (AttivaBumper, bound to the
// end of its appearing) it disappears `sogliaTimerVita` seconds later.
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Pinball {

class BumperPinball : public engine::Component {
 public:
  engine::Ref<engine::Transform> meshBumper;
  float potenzaBumper = -8;
  engine::Ref<engine::Rigidbody2D> pallina;
  float sogliaTimerVita = 10;  // seconds it stays once shown
  ClipAudio suonoBumper;
  float timerVita = 0;  // kept for the template; the game does not read it

  void AttivaBumper();
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<BumperPinball>& r);
};

}  // namespace Quorvane::Vessaros::Pinball
