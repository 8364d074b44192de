/*
 * Takes a line from touch to drawn. A touch is only passed on through OnLineTouched; the state
 * changes when LineIsCompleted is called, which closes the input, shows the line and tells its
 * listeners.
 */
#include "Games/DotsBoxes/BoardLine.h"

#include "Games/DotsBoxes/BoardLineTrigger.h"
#include "engine/core/GameObject.h"
#include "engine//core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::DotsBoxes {

void BoardLine::Awake() {
  _inputIsActive = true;
  if (BoardLineTrigger* t = _lineTrigger.get()) t->OnTouchTrigger.AddListener(this, [this] { OnTouchTrigger(); });
  // The appear animation grows the sprite back to the size it has now.
  if (Transizione* a = _spriteAnimation.get()) a->Inizializza();
  if (engine::SpriteRenderer* s = _componentSprite.get()) s->transform().SetLocalScale({0, 0, 0});
}

void BoardLine::LineIsTouched() {
  if (_inputIsActive) OnLineTouched.Invoke(this);
}

void BoardLine::LineIsCompleted(const engine::Color& lineColor) {
  // A repeated call does nothing, so a box counts each side once even when the autoplay queue
  // holds the line twice.
  if (_isCompleted) return;
  _isCompleted = true;
  _inputIsActive = false;
  if (engine::SpriteRenderer* s = _componentSprite.get()) s->color = lineColor;
  if (Transizione* a = _spriteAnimation.get()) a->Appari();
  // Raised last, so listeners find the line completed; linked boxes raise their count during this
  // call.
  OnLineCompleted.Invoke(this);
}

// Expects a line already drawn: on an undrawn one the sprite would stay at scale 0 and the boxes
// would not count the side.
void BoardLine::LineIsStatic(const engine::Color& lineColor) {
  _isCompleted = true;
  _inputIsActive = false;
  if (engine::SpriteRenderer* s = _componentSprite.get()) s->color = lineColor;
}

void BoardLine::Reflect(engine::Reflector<BoardLine>& r) {
  ENGINE_FIELDS(r, _lineTrigger, _spriteAnimation);
  r.Method("LineIsTouched", &BoardLine::LineIsTouched);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::BoardLine, Quorvane::Vessaros::DotsBoxes::BoardComponent)
