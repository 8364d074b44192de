/*
 * Declares a follower whose flags choose which attributes are copied and whether each one snaps or
 * is smoothed.
 */
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

// Takes the target's position, scale and rotation (optionally smoothed).
class CopiaAttributi : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Vector3 offsetPosizione;
  bool posizione = true, scala = true, rotazione = true;
  bool lerpaPosizione = false, lerpaScala = false, lerpaRotazione = false;
  bool timeIndipendent = false;
  // Fractions of the remaining gap per second, used only when the matching lerpa flag is set.
  float velocitaLerpPosizione = 5, velocitaLerpScala = 5, velocitaLerpRotazione = 5;

  void LateUpdate() override;
  static void Reflect(engine::Reflector<CopiaAttributi>& r);
};
