/*
 * Draws one random number at each activation and, when it falls below percentualeOnigiri, marks
 * the piece and swaps its picture.
 */
#include "Games/Sushi/Sashimi.h"

#include "engine/math/Random.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Sushi {

void Sashimi::OnEnable() {
  // With a chance of 0 every draw leaves here, since no draw is below 0.
  if (engine::Random::value() >= percentualeOnigiri) return;
  isOnigiri = true;
  if (engine::SpriteRenderer* s = spriteRenderer.get()) s->sprite = spriteOnigiri;
}

void Sashimi::Reflect(engine::Reflector<Sashimi>& r) {
  ENGINE_FIELDS(r, percentualeOnigiri, spriteRenderer, spriteOnigiri);
  r.Limit(&Sashimi::percentualeOnigiri, 0, 1);
}

}  // namespace Quorvane::Vessaros::Sushi

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sushi::Sashimi, engine::Component)
