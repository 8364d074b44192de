#pragma once
// The power-up in the middle of the field: it appears (Attiva) with a burst and a sound, growing
// to full size in 0.3 s, and only then can be taken. A rocket that flies through it takes it
// (Preso): a small burst, a sound, its shape off, and it shrinks away in 0.15 s.
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::Fireworks {

class FireworkPowerUp : public engine::Component {
 public:
  engine::Ref<engine::Collider2D> myCollider;  // its round shape
  ClipAudio suonoPreso, suonoComparsa;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isAttivo = false;    // can be taken
  engine::ResetOnCopy<bool> isAnimando = false;  // being taken

  void Attiva();
  void AttivaInterattivita();
  void Preso();
  engine::Routine CoroutinePreso();
  void Disattiva();

  static void Reflect(engine::Reflector<FireworkPowerUp>& r);
};

}  // namespace Quorvane::Vessaros::Fireworks
