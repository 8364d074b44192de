#pragma once
// The juice colour of one kind of fruit.
#include "Games/Duell/FruitType.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace Quorvane::Vessaros::Duell {

struct FruitSplashColor {
  FruitType FruitKey = FruitType::Orange;
  engine::Color ColorValue = engine::Color::white();
  static void Reflect(engine::Reflector<FruitSplashColor>& r) { ENGINE_FIELDS(r, FruitKey, ColorValue); }
};

}  // namespace Quorvane::Vessaros::Duell
