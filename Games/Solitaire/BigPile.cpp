/*
 * Runs the stock: a press either moves the draw window forward or sends the drawn cards back.
 * OnPress changes `window`, SpawnCards then makes the card objects match it, and RecycleRoutine
 * resets it. Grab and Return take the front card out of `cards` and put it back, shifting the
 * window's end with it. The `locked` flag ties these together: it is set before an animation or a
 * grab and cleared by the coroutine that finishes the move, so presses in between are ignored.
 */
#include "Games/Solitaire/BigPile.h"

#include <algorithm>

#include "Games/Solitaire/SolitaireController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "toolkit/Tocco/EventSystemUtil.h"

namespace Quorvane::Vessaros::Solitaire {

using Quorvane::Shared::Utils::EventSystemUtil;

namespace {

engine::Vector3 Flat(engine::Vector3 p) { return {p.x, p.y, 0}; }

}  // namespace

// A null list leaves the pile as it is. hasList_ records that a list was given, and OnPress does
// nothing until then.
void BigPile::Setup(const std::vector<CardInfo>* initialCards) {
  if (!initialCards) return;
  cards = *initialCards;
  hasList_ = true;
}

// Polls the pointer and tests it against the pile's own box in world space; a disabled box takes
// no presses.
void BigPile::Update() {
  engine::Vector2 at;
  if (!SolitaireController::PointerDown(at)) return;
  const SolitaireController* c = SolitaireController::instance;
  const engine::BoxCollider2D* box = GetComponent<engine::BoxCollider2D>();
  if (!c || !box || !box->enabled()) return;
  const engine::Vector3 w = c->ScreenToWorld(at);
  if (box->OverlapPoint({w.x, w.y})) OnPress();
}

void BigPile::OnPress() {
  engine::Vector2 at;
  if (SolitaireController::PointerHeld(at) && EventSystemUtil::IsOverUI("UI", at)) return;
  const SolitaireController* c = SolitaireController::instance;
  if (!c || !hasList_ || cards.empty() || locked) return;
  const int count = static_cast<int>(cards.size());
  // Cards are left to draw as long as the window's end is not on the last index.
  if (window.y < count - 1) {
    const int difficulty = static_cast<int>(c->impostazioneDifficolta);
    if (difficulty <= 0) {
      if (window.y == -1) {
        window = {0, 0};
      } else {
        ++window.y;
        // Keeps three cards at most: from (0, 2) the end moves to 3, the span reaches 3 and the
        // start becomes 1, giving (1, 3).
        if (window.y - window.x >= 3) window.x = window.y - 2;
      }
    } else {
      // Setting 1 draws two cards and setting 2 draws three, cut off at the last card. From (-1,
      // -1), setting 2 gives (0, 2). Setting 1 ends at 1 with a span of only 2, so the start is
      // still -1 and the clamp two lines down lifts it to 0.
      window.y = std::min(window.y + difficulty + 1, count - 1);
      if (window.y - window.x >= 3) window.x = std::max(0, window.y - 2);
      window.x = std::max(0, window.x);
    }
    AudioManagerExtensionMethod::Play(c->flipCardSound);
    SpawnCards(false);
  } else {
    locked = true;
    DestroyCards();
  }
  ShowSprites();
}

// The restart picture shows when the last card is in the window, meaning the next press recycles.
void BigPile::ShowSprites() {
  const bool restart = window.y == static_cast<int>(cards.size()) - 1;
  if (engine::GameObject* r = restartSprite.get()) r->SetActive(restart);
  if (engine::GameObject* n = normalSprite.get()) n->SetActive(!restart);
}

// Brings the card objects in line with `window`, after a draw (removedCard false) or after the
// front card was played (true). Cards that fell out of the window fly to the back spot and are
// destroyed there; the shown ones are created if needed and moved to their spots.
void BigPile::SpawnCards(bool removedCard) {
  SolitaireController* c = SolitaireController::instance;
  if (!c || window.y < window.x || cardPositions.size() < 3) return;
  if (!removedCard) locked = true;
  const int difficulty = std::max(0, static_cast<int>(c->impostazioneDifficolta));
  const int count = static_cast<int>(cards.size());
  const auto spot = [&](int entry) {
    const engine::Transform* t = cardPositions[static_cast<size_t>(entry)].get();
    return Flat(t ? t->position() : transform().position());
  };
  std::vector<CardMovePtr> moves;

  std::vector<Card*> leaving;
  // Looks back one draw's worth of cards before the window. At setting 2, going from (0, 2) to (3,
  // 5) makes 0, 1 and 2 leave; values without a card object are skipped.
  for (int i = std::max(0, window.x - difficulty - 1); i < window.x && i < count; ++i)
    if (Card* card = c->GetCard(cards[static_cast<size_t>(i)])) leaving.push_back(card);
  const int m = static_cast<int>(leaving.size());
  for (int k = 0; k < m; ++k) {
    Card* card = leaving[static_cast<size_t>(k)];
    // Leaving cards get layers below BIGPILE, such as -9, -6 and -3 relative to it for three
    // cards, so they slide out beneath the shown ones, which start at BIGPILE + 3.
    card->SetSortingLayer((k - m) * 3 + Card::BIGPILE);
    if (engine::BoxCollider2D* box = card->touchArea()) box->SetEnabled(false);
    const CardInfo value = card->info;
    // The callback carries the card's value and looks the controller up again on landing, so it
    // holds no pointer to either. The flight is also stored by value so that the loop below can
    // stop it.
    auto flight = card->MoveRoutine(spot(2), c->bigPileDuration, false, [value] {
      if (SolitaireController* k2 = SolitaireController::instance) k2->Destroy(value, false);
    });
    runningRoutines[value] = flight;
    moves.push_back(flight);
  }

  const float duration = removedCard ? c->bigPileReturnDuration : c->bigPileDuration;
  const int s = std::min(window.y, count - 1) - window.x + 1;
  for (int i = 0; i < s; ++i) {
    const CardInfo value = cards[static_cast<size_t>(window.x + i)];
    Card* card = c->GetCard(value);
    if (!card) {
      card = c->Instantiate(value, &transform());
      if (!card) continue;
      // A drawn card starts from the stock, while one uncovered by a removal enters at the back
      // spot.
      card->transform().SetPosition(removedCard ? spot(2) : Flat(transform().position()));
      card->SetValues(value, true, this);
    } else if (auto it = runningRoutines.find(value); it != runningRoutines.end()) {
      // Shown again before its flight out of the window ended: the flight must not destroy it.
      if (it->second) it->second->Stop();
      runningRoutines.erase(it);
    }
    // Only the last shown card can be touched. With three shown, i = 0 goes to spot 2 at the back
    // and i = 2 to spot 0 at the front, on the highest layer.
    if (engine::BoxCollider2D* box = card->touchArea()) box->SetEnabled(i == s - 1);
    moves.push_back(card->MoveRoutine(spot(s - 1 - i), duration, false));
    card->SetSortingLayer(3 * i + Card::BIGPILE + 3);
  }
  StartCoroutine(WaitCoroutines(std::move(moves)));
}

// Expects Grab to have shortened the window already: (1, 3) became (1, 2), and moving the start
// back gives (0, 2), which uncovers one earlier card.
void BigPile::UpdateAfterRemoval() {
  if (window.x > 0) --window.x;
  SpawnCards(true);
}

// Erases at the window's end without searching for info, so the caller must pass the front card.
// The pile stays locked while the card is away.
CardList BigPile::Grab(const CardInfo& info) {
  locked = true;
  SolitaireController* c = SolitaireController::instance;
  Card* card = c ? c->GetCard(info) : nullptr;
  if (card) card->SetSortingLayer(Card::SELECTED);
  if (window.y >= 0 && window.y < static_cast<int>(cards.size())) cards.erase(cards.begin() + window.y);
  --window.y;
  CardList lifted;
  if (card) lifted.emplace_back(card);
  return lifted;
}

void BigPile::Return(const CardList& moved) { StartCoroutine(ReturnRoutine(moved)); }

// Reverses Grab. If the window closed up to (0, 2) meanwhile, the end goes back to 3, the card is
// inserted there and the start moves to 1. The list is taken by value because the coroutine
// outlives the call that started it.
engine::Routine BigPile::ReturnRoutine(CardList moved) {
  SolitaireController* c = SolitaireController::instance;
  Card* card = moved.empty() ? nullptr : moved.front().get();
  if (!c || !card) co_return;
  engine::Ref<Card> ref(card);
  ++window.y;
  if (cards.empty() || window.y < 0 || window.y > static_cast<int>(cards.size())) cards.push_back(card->info);
  else cards.insert(cards.begin() + window.y, card->info);
  if (window.y - window.x > 2) window.x = std::max(0, window.y - 2);
  const engine::Transform* front = cardPositions.empty() ? nullptr : cardPositions.front().get();
  const engine::Vector3 target = Flat(front ? front->position() : transform().position());
  // A card released within half a unit of its spot gets a zero duration and no sound.
  float duration = 0;
  if ((Flat(card->transform().position()) - target).magnitude() > 0.5f) {
    AudioManagerExtensionMethod::Play(c->moveCardSound);
    duration = c->moveDuration;
  }
  std::vector<CardMovePtr> moves{card->MoveRoutine(target, duration, false)};
  co_await StepMoves(std::move(moves));
  // The card leaves the SELECTED layer only after landing, so it stays on its raised layer during
  // the flight.
  for (int i = std::max(0, window.x); i <= window.y && i < static_cast<int>(cards.size()); ++i)
    if (Card* shown = c->GetCard(cards[static_cast<size_t>(i)])) shown->SetSortingLayer(3 * i + Card::BIGPILE + 3);
  co_await engine::NextFrame{};
  if (Card* k = ref.get()) k->locked = false;
  locked = false;
}

void BigPile::DestroyCards() {
  // Coroutines from an earlier draw must end first, or their WaitCoroutines could clear `locked`
  // in the middle of the recycle.
  StopAllCoroutines();
  StartCoroutine(RecycleRoutine());
}

engine::Routine BigPile::RecycleRoutine() {
  SolitaireController* c = SolitaireController::instance;
  if (!c) co_return;
  AudioManagerExtensionMethod::Play(c->returnToBigPileSound);
  const int count = static_cast<int>(cards.size());
  std::vector<CardMovePtr> moves;
  for (int i = std::max(0, window.x); i <= std::min(window.y, count - 1); ++i) {
    if (Card* card = c->GetCard(cards[static_cast<size_t>(i)])) {
      card->Hide(false);
      moves.push_back(card->MoveRoutine(Flat(transform().position()), c->bigPileDuration, false));
    }
  }
  // Cards before the window are removed at once, including any whose flight was just stopped; the
  // shown ones are destroyed after they reach the stock. `cards` itself is untouched, which
  // preserves the draw order.
  for (int i = 0; i < window.x && i < count; ++i) c->Destroy(cards[static_cast<size_t>(i)], false);
  co_await StepMoves(moves);
  for (int i = std::max(0, window.x); i < static_cast<int>(cards.size()); ++i) c->Destroy(cards[static_cast<size_t>(i)], false);
  if (!cards.empty()) {
    if (engine::GameObject* r = restartSprite.get()) r->SetActive(false);
    if (engine::GameObject* n = normalSprite.get()) n->SetActive(true);
  }
  window = {-1, -1};
  const int d = static_cast<int>(c->impostazioneDifficolta);
  // Adds the score entry for the current setting; a setting outside the list changes nothing.
  if (d >= 0 && d < static_cast<int>(c->resetBigPile.size())) c->AddToScore(c->resetBigPile[static_cast<size_t>(d)]);
  runningRoutines.clear();
  locked = false;
}

engine::Routine BigPile::WaitCoroutines(std::vector<CardMovePtr> routines) {
  co_await StepMoves(std::move(routines));
  locked = false;
}

void BigPile::Reflect(engine::Reflector<BigPile>& r) { ENGINE_FIELDS(r, cardPositions, normalSprite, restartSprite); }

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::BigPile, Quorvane::Vessaros::Solitaire::Pile)
