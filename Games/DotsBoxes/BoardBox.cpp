/*
 * Counts a box's drawn sides and announces when it is full. The linked lines drive the count
 * through their OnLineCompleted event; the colour arrives separately through SetIsCompleted, as
 * the count does not know who drew.
 */
#include "Games/DotsBoxes/BoardBox.h"

#include "Games/DotsBoxes/BoardLine.h"
#include "engine/core/GameObject.h"
#include "engine//core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::DotsBoxes {

void BoardBox::Awake() {
  // Must precede the zero scale, because the animation grows the sprite back to its size at this
  // moment.
  if (Transizione* a = _spriteAnimation.get()) a->Inizializza();
  if (engine::SpriteRenderer* s = _componentSprite.get()) s->transform().SetLocalScale({0, 0, 0});
  // Listens only to lines linked by now; one linked later would not be counted.
  for (const auto& ref : _lineConnections)
    if (BoardLine* line = ref.get()) line->OnLineCompleted.AddListener(this, [this](BoardLine* l) { OnLineCompleted(l); });
}

void BoardBox::OnLineCompleted(BoardLine* /*line*/) {
  if (_isCompleted) return;
  if (++_numberOfLinesCompleted.get() >= kSides) {
    // Set before the event, so listeners already see the box as completed.
    _isCompleted = true;
    OnBoxCompleted.Invoke(this);
  }
}

void BoardBox::SetIsCompleted(const engine::Color& boxColor) {
  _isCompleted = true;
  if (engine::SpriteRenderer* s = _componentSprite.get()) s->color = boxColor;
  if (Transizione* a = _spriteAnimation.get()) a->Appari();
}

void BoardBox::Reflect(engine::Reflector<BoardBox>& r) { ENGINE_FIELDS(r, _spriteAnimation); }

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::BoardBox, Quorvane::Vessaros::DotsBoxes::BoardComponent)
