#pragma once
// Marks a trigger area of the yard by what it does to a character entering it: mud, an energy
// drink, the crown lying in the yard, or the lawnmower.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::KingYard {

class PowerUpYard : public engine::Component {
 public:
  enum class TipoPowerUp { Fango = 0, EnergyDrink = 1, Corona = 2, Tagliaerba = 3 };
  TipoPowerUp tipoPowerUp = TipoPowerUp::Fango;

  static void Reflect(engine::Reflector<PowerUpYard>& r) { ENGINE_FIELDS(r, tipoPowerUp); }
};

}  // namespace Quorvane::Vessaros::KingYard
