/*
 * Colours a tile's sprite by state and blends its shadow between two authored looks; a missing
 * sprite or shadow just skips the drawing.
 */
#include "Games/BlockPuzzle/PieceTile.h"

#include <algorithm>

#include "Games/BlockPuzzle/Piece.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::BlockPuzzle {

engine::SpriteRenderer* PieceTile::picture() const { return gameObject().GetComponent<engine::SpriteRenderer>(); }

void PieceTile::SetAvailable(bool state) {
  if (engine::SpriteRenderer* s = picture()) s->color = state ? originalColor : unavailableColor;
}

// The flag is set even without a sprite, since Piece::GetHighlightedTiles reads it. Switching off
// restores originalColor, not unavailableColor.
void PieceTile::SetHighlight(bool state) {
  if (engine::SpriteRenderer* s = picture()) s->color = state ? highlightColor : originalColor;
  isHighlighted = state;
}

void PieceTile::UpdateShadow(float s) {
  engine::SpriteRenderer* ombra = shadow.get();
  if (!ombra) return;
  // A piece that is growing in passes values below 0, so the blend is held at its ends.
  const float k = std::clamp(s, 0.0f, 1.0f);
  const engine::Vector2 o = engine::Vector2::Lerp(offsetSmall, offsetBig, k);
  const engine::Vector3 at = ombra->transform().localPosition();
  // Only x and y shift; z stays as it was.
  ombra->transform().SetLocalPosition({o.x, o.y, at.z});
  ombra->color = engine::Color::Lerp(colorSmall, colorBig, k);
}

void PieceTile::Reflect(engine::Reflector<PieceTile>& r) {
  ENGINE_FIELDS(r, originalColor, highlightColor, unavailableColor, shadow, offsetSmall, offsetBig, colorSmall, colorBig);
}

}  // namespace Quorvane::Vessaros::BlockPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BlockPuzzle::PieceTile, engine::Component)
