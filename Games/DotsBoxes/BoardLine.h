#pragma once
// One line between two neighbouring dots. Invisible (its sprite at scale 0) until drawn; drawn
// once, after which it never accepts a touch again.
//
// A touch on its trigger calls LineIsTouched, which raises OnLineTouched while the line's own
// gate is open; the controller then completes it (LineIsCompleted), which colours the sprite,
// plays its appear animation and raises OnLineCompleted for the boxes it borders. LineIsStatic
// recolours a drawn line without animation or event.
#include "Games/DotsBoxes/BoardComponent.h"
#include "engine/core/Event.h"
#include "engine/math/Color.h"

class Transizione;

namespace Quorvane::Vessaros::DotsBoxes {

class BoardLineTrigger;

class BoardLine : public BoardComponent {
 public:
  engine::Ref<BoardLineTrigger> _lineTrigger;
  engine::Ref<Transizione> _spriteAnimation;  // makes the drawn line appear

  engine::Event<BoardLine*> OnLineTouched;
  engine::Event<BoardLine*> OnLineCompleted;

  bool InputIsActive() const { return _inputIsActive; }

  void LineIsTouched();
  void LineIsCompleted(const engine::Color& lineColor);
  void LineIsStatic(const engine::Color& lineColor);
  void OnTouchTrigger() { LineIsTouched(); }

  void Awake() override;

  static void Reflect(engine::Reflector<BoardLine>& r);

 private:
  engine::ResetOnCopy<bool> _inputIsActive = false;
};

}  // namespace Quorvane::Vessaros::DotsBoxes
