#pragma once
// Marks the light beam of a guard's torch; it has no behaviour.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::GuardieLadri {

class FascioTorcia : public engine::Component {
 public:
  static void Reflect(engine::Reflector<FascioTorcia>&) {}
};

}  // namespace Quorvane::Vessaros::GuardieLadri
