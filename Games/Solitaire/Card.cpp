/*
 * Animates cards and turns a press into a lift, a drag and a drop. OnClick starts Drag, which
 * takes cards out of their pile through OnGrab, follows the pointer and leaves the choice of
 * destination to EndDrag: Insert on a pile or OnReturn to the old one. A receiving column builds
 * its moves with MoveRoutine and advances them through StepMoves. Sprites, tints and the easing
 * curve come from SolitaireController::instance, so the controller has to exist before SetValues
 * can paint a face.
 */
#include "Games/Solitaire/Card.h"

#include <algorithm>
#include <utility>

#include "Games/Solitaire/SolitaireController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Solitaire {

// ---- CardMove -------------------------------------------------------------------------------

CardMove::CardMove(engine::Ref<Card> card, engine::Vector3 endPosition, float duration, bool local,
                   std::function<void()> endCallback)
    : card_(card), end_(endPosition), duration_(duration), local_(local), endCallback_(std::move(endCallback)) {}

// Returns false when the card is gone or about to be destroyed, which Step takes as the end of the
// move.
bool CardMove::Place(const engine::Vector3& p) {
  Card* card = card_.get();
  if (!card || card->gameObject().destroyPending()) return false;
  if (local_) card->transform().SetLocalPosition(p);
  else card->transform().SetPosition(p);
  return true;
}

bool CardMove::Step() {
  auto arrive = [this] {
    if (!Place(end_)) {
      phase_ = Phase::Ended;
      return false;
    }
    phase_ = Phase::Arrived;
    // The callback is moved out before the call, so it can run only once, and phase_ is already
    // Arrived when it runs.
    if (auto callback = std::move(endCallback_)) callback();
    return true;
  };
  switch (phase_) {
    case Phase::NotStarted: {
      Card* card = card_.get();
      if (!card) {
        phase_ = Phase::Ended;
        return false;
      }
      if (duration_ <= 0.005f) return arrive();
      // The start is read on the first Step, not at construction, so the card may be moved or
      // reparented in between.
      start_ = local_ ? card->transform().localPosition() : card->transform().position();
      t_ = 0;
      phase_ = Phase::Moving;
      [[fallthrough]];
    }
    case Phase::Moving: {
      // Arrival places the card exactly at end_, whatever value the curve ends on.
      if (t_ >= 1) return arrive();
      const SolitaireController* c = SolitaireController::instance;
      const float eased = c && c->accelerationCurve.length() > 0 ? c->accelerationCurve.Evaluate(t_) : t_;
      engine::Vector3 p = start_ + (end_ - start_) * std::clamp(eased, 0.0f, 1.0f);
      p.z = 0;
      if (!Place(p)) {
        phase_ = Phase::Ended;
        return false;
      }
      // Progress grows after placing, so the first Step shows the curve at 0. With a duration of
      // 0.2 s and frames of 0.05 s, t_ goes 0, 0.25, 0.5, 0.75, and the fifth Step arrives.
      t_ += engine::Time::deltaTime() / duration_;
      return true;
    }
    case Phase::Arrived: phase_ = Phase::Ended; return false;
    case Phase::Ended: return false;
  }
  return false;
}

// The list is taken by value because the routine outlives the caller's statement. An arriving Step
// still returns true, so even a move of zero duration costs one extra frame before the routine
// ends.
engine::Routine StepMoves(std::vector<CardMovePtr> moves) {
  for (;;) {
    bool any = false;
    for (const CardMovePtr& m : moves)
      if (m && m->Step()) any = true;
    if (!any) co_return;
    co_await engine::NextFrame{};
  }
}

// ---- Card -----------------------------------------------------------------------------------

namespace {

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (engine::GameObject* o = g.get()) o->SetActive(on);
}

void Paint(const engine::Ref<engine::SpriteRenderer>& r, const std::shared_ptr<engine::Sprite>& sprite,
           const engine::Color& color) {
  if (engine::SpriteRenderer* s = r.get()) {
    s->sprite = sprite;
    s->color = color;
  }
}

}  // namespace

engine::BoxCollider2D* Card::touchArea() const { return GetComponent<engine::BoxCollider2D>(); }

