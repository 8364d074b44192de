/*
 * Sorts what the blade's trigger meets into items to cut and items to strike, tells the item, then
 * raises the matching event for listeners. The same component switches the blade's shape on and
 * off and fades its colour. A missing collider or sprite makes those calls do nothing.
 */
#include "Games/Duell/SaberBlade.h"

#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Duell {

// The cuttable part is looked for first, so an object with both parts would be cut and not struck.
// Anything with neither is ignored.
void SaberBlade::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& o = other.gameObject();
  if (auto* c = o.GetComponent<ICuttableItem>()) Cut(*c);
  else if (auto* u = o.GetComponent<IUncuttableItem>()) Hit(*u);
}

void SaberBlade::Cut(ICuttableItem& cuttable) {
  if (_cutFromLeftSide) cuttable.CutByBladeFromLeftDirection();
  else cuttable.CutByBladeFromRightDirection();
  // The event comes after the item's own reaction, so listeners run when the item has already been
  // told.
  OnCutTriggered.Invoke();
}

void SaberBlade::Hit(IUncuttableItem& uncuttable) {
  uncuttable.HitByBlade();
  OnHitTriggered.Invoke();
}

void SaberBlade::SetColliderActive(bool active) {
  if (engine::Collider2D* c = _bladeCollider.get()) c->SetEnabled(active);
}

void SaberBlade::PlaySuccessAnimation() {
  if (engine::SpriteRenderer* s = _bladeSprite.get()) PeltoTween::Colore(s, _successAnimationColor, _successAnimationDuration);
}

void SaberBlade::PlayResetAnimation() {
  if (engine::SpriteRenderer* s = _bladeSprite.get()) PeltoTween::Colore(s, _resetAnimationColor, _resetAnimationDuration);
}

void SaberBlade::Reflect(engine::Reflector<SaberBlade>& r) {
  ENGINE_FIELDS(r, _bladeSprite, _bladeCollider, _cutFromLeftSide, _successAnimationColor, _successAnimationDuration,
                _resetAnimationColor, _resetAnimationDuration);
}

}  // namespace Quorvane::Vessaros::Duell

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Duell::SaberBlade, engine::Component)
