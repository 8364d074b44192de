#pragma once
// One cell of the block puzzle's 9 by 9 board: a coloured square that is free, occupied by a
// placed tile, or blocked (Hard only: blocked cells stay for the whole game, count as filled when
// a row, column or box is tested, and never pop).
//
// A free cell the dragged piece would cover fades toward `highlightColor`; the cells of the
// groups it would complete take `scoreHighlightColor` (occupied) or `highlightColor` (free).
// PopRoutine clears an occupied cell with a shrinking copy of its picture and the controller's
// particle effect.
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/VectorInt.h"


namespace Quorvane::Vessaros::BlockPuzzle {

class PieceTile;

class Slot : public engine::Component {
 public:
  bool isFree = true;
  engine::Color originalColor = engine::Color::white();  // the box colour, set by Setup
  engine::Color occupiedColor = engine::Color::white();
  engine::Color highlightColor = engine::Color::white();
  engine::Color scoreHighlightColor = engine::Color::white();
  engine::Color blockedColor = engine::Color::white();
  float blockedScaleMultiplier = 1;  // a blocked cell's size factor
  float scaleDownDuration = 0.3f;    // seconds of the pop
  engine::Curve scaleDownCurve = engine::Curve::Linear(0, 0, 1, 1);
  float fadeInDuration = 0.15f;      // seconds of the fade toward the highlight colour

  // Run-time state (the template's values are the starting ones).
  engine::Vector2Int position;  // board coordinates
  bool isHighlighted = false, isScoreHighlighted = false, isBlocked = false;
  engine::Ref<PieceTile> tile;  // the dragged piece's tile the preview puts here
  bool animating = false;
  float fadeInRate = 0;

  void Setup(const engine::Color& color, engine::Vector2Int pos);
  bool IsFree() const { return isFree && !isBlocked; }
  bool CanCombo() const { return isHighlighted || !isFree || isBlocked; }
  void Highlight(bool state);
  void ScoreHighlight(bool state);
  void SetOccupied(bool state);
  void SetBlocked();
  engine::Routine PopRoutine();

  void Update() override;

  engine::SpriteRenderer* picture() const;
  static void Reflect(engine::Reflector<Slot>& r);

 private:
  void SetColor(const engine::Color& c);
};

}  // namespace Quorvane::Vessaros::BlockPuzzle
