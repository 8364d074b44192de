#pragma once
// A decoration of rock-paper-scissors: turns its object about the screen axis at 180 degrees per
// second, every frame (the highlight ring of the chosen button).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::RockPaperScissors {

class ActiveRotation : public engine::Component {
 public:
  static constexpr float kGradiAlSecondo = 180;

  void Update() override;

  static void Reflect(engine::Reflector<ActiveRotation>& r);
};

}  // namespace Quorvane::Vessaros::RockPaperScissors
