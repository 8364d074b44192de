#pragma once
// A numbered marker of the race track with a trigger area: the computer car drives from one to
// the next around the track, 0 to n - 1 in driving order. Plain data, also read by other steering
// games that borrow the track's waypoints.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Macchinina {

class WaypointMacchinina : public engine::Component {
 public:
  int numeroWaypoint = 0;
  static void Reflect(engine::Reflector<WaypointMacchinina>& r) { ENGINE_FIELDS(r, numeroWaypoint); }
};

}  // namespace Quorvane::Vessaros::Macchinina
