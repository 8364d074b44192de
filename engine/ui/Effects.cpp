/*
 * Gives an outline its four diagonal offsets by flipping the signs of effectDistance: {1, -1}
 * yields (1, -1), (1, 1), (-1, -1) and (-1, 1).
 */
#include "engine/ui/Effects.h"

namespace engine {

void Shadow::Reflect(Reflector<Shadow>& r) {
  ENGINE_FIELDS(r, effectColor, effectDistance, useGraphicAlpha);
}

Vector2 Outline::copyOffset(int i) const {
  const Vector2 d = effectDistance;
  switch (i) {
    case 0: return {d.x, d.y};
    case 1: return {d.x, -d.y};
    case 2: return {-d.x, d.y};
    default: return {-d.x, -d.y};
  }
}

}  // namespace engine

ENGINE_REGISTER_COMPONENT(engine::Shadow, engine::Component)
ENGINE_REGISTER_COMPONENT(engine::Outline, engine::Shadow)
