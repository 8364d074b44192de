#pragma once
// One piece of the sliding puzzle, or the gap. A press next to the gap slides the piece into it;
// a press farther along the gap's row or column slides the whole segment up to the gap as one
// move; any other press is refused with a short shake. Presses with two fingers, on the gap or
// during a slide do nothing.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

class Tocco;

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::SlidingPuzzle {

class SlidingPuzzleButton : public engine::Component {
 public:
  engine::Ref<SlidingPuzzleButton> GhostPiece;  // looked up at each press
  engine::Vector2 PositionInGrid;               // (column, -row)
  engine::Vector3 LastPosition;
  engine::Vector2 LastPositionInGrid;
  bool vibrating = false;
  int index = 0;
  engine::Ref<engine::SpriteRenderer> spriteRender;  // none on the gap

  void OnPress(Tocco* tocco);
  // Slides `oggetto` to the local position `posizione` at the game's speed.
  engine::Routine MoveToPosition(engine::Ref<engine::GameObject> oggetto, engine::Vector3 posizione);
  void MoveMultiplePieces();
  void InstantMove();
  void ShakeGameObject(engine::GameObject* oggetto, float duration, float magnitude);
  bool IsGap() const;

  static SlidingPuzzleButton* Gap();

  static void Reflect(engine::Reflector<SlidingPuzzleButton>& r);

 private:
  engine::Routine Scuoti(float duration, float magnitude);
};

}  // namespace Quorvane::Vessaros::SlidingPuzzle
