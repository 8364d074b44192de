/*
 * Keeps one cell's flags and its sprite colour in step. The setters record the flags and write a
 * colour directly, while Update blends the preview colour frame by frame on a free cell and leaves
 * occupied and blocked cells alone. Setup has to run first, because the base colour it stores is
 * what a cell returns to when freed or no longer previewed. Blocking is final here: the setters
 * that change the preview or the occupancy return early on a blocked cell.
 */
#include "Games/BlockPuzzle/Slot.h"

#include <algorithm>

#include "Games/BlockPuzzle/BlockPuzzleController.h"
#include "Games/BlockPuzzle/PieceTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::BlockPuzzle {

engine::SpriteRenderer* Slot::picture() const { return gameObject().GetComponent<engine::SpriteRenderer>(); }

void Slot::SetColor(const engine::Color& c) {
  if (engine::SpriteRenderer* s = picture()) s->color = c;
}

void Slot::Setup(const engine::Color& color, engine::Vector2Int pos) {
  position = pos;
  originalColor = color;
  SetColor(color);
}

// Sets the flags and leaves the colour to Update, so the preview fades in and out instead of
// switching.
void Slot::Highlight(bool state) {
  if (!isFree || isBlocked) return;
  isHighlighted = state;
  isScoreHighlighted = false;
  if (state) animating = true;
}

void Slot::ScoreHighlight(bool state) {
  if (isBlocked) return;
  if (isFree) SetColor(state ? highlightColor : originalColor);
  else SetColor(state ? scoreHighlightColor : occupiedColor);
  if (PieceTile* t = tile.get()) t->SetHighlight(state);
  isHighlighted = state;
  isScoreHighlighted = state;
}

void Slot::SetOccupied(bool state) {
  if (isBlocked) return;
  isFree = !state;
  SetColor(state ? occupiedColor : originalColor);
}

// Each call multiplies the current scale, so call it once per cell: with a factor of 0.9, a second
// call would give 0.81.
void Slot::SetBlocked() {
  isBlocked = true;
  SetColor(blockedColor);
  engine::Transform& t = transform();
  t.SetLocalScale(t.localScale() * blockedScaleMultiplier);
}

void Slot::Update() {
  if (!isFree || isBlocked) return;
  animating = isHighlighted && !isScoreHighlighted;
  // With a 0.15 s fade and 0.03 s frames the step is 0.2, so a full fade takes five frames. A
  // duration of zero or less finishes in one.
  const float step = fadeInDuration > 0 ? engine::Time::deltaTime() / fadeInDuration : 1.0f;
  fadeInRate = std::clamp(fadeInRate + (animating ? step : -step), 0.0f, 1.0f);
  SetColor(engine::Color::Lerp(originalColor, highlightColor, fadeInRate));
}

engine::Routine Slot::PopRoutine() {
  // A copy of the picture shrinks away while the cell itself is free again at once.
  engine::Transform& t = transform();
  engine::GameObject* copia = engine::GameObject::Create("Pop", t.parent());
  copia->transform().SetLocalPosition(t.localPosition() + engine::Vector3{0, 0, -0.05f});
  copia->transform().SetLocalScale(t.localScale());
  auto& sr = copia->AddComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* mio = picture()) {
    sr.sprite = mio->sprite;
    sr.color = mio->color;
    sr.sortingOrder = mio->sortingOrder + 1;
  }
  const engine::Vector3 piena = t.localScale();
  engine::Ref<engine::GameObject> ref(copia);
  // The copy took the occupied colour above; freeing the cell before that would have given it the
  // base colour.
  co_await engine::NextFrame{};
  SetOccupied(false);
  if (BlockPuzzleController* c = BlockPuzzleController::instance)
    if (engine::GameObject* effetto = c->solveParticle.get()) {
      engine::GameObject* e = engine::Instantiate(*effetto, t.position(), engine::Quaternion{}, t.parent());
      if (e) {
        e->SetActive(true);
        engine::Destroy(e, 5);
      }
    }
  float tempo = 0;
  while (tempo < 1) {
    const float k = 1 - std::clamp(scaleDownCurve.Evaluate(tempo), 0.0f, 1.0f);
    // The copy can be destroyed while the routine waits, so it is looked up again each frame. A
    // curve value of 0.25 leaves three quarters of the width and height; the depth stays.
    if (engine::GameObject* g = ref.get()) g->transform().SetLocalScale({piena.x * k, piena.y * k, piena.z});
    tempo += scaleDownDuration > 0 ? engine::Time::deltaTime() / scaleDownDuration : 1.0f;
    co_await engine::NextFrame{};
  }
  if (engine::GameObject* g = ref.get()) engine::Destroy(g);
}

void Slot::Reflect(engine::Reflector<Slot>& r) {
  ENGINE_FIELDS(r, isFree, originalColor, occupiedColor, highlightColor, scoreHighlightColor, blockedColor,
                blockedScaleMultiplier, scaleDownDuration, scaleDownCurve, fadeInDuration);
}

}  // namespace Quorvane::Vessaros::BlockPuzzle

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::BlockPuzzle::Slot, engine::Component)
