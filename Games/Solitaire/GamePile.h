#pragma once
// One of the seven columns: face-down cards at the bottom, then a run of face-up cards, each one
// lower than the card below it and of the other colour. Only a king goes on an empty column.
// Every value of a column has a card object; cards sit `hiddenDistance` apart while face down and
// `verticalDistance` apart while face up.
#include "Games/Solitaire/Pile.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"

namespace engine {
class SpriteRenderer;
}

namespace Quorvane::Vessaros::Solitaire {

class GamePile : public Pile {
 public:
  engine::Ref<engine::SpriteRenderer> background;
  engine::Color defaultColor{1, 1, 1, 0.25f};
  engine::Color highlightColor{1, 0.76f, 0.03f, 0.8f};

  void Setup(const std::vector<CardInfo>* initialCards) override;
  void Insert(const CardList& moved) override;
  // Lifts `info` and every card above it (empty, and unlocked, when the value is not here).
  CardList Grab(const CardInfo& info) override;
  void Return(const CardList& moved) override;
  bool CanPlaceHere(const CardInfo& info) const override;
  bool IsGamePile() const override { return true; }
  void Highlight(bool state) override;

  // Turns the top card face up (with the flip sound) when it is face down.
  void TryRevealPileEnd();
  // The deal: one card object per value, `delay` seconds apart (0: one frame), only the top
  // card face up.
  engine::Routine AnimateRoutine(float delay);

  static void Reflect(engine::Reflector<GamePile>& r);

 private:
  engine::Routine InsertRoutine(CardList moved);
};

}  // namespace Quorvane::Vessaros::Solitaire
