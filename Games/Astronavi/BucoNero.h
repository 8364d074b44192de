#pragma once
// The black hole's pull in the star chase: every dynamic body inside its round trigger is drawn
// toward its centre on each physics step, the harder the nearer (forzaAttrazione at the centre,
// nothing at the rim), and swept round it (forzaVortice, across the pull, counter-clockwise). The
// game shows, hides and enables the trigger; this is all the black hole does to the ships.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace engine {
class CircleCollider2D;
}

namespace Quorvane::Vessaros::Astronavi {

class BucoNero : public engine::Component {
 public:
  float forzaAttrazione = 30;
  float forzaVortice = 12;

  // The force on a body at `posizione` (world), for a trigger of world radius `raggio` at `centro`.
  engine::Vector2 Forza(engine::Vector2 centro, float raggio, engine::Vector2 posizione) const;

  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Reflect(engine::Reflector<BucoNero>& r);
};

}  // namespace Quorvane::Vessaros::Astronavi
