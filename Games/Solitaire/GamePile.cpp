/*
 * Implements a column: what it accepts, how a run leaves it and how cards settle on it. Grab cuts
 * the run out of cards and leaves the column locked; Insert and Return both run InsertRoutine,
 * which appends the values, reparents the card objects, slides them into place and releases the
 * locks. The list is therefore up to date before the animation ends, while draw order and
 * unlocking wait for it. AnimateRoutine creates the card objects for the values Setup stored.
 */
#include "Games/Solitaire/GamePile.h"

#include <algorithm>
#include <string>

#include "Games/Solitaire/Card.h"
#include "Games/Solitaire/SolitaireController.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Quorvane::Vessaros::Solitaire {

void GamePile::Setup(const std::vector<CardInfo>* initialCards) {
  // Pile::Awake passes null; returning here leaves hasList_ false until the deal supplies values.
  if (!initialCards) return;
  cards = *initialCards;
  hasList_ = true;
}

bool GamePile::CanPlaceHere(const CardInfo& info) const {
  const auto top = GetPileEnd();
  if (!top) return info.number == 13;
  // A black 7 on top takes a red 6: 7 - 1 = 6, and the colours differ.
  return top->number - 1 == info.number && Card::OppositeSuit(top->suit, info.suit);
}

CardList GamePile::Grab(const CardInfo& info) {
  locked = true;
  const auto it = std::find(cards.begin(), cards.end(), info);
  if (it == cards.end()) {
    locked = false;
    return {};
  }
  const auto from = static_cast<size_t>(it - cards.begin());
  CardList lifted;
  const SolitaireController* c = SolitaireController::instance;
  for (size_t i = from; i < cards.size(); ++i) {
    Card* card = c ? c->GetCard(cards[i]) : nullptr;
    if (!card) continue;
    // Lifted cards are drawn above the table, 3 orders apart: 1000, 1003, 1006.
    card->SetSortingLayer(Card::SELECTED + 3 * static_cast<int>(lifted.size()));
    lifted.emplace_back(card);
  }
  cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(from), cards.end());
  return lifted;
}

void GamePile::Insert(const CardList& moved) { StartCoroutine(InsertRoutine(moved)); }

void GamePile::Return(const CardList& moved) { StartCoroutine(InsertRoutine(moved)); }

// Takes the list by value, since the routine still needs it after the wait. Returning cards to
// their own column changes no score, because the score depends on the pile they came from.
engine::Routine GamePile::InsertRoutine(CardList moved) {
  SolitaireController* c = SolitaireController::instance;
  Card* first = moved.empty() ? nullptr : moved.front().get();
  if (!c || !first) co_return;
  locked = true;
  const int initialCount = static_cast<int>(cards.size());
  int hidden = 0;
  // Counts the face-down cards at the bottom before the new values are appended; the first face-up
  // card ends the count.
  for (const CardInfo& v : cards) {
    const Card* card = c->GetCard(v);
    if (!card) continue;
    if (card->isRevealed) break;
    ++hidden;
  }
  Pile* from = first->currentPile.get();
  // The old pile is released at once, so it can be used while the cards are still sliding.
  if (from && from != this) from->locked = false;
  if (from && from->IsBigPile()) c->AddToScore(c->reachGamePile);
  else if (from && from->IsTargetPile()) c->AddToScore(-c->reachTargetPile);
  // Held as a Ref because the pile could disappear during the wait below.
  engine::Ref<Pile> oldPile(from);
  // Depth of the first new card: with 2 face-down and 3 face-up cards it lies 2 * hiddenDistance +
  // 3 * verticalDistance below the column's origin.
  const float base = c->hiddenDistance * static_cast<float>(hidden) +
                     c->verticalDistance * static_cast<float>(initialCount - hidden);
  std::vector<CardMovePtr> moves;
  for (size_t k = 0; k < moved.size(); ++k) {
    Card* card = moved[k].get();
    if (!card) continue;
    cards.push_back(card->info);
    // Reparenting comes before the move is built and the distance is measured, since both use
    // positions local to this column.
    card->transform().SetParent(&transform(), true);
    card->SetPile(this);
    moves.push_back(card->MoveRoutine({0, -(base + c->verticalDistance * static_cast<float>(k)), 0}, c->moveDuration, true));
  }
  const engine::Vector3 target{0, -base, 0};
  const engine::Vector3 at = first->transform().localPosition();
  // Cards that are already within half a unit of their place settle silently.
  if ((engine::Vector3{at.x, at.y, 0} - target).magnitude() > 0.5f) AudioManagerExtensionMethod::Play(c->moveCardSound);
  co_await StepMoves(moves);
  // The normal order is restored only after the slide, so lifted cards stay on top on the way. The
  // sixth card gets 5 * 3 + 10 = 25.
  for (size_t k = 0; k < moved.size(); ++k)
    if (Card* card = moved[k].get()) card->SetSortingLayer((initialCount + static_cast<int>(k)) * 3 + Card::GAMEPILE);
  if (Card* f = moved.front().get()) f->locked = false;
  locked = false;
  if (Pile* old = oldPile.get()) old->locked = false;
  if (!c->isEnding) c->TryEndAnimation();
}

// Tints the top card as well as the background; an empty column has only the background to show.
void GamePile::Highlight(bool state) {
  if (const auto top = GetPileEnd()) {
    const SolitaireController* c = SolitaireController::instance;
    if (Card* card = c ? c->GetCard(*top) : nullptr) card->Highlight(state);
    else
      engine::LogWarning(std::string("[GamePile] Trying to set highlight to ") + (state ? "True" : "False") +
                         " in a card that was not found.");
  }
  if (engine::SpriteRenderer* b = background.get()) b->color = state ? highlightColor : defaultColor;
}

// Safe to call on every column after a drop: an empty or already face-up column returns early, so
// revealCard is scored once per card turned.
void GamePile::TryRevealPileEnd() {
  const auto top = GetPileEnd();
  SolitaireController* c = SolitaireController::instance;
  if (!top || !c) return;
  Card* card = c->GetCard(*top);
  if (!card || card->isRevealed) return;
  card->Reveal(true);
  c->AddToScore(c->revealCard);
}

engine::Routine GamePile::AnimateRoutine(float delay) {
  SolitaireController* c = SolitaireController::instance;
  if (!c) co_return;
  // Works on a copy because the routine pauses between cards and the live list could change
  // meanwhile.
  const std::vector<CardInfo> values = cards;
  for (size_t i = 0; i < values.size(); ++i) {
    Card* card = c->Instantiate(values[i], &transform());
    if (card) {
      card->transform().SetLocalPosition({0, -c->hiddenDistance * static_cast<float>(i), 0});
      // Only the last index is face up: in a column of 3, that is i = 2.
      const bool up = i + 1 == values.size();
      card->SetValues(values[i], up, this);
      if (up) AudioManagerExtensionMethod::Play(c->moveCardSound);
      card->SetSortingLayer(3 * static_cast<int>(i) + Card::GAMEPILE);
    }
    if (delay > 0) co_await engine::WaitForSeconds{delay};
    else co_await engine::NextFrame{};
  }
}

void GamePile::Reflect(engine::Reflector<GamePile>& r) { ENGINE_FIELDS(r, background, defaultColor, highlightColor); }

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::GamePile, Quorvane::Vessaros::Solitaire::Pile)
