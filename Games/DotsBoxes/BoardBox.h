#pragma once
// One box of the board. It counts its sides as they are drawn; the fourth completes it and
// raises OnBoxCompleted once. SetIsCompleted fills it in a player's colour with its appear
// animation. Invisible (its sprite at scale 0) until filled.
#include "Games/DotsBoxes/BoardComponent.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

class Transizione;

namespace Quorvane::Vessaros::DotsBoxes {

class BoardBox : public BoardComponent {
 public:
  static constexpr int kSides = 4;

  engine::Ref<Transizione> _spriteAnimation;  // makes the filled box appear
  engine::Event<BoardBox*> OnBoxCompleted;

  int NumberOfLinesCompleted() const { return _numberOfLinesCompleted; }

  void OnLineCompleted(BoardLine* line);
  void SetIsCompleted(const engine::Color& boxColor);

  void Awake() override;

  static void Reflect(engine::Reflector<BoardBox>& r);

 private:
  engine::ResetOnCopy<int> _numberOfLinesCompleted = 0;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