// Sets the face directly, without sound or score, and binds the pile callbacks. It does not add
// the value to the pile's list; that is the caller's part.
void Card::SetValues(const CardInfo& value, bool revealed, Pile* pile) {
  info = value;
  isRevealed = revealed;
  SetPile(pile);
  if (engine::BoxCollider2D* box = touchArea()) box->SetEnabled(revealed);
  if (const SolitaireController* c = SolitaireController::instance) {
    const engine::Color tint = CardInfo::IsRed(info.suit) ? c->redColor : c->blackColor;
    // An index outside the list yields no sprite instead of reading past its end.
    const auto sprite = [](const auto& list, int i) {
      return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
    };
    Paint(numberSprite, sprite(c->numberSprites, info.number), tint);
    const auto suit = sprite(c->suitSprites, static_cast<int>(info.suit));
    Paint(suitSmall, suit, engine::Color::white());
    // Court cards show a tinted figure in place of the suit: jack 11 - 7 = 4, queen 5, king 6,
    // right after the four suits in suitSprites.
    if (info.number < 11) Paint(suitCenter, suit, engine::Color::white());
    else Paint(suitCenter, sprite(c->suitSprites, info.number - 7), tint);
  }
  Show(back, !revealed);
  Show(front, revealed);
}

// Changes only the card's side of the link; the pile's cards list is left alone. Without a pile
// both callbacks are cleared, so a later Drag lifts nothing.
void Card::SetPile(Pile* pile) {
  currentPile = engine::Ref<Pile>(pile);
  if (!pile) {
    OnGrab = nullptr;
    OnReturn = nullptr;
    return;
  }
  // The callbacks hold a Ref, not the raw pointer, and check it at each call because the pile may
  // be gone by then.
  engine::Ref<Pile> ref(pile);
  OnGrab = [ref](const CardInfo& i) -> CardList {
    Pile* p = ref.get();
    return p ? p->Grab(i) : CardList{};
  };
  OnReturn = [ref](const CardList& moved) {
    if (Pile* p = ref.get()) p->Return(moved);
  };
}

// A card takes the orders n to n + 2, so stacked cards need bases at least 3 apart to keep their
// sprites from interleaving.
void Card::SetSortingLayer(int n) {
  auto set = [](const engine::Ref<engine::SpriteRenderer>& r, int order) {
    if (engine::SpriteRenderer* s = r.get()) s->sortingOrder = order;
  };
  set(border, n);
  set(backSprite, n + 1);
  set(frontSprite, n + 1);
  for (const auto* r : {&backDecalSprite, &numberSprite, &suitSmall, &suitCenter}) set(*r, n + 2);
}

void Card::OffsetSortingLayer(int offset) {
  for (const auto* r : {&border, &backSprite, &backDecalSprite, &frontSprite, &numberSprite, &suitSmall, &suitCenter})
    if (engine::SpriteRenderer* s = r->get()) s->sortingOrder += offset;
}

int Card::sortingLayer() const {
  const engine::SpriteRenderer* s = border.get();
  return s ? s->sortingOrder : 0;
}

void Card::Highlight(bool state) {
  if (engine::SpriteRenderer* s = frontSprite.get()) s->color = state ? highlightColor : engine::Color::white();
}

// Does nothing on a card already face up, so repeated calls play no second sound. Scoring is left
// to the caller, as in GamePile::TryRevealPileEnd.
void Card::Reveal(bool playSound) {
  if (isRevealed) return;
  if (playSound)
    if (const SolitaireController* c = SolitaireController::instance) AudioManagerExtensionMethod::Play(c->flipCardSound);
  isRevealed = true;
  if (engine::BoxCollider2D* box = touchArea()) box->SetEnabled(true);
  Show(back, false);
  Show(front, true);
}

void Card::Hide(bool playSound) {
  if (!isRevealed) return;
  if (playSound)
    if (const SolitaireController* c = SolitaireController::instance) AudioManagerExtensionMethod::Play(c->flipCardSound);
  isRevealed = false;
  if (engine::BoxCollider2D* box = touchArea()) box->SetEnabled(false);
  Show(back, true);
  Show(front, false);
}

void Card::OnClick() {
  const Pile* pile = currentPile.get();
  if (!isRevealed || locked || (pile && pile->locked)) return;
  clickTime = static_cast<float>(engine::Time::time());
  engine::Vector2 at;
  if (SolitaireController::PointerHeld(at)) clickPosition = at;
  // Starting from the press position makes a release before the first drag frame count as zero
  // movement, and so as a tap.
  run_.lastPointer = clickPosition;
  StartCoroutine(Drag());
}

