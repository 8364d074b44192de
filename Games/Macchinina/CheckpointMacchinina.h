#pragma once
// A numbered line across the race track with a trigger area; a lap counts only when a car passes
// every checkpoint in order, 0 (the start and finish line) to n - 1 and back to 0.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Macchinina {

class CheckpointMacchinina : public engine::Component {
 public:
  int numeroCheckPoint = 0;
  static void Reflect(engine::Reflector<CheckpointMacchinina>& r) { ENGINE_FIELDS(r, numeroCheckPoint); }
};

}  // namespace Quorvane::Vessaros::Macchinina
