#pragma once
// One of the four foundations: an ace of its `suit`, then the numbers of that suit in order. Only
// the top card has a card object; the values below it are kept in `cards` without one. Cards
// arrive one at a time.
#include "Games/Solitaire/Pile.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Solitaire {

class TargetPile : public Pile {
 public:
  Suit suit = Suit::HEARTS;  // the one suit this foundation takes
  engine::Ref<engine::SpriteRenderer> background;
  engine::Color defaultColor{1, 1, 1, 0.25f};
  engine::Color highlightColor{1, 0.76f, 0.03f, 0.8f};

  void Setup(const std::vector<CardInfo>* initialCards) override;
  void Insert(const CardList& moved) override;  // with the placing sound
  // Lifts the top card (whatever `info` says) and gives the new top a card object.
  CardList Grab(const CardInfo& info) override;
  void Return(const CardList& moved) override;  // without the placing sound
  bool CanPlaceHere(const CardInfo& info) const override;
  bool IsTargetPile() const override { return true; }
  void Highlight(bool state) override;

  static void Reflect(engine::Reflector<TargetPile>& r);

 private:
  engine::Routine InsertRoutine(CardList moved, bool withSound);
};

}  // namespace Quorvane::Vessaros::Solitaire
