#pragma once
// One square of an offered block-puzzle piece, with a shadow picture under it that shifts and
// darkens as the piece grows from its waiting size to full size.
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/VectorInt.h"


namespace Quorvane::Vessaros::BlockPuzzle {

class Piece;

class PieceTile : public engine::Component {
 public:
  engine::Color originalColor = engine::Color::white();
  engine::Color highlightColor = engine::Color::white();    // in a group the drop would complete
  engine::Color unavailableColor = engine::Color::white();  // the piece fits nowhere
  engine::Ref<engine::SpriteRenderer> shadow;               // the picture under the tile
  engine::Vector2 offsetSmall, offsetBig;                   // the shadow's offset at waiting and full size
  engine::Color colorSmall = engine::Color::clear(), colorBig = engine::Color::clear();

  // Run-time state.
  engine::Ref<Piece> piece;
  bool isPivot = false;
  engine::Vector2Int pivotOffset;  // the board cell covered, relative to the pivot's cell
  bool isHighlighted = false;

  void SetAvailable(bool state);
  void SetHighlight(bool state);
  // Places and colours the shadow for a piece growth s (0 waiting size, 1 full size).
  void UpdateShadow(float s);

  engine::SpriteRenderer* picture() const;
  static void Reflect(engine::Reflector<PieceTile>& r);
};

}  // namespace Quorvane::Vessaros::BlockPuzzle
