/*
 * Runs a foundation pile: it tests whether a card fits, takes it in with an animated move, and
 * gives its top card back. Insert and Return both start InsertRoutine, which records the value in
 * `cards` at once and then moves the card over several frames while `locked` marks the pile as
 * busy. Grab pops the top value for a drag. Card objects, score and the check for a decided game
 * go through SolitaireController::instance.
 */
#include "Games/Solitaire/TargetPile.h"

#include <string>

#include "Games/Solitaire/Card.h"
#include "Games/Solitaire/SolitaireController.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Solitaire {

// The argument is ignored, because a foundation starts empty whatever the deal.
void TargetPile::Setup(const std::vector<CardInfo>* /*initialCards*/) {
  cards.clear();
  hasList_ = true;
}

bool TargetPile::CanPlaceHere(const CardInfo& info) const {
  if (info.suit != suit) return false;
  const auto top = GetPileEnd();
  if (!top) return info.number == 1;
  // With a 5 on top, only the 6 of this suit fits.
  return info.number == top->number + 1;
}

CardList TargetPile::Grab(const CardInfo& /*info*/) {
  locked = true;
  SolitaireController* c = SolitaireController::instance;
  const auto top = GetPileEnd();
  if (!c || !top) {
    locked = false;
    return {};
  }
  Card* card = c->GetCard(*top);
  if (card) card->SetSortingLayer(Card::SELECTED);
  cards.pop_back();
  // InsertRoutine destroyed this card's object when it was covered, so a new face-up one is made
  // to fill the gap under the lifted card.
  if (const auto below = GetPileEnd()) {
    if (Card* shown = c->Instantiate(*below, &transform())) {
      shown->SetValues(*below, true, this);
      shown->transform().SetLocalPosition({0, 0, 0});
      shown->SetSortingLayer(Card::TARGETPILE);
      shown->SetPile(this);
    }
  }
  CardList lifted;
  if (card) lifted.emplace_back(card);
  return lifted;
}

void TargetPile::Insert(const CardList& moved) { StartCoroutine(InsertRoutine(moved, true)); }

void TargetPile::Return(const CardList& moved) { StartCoroutine(InsertRoutine(moved, false)); }

engine::Routine TargetPile::InsertRoutine(CardList moved, bool withSound) {
  SolitaireController* c = SolitaireController::instance;
  Card* card = moved.empty() ? nullptr : moved.front().get();
  if (!c || !card) co_return;
  engine::Ref<Card> ref(card);
  locked = true;
  Pile* from = card->currentPile.get();
  if (from && from != this) from->locked = false;
  // Read before the push: afterwards GetPileEnd would give the arriving card, and the Destroy
  // below would remove that one instead of the covered card.
  const std::optional<CardInfo> previousTop = GetPileEnd();
  cards.push_back(card->info);
  // A card put back on the foundation it came from earns nothing.
  if (from != this) c->AddToScore(c->reachTargetPile);
  card->transform().SetParent(&transform(), true);
  card->SetSortingLayer(Card::SELECTED);
  const engine::Vector3 at = card->transform().localPosition();
  if (engine::Vector3{at.x, at.y, 0}.magnitude() > 0.5f) AudioManagerExtensionMethod::Play(c->moveCardSound);
  std::vector<CardMovePtr> moves{card->MoveRoutine({0, 0, 0}, c->moveDuration, true)};
  co_await StepMoves(std::move(moves));
  // The card may have been destroyed during the move, so it is looked up again.
  card = ref.get();
  if (!card) co_return;
  card->SetSortingLayer(Card::TARGETPILE);
  // Taken before SetPile overwrites currentPile, so that this pile can be unlocked at the end.
  engine::Ref<Pile> oldPile(card->currentPile.get());
  card->SetPile(this);
  if (withSound) {
    // An ace uses entry 0 and a king entry 12; an index outside the list plays at pitch 1.
    const int i = card->info.number - 1;
    const float pitch = i >= 0 && i < static_cast<int>(c->pitches.size()) ? c->pitches[static_cast<size_t>(i)] : 1.0f;
    AudioManagerExtensionMethod::Play(c->moveToTargetSound, pitch);
  }
  if (previousTop) c->Destroy(*previousTop, false);
  if (!c->isEnding) c->TryEndAnimation();
  co_await engine::NextFrame{};
  if (Card* k = ref.get()) k->locked = false;
  locked = false;
  if (Pile* old = oldPile.get()) old->locked = false;
}

void TargetPile::Highlight(bool state) {
  if (const auto top = GetPileEnd()) {
    const SolitaireController* c = SolitaireController::instance;
    if (Card* card = c ? c->GetCard(*top) : nullptr) card->Highlight(state);
    else
      engine::LogWarning(std::string("[TargetPile] Trying to set highlight to ") + (state ? "True" : "False") +
                         " in a card that was not found.");
  }
  if (engine::SpriteRenderer* b = background.get()) b->color = state ? highlightColor : defaultColor;
}

void TargetPile::Reflect(engine::Reflector<TargetPile>& r) {
  ENGINE_FIELDS(r, suit, background, defaultColor, highlightColor);
}

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::TargetPile, Quorvane::Vessaros::Solitaire::Pile)
