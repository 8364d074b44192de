#pragma once
// One card on the table: its value, its face (up or down), the pile it lies on, and the gestures
// that start on it.
//
// The card template carries a 2D box (the touch area, live only while the card is face up), the
// face-down group `back`, the face-up group `front` and seven sprites drawn in three layers:
// `border` at n, `backSprite` and `frontSprite` at n + 1, and `backDecalSprite`, `numberSprite`,
// `suitSmall`, `suitCenter` at n + 2 (SetSortingLayer(n)).
//
// A press on a face-up card of an unlocked pile (SolitaireController picks the card) starts the
// drag routine: the pile's Grab lifts the card (a column gives the run above it too), the lifted
// cards follow the finger, and the pile under them lights up. On release, a quick tap (under
// 0.2 s and 50 pixels) sends the cards to the first pile that takes them; a drag puts them on the
// lit pile, or back where they came from.
//
// Moves are CardMove steps: each frame one Step advances the card along the controller's
// `accelerationCurve`. Piles step several of them together; Move runs one as a routine.
#include <functional>
#include <memory>

#include "Games/Solitaire/CardInfo.h"
#include "Games/Solitaire/Pile.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace engine {
class SpriteRenderer;
class BoxCollider2D;
}  // namespace engine

namespace Quorvane::Vessaros::Solitaire {

class Card;

// A card's move to a position over a duration, advanced one frame per Step. With a duration of at
// most 0.005 s the card is put there at once. The end callback runs when the card arrives; the
// move reports its end one Step later. A card destroyed on the way ends the move quietly.
class CardMove {
 public:
  CardMove(engine::Ref<Card> card, engine::Vector3 endPosition, float duration, bool local,
           std::function<void()> endCallback);
  // Advances one frame; false once the move has ended.
  bool Step();
  bool running() const { return phase_ != Phase::Ended; }
  // Ends the move where the card is, without the callback.
  void Stop() { phase_ = Phase::Ended; }

 private:
  enum class Phase { NotStarted, Moving, Arrived, Ended };
  bool Place(const engine::Vector3& p);
  engine::Ref<Card> card_;
  engine::Vector3 start_, end_;
  float duration_;
  bool local_;
  std::function<void()> endCallback_;
  float t_ = 0;
  Phase phase_ = Phase::NotStarted;
};
using CardMovePtr = std::shared_ptr<CardMove>;

// Advances every move of the list once per frame (skipping absent ones) until none runs; the
// first advance happens at once.
engine::Routine StepMoves(std::vector<CardMovePtr> moves);

class Card : public engine::Component {
 public:
  // Draw-order bases.
  static constexpr int GAMEPILE = 10;
  static constexpr int BIGPILE = 100;
  static constexpr int TARGETPILE = 100;
  static constexpr int SELECTED = 1000;
  static constexpr int FLYING = 2000;  // a card flying to a foundation in the automatic finish

  CardInfo info;
  bool isRevealed = false;
  engine::Ref<Pile> currentPile;
  engine::Ref<engine::GameObject> back, front;
  engine::Ref<engine::SpriteRenderer> border, backSprite, backDecalSprite, frontSprite, numberSprite, suitSmall,
      suitCenter;
  engine::Color highlightColor{1, 0.88f, 0.51f, 1};  // the face while the card's pile is lit
  float clickTime = 0;                               // game time of the press
  engine::Vector2 clickPosition;                     // screen pixels of the press
  bool locked = false;                               // being dragged or moved

  // Bound by SetPile to the current pile's Grab and Return.
  std::function<CardList(const CardInfo&)> OnGrab;
  std::function<void(const CardList&)> OnReturn;

  void SetValues(const CardInfo& value, bool revealed, Pile* pile);
  void SetPile(Pile* pile);
  void SetSortingLayer(int n);
  void OffsetSortingLayer(int offset);
  int sortingLayer() const;  // the border's draw order
  void Highlight(bool state);
  void Reveal(bool playSound);
  void Hide(bool playSound);
  // The controller's call when the finger comes down on this card.
  void OnClick();
  void EndDrag(const CardList& movedCards, Pile* highlightedPile);
  void Move(engine::Vector3 endPosition, float duration, bool local, std::function<void()> endCallback = nullptr);
  CardMovePtr MoveRoutine(engine::Vector3 endPosition, float duration, bool local,
                          std::function<void()> endCallback = nullptr);
  bool IsOnPileEnd() const;
  static bool OppositeSuit(Suit a, Suit b) { return CardInfo::IsRed(a) != CardInfo::IsRed(b); }

  engine::BoxCollider2D* touchArea() const;

  static void Reflect(engine::Reflector<Card>& r);

 private:
  struct Run {
    engine::Vector2 lastPointer;  // the pointer's last pixel while held, for the tap test
  };
  engine::ResetOnCopy<Run> run_;
  engine::Routine Drag();
};

}  // namespace Quorvane::Vessaros::Solitaire