engine::Routine Card::Drag() {
  // Only the pressed card is locked, not the run above it; GamePile::InsertRoutine accordingly
  // unlocks just the first card of its list.
  locked = true;
  CardList moved = OnGrab ? OnGrab(info) : CardList{};
  if (moved.empty()) {
    // Nothing was lifted: the card and its pile can be pressed again.
    locked = false;
    if (Pile* p = currentPile.get()) p->locked = false;
    co_return;
  }
  SolitaireController* c = SolitaireController::instance;
  if (!c) co_return;
  const engine::Vector3 start = c->ScreenToWorld(clickPosition);
  const engine::Vector3 here = transform().position();
  // Keeps the grabbed point under the finger: a card at x 2.0 pressed at x 2.3 has an offset of
  // -0.3 and does not jump.
  const engine::Vector2 offset{here.x - start.x, here.y - start.y};
  Pile* highlighted = nullptr;
  const bool multiple = moved.size() > 1;
  engine::Vector2 at;
  while (SolitaireController::PointerHeld(at)) {
    run_.lastPointer = at;
    const engine::Vector3 w = c->ScreenToWorld(at);
    for (size_t k = 0; k < moved.size(); ++k)
      if (Card* m = moved[k].get())
        m->transform().SetPosition({w.x + offset.x, w.y + offset.y - c->verticalDistance * static_cast<float>(k), 0});
    // Asked anew each frame from the card's current position. The card's own pile can be the
    // answer too; it is then not lit, but is still passed on as the place to drop.
    Pile* answer = c->GetAvailablePile(*this, multiple);
    if (!answer || answer == currentPile.get()) {
      c->ResetHighlight();
    } else if (answer != highlighted) {
      c->ResetHighlight();
      answer->Highlight(true);
    }
    highlighted = answer;
    co_await engine::NextFrame{};
  }
  EndDrag(moved, highlighted);
}

// Ends the gesture by handing the lifted cards to exactly one pile while a controller exists. They
// have already left their old list, so a path that neither inserts nor returns them would lose
// them from the game.
void Card::EndDrag(const CardList& movedCards, Pile* highlightedPile) {
  SolitaireController* c = SolitaireController::instance;
  if (!c) return;
  c->ResetHighlight();
  // Read before Insert, because the receiving pile rebinds currentPile.
  const bool fromStock = currentPile && currentPile->IsBigPile();
  // Both limits must hold: 0.15 s with 30 pixels of travel is a tap, 0.15 s with 60 pixels is a
  // drag.
  const bool tap = engine::Time::time() - clickTime < 0.2 && (run_.lastPointer - clickPosition).magnitude() < 50;
  Pile* destination = nullptr;
  if (tap) {
    std::vector<CardInfo> excluded;
    for (const auto& m : movedCards)
      if (const Card* card = m.get()) excluded.push_back(card->info);
    // The search uses only the number of values in this list, to tell a single card from a run.
    destination = c->GetFirstAvailablePosition(*this, excluded);
  } else {
    if (!highlightedPile) {
      if (OnReturn) OnReturn(movedCards);
      return;
    }
    destination = highlightedPile;
  }
  if (destination) {
    destination->Insert(movedCards);
    if (fromStock) c->UpdateBigPile();
    // Lifting a run may have left a face-down card on top of a column; this turns it up.
    c->UpdateUnrevealedCards();
    return;
  }
  if (Pile* p = currentPile.get()) p->locked = false;
  if (OnReturn) OnReturn(movedCards);
}

CardMovePtr Card::MoveRoutine(engine::Vector3 endPosition, float duration, bool local,
                              std::function<void()> endCallback) {
  return std::make_shared<CardMove>(engine::Ref<Card>(this), endPosition, duration, local, std::move(endCallback));
}

void Card::Move(engine::Vector3 endPosition, float duration, bool local, std::function<void()> endCallback) {
  StartCoroutine(StepMoves({MoveRoutine(endPosition, duration, local, std::move(endCallback))}));
}

// Compares by value with the pile's list, so a card lifted from a column answers false until it is
// inserted again.
bool Card::IsOnPileEnd() const {
  const Pile* p = currentPile.get();
  if (!p) return false;
  const auto end = p->GetPileEnd();
  return end && end->Equals(info);
}

void Card::Reflect(engine::Reflector<Card>& r) {
  ENGINE_FIELDS(r, back, front, border, backSprite, backDecalSprite, frontSprite, numberSprite, suitSmall, suitCenter,
                highlightColor);
}

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::Card, engine::Component)
