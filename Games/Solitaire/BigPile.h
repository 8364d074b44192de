#pragma once
// The stock: the face-down rest of the deck after the deal, and its draw window of at most three
// face-up cards fanned over `cardPositions` (entry 0 the front spot, where the one playable card
// lies; entry 2 the back spot). A press draws one, two or three cards by the difficulty; once
// everything is drawn, the next press recycles the drawn cards into the stock in the same order
// (never reshuffled). Nothing is ever placed on the stock.
//
// `cards` holds every value still in the stock in draw order, the shown ones included; `window`
// is (first shown index, last shown index), (-1, -1) when nothing is shown. Only the shown values,
// and cards still flying out of the window, have card objects.
#include <map>
#include <vector>

#include "Games/Solitaire/Card.h"
#include "Games/Solitaire/Pile.h"
#include "engine/core/Routine.h"
#include "engine/math/VectorInt.h"

namespace Quorvane::Vessaros::Solitaire {

class BigPile : public Pile {
 public:
  engine::Vector2Int window{-1, -1};
  std::vector<engine::Ref<engine::Transform>> cardPositions;  // front, middle, back
  engine::Ref<engine::GameObject> normalSprite, restartSprite;
  std::map<CardInfo, CardMovePtr> runningRoutines;  // flights of cards leaving the window

  void Update() override;

  void Setup(const std::vector<CardInfo>* initialCards) override;
  CardList Grab(const CardInfo& info) override;
  void Return(const CardList& moved) override;
  bool IsBigPile() const override { return true; }

  // A press on the stock's touch area: a draw, or a recycle once everything is drawn.
  void OnPress();
  void SpawnCards(bool removedCard);
  // After the last shown card was played elsewhere: the window closes the gap.
  void UpdateAfterRemoval();
  void DestroyCards();
  engine::Routine WaitCoroutines(std::vector<CardMovePtr> routines);

  static void Reflect(engine::Reflector<BigPile>& r);

 private:
  engine::Routine ReturnRoutine(CardList moved);
  engine::Routine RecycleRoutine();
  void ShowSprites();
};

}  // namespace Quorvane::Vessaros::Solitaire
