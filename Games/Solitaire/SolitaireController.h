#pragma once
// Solitaire for one player: the shuffled deck is dealt into seven columns (column j gets j cards,
// only the top one face up) and the stock; the player builds the four foundations from ace to
// king. There is no undo and no way to lose; the player leaves through the shell's exit control.
//
// A press on a face-up card starts its drag (Card); the stock handles its own presses (BigPile).
// Once the stock is empty and no card is face down, the game is decided: the win effect shows,
// the remaining cards fly to the foundations by themselves, and a single-player win is reported.
//
// Score: + `reachGamePile` for a card from the draw window onto a column, + `reachTargetPile` for
// any card onto a foundation, - `reachTargetPile` for a card from a foundation onto a column,
// + `revealCard` for a column card turned face up in play, and the `resetBigPile` entry of the
// difficulty for each recycle of the stock. It never goes below 0.
//
// Every tuning value is authored (Resources/60_SOLITAIRE.json). The lists the game indexes are
// checked when the game is created: `gamePiles` 7, `targetPiles` 4 with one foundation per suit,
// `numberSprites` 14 (indexed by number 1 to 13), `suitSprites` 7, `pitches` 13, `resetBigPile`
// one entry per difficulty, the stock's `cardPositions` 3; a bad value is an error naming the
// field, and the game closes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Games/Solitaire/BigPile.h"
#include "Games/Solitaire/Card.h"
#include "Games/Solitaire/GamePile.h"
#include "Games/Solitaire/TargetPile.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
class Sprite;
}  // namespace engine

namespace Quorvane::Vessaros::Solitaire {

class SolitaireController : public ControllerLivello {
 public:
  static SolitaireController* instance;  // the running game, or null

  engine::Ref<engine::Camera> myCamera;  // turns pointer positions into world positions
  engine::Ref<Card> cardPrefab;          // the template of one card
  engine::Ref<BigPile> bigPile;
  std::vector<engine::Ref<GamePile>> gamePiles;      // the seven columns, left to right
  std::vector<engine::Ref<TargetPile>> targetPiles;  // the four foundations
  std::vector<std::shared_ptr<engine::Sprite>> numberSprites;  // by number 1 to 13 (entry 0 unused)
  std::vector<std::shared_ptr<engine::Sprite>> suitSprites;    // 0-3 by Suit, 4-6 jack, queen, king
  engine::Ref<engine::GameObject> winParticle;                 // shown when the game is decided

  float verticalDistance = 0.5f;  // spacing of face-up cards in a column and of dragged cards
  float hiddenDistance = 0.3f;    // spacing of face-down cards
  engine::Vector2 targetPileDistance{1, 1};  // how near to a foundation a dragged card counts
  float verticalOffset = 1;       // how far above a column's top a dragged card may still be
  float horizontalDistance = 1;   // how near in x to a column a dragged card must be
  engine::Color redColor{0.85f, 0.16f, 0.16f, 1};
  engine::Color blackColor{0.13f, 0.13f, 0.13f, 1};
  float moveDuration = 0.2f;           // a card settling on a pile
  float bigPileDuration = 0.2f;        // cards flying in and out of the draw window
  float bigPileReturnDuration = 0.2f;  // a card coming back into the window
  float winAnimationDelay = 1;         // pause after the win effect
  engine::Curve accelerationCurve;     // the easing of every card move
  int reachGamePile = 0;
  int reachTargetPile = 0;
  int revealCard = 0;
  std::vector<int> resetBigPile;  // by difficulty
  int score = 0;
  ClipAudio moveCardSound, flipCardSound, moveToTargetSound, returnToBigPileSound, winGameSound;
  std::vector<float> pitches;  // pitch of moveToTargetSound by number - 1
  bool isEnding = false;       // the automatic finish has begun

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void OnDestroy() override;

  void InitCards();
  Card* Instantiate(const CardInfo& info, engine::Transform* parent);
  Card* GetCard(const CardInfo& info) const;
  void Destroy(const CardInfo& info, bool onlyReference);
  void AddToScore(int value);
  void UpdateBigPile();
  void ResetHighlight();
  void UpdateUnrevealedCards();
  // The pile a tap sends the lifted cards to, or null.
  Pile* GetFirstAvailablePosition(const Card& origin, const std::vector<CardInfo>& excluded) const;
  // The pile under a dragged card, or null.
  Pile* GetAvailablePile(const Card& card, bool draggingMultipleCards) const;
  TargetPile* GetPossibleTargetPile(const CardInfo& info) const;
  void TryEndAnimation();

  // Every card object that exists, by value.
  const std::map<CardInfo, engine::Ref<Card>>& cardObjects() const { return run_.cardObjects; }
  bool dealt() const { return run_.dealt; }

  // The primary pointer (the first finger on the screen, else the left mouse button): its pixel
  // position while it is held, and whether it went down in this frame.
  static bool PointerHeld(engine::Vector2& at);
  static bool PointerDown(engine::Vector2& at);
  // The world point under a screen pixel, through `myCamera`.
  engine::Vector3 ScreenToWorld(engine::Vector2 pixel) const;

  static void Reflect(engine::Reflector<SolitaireController>& r);

 private:
  struct Run {
    std::map<CardInfo, engine::Ref<Card>> cardObjects;
    bool dealt = false;
  };
  engine::ResetOnCopy<Run> run_;

  std::string ErroreTemplate() const;
  engine::Routine DealRoutine();
  engine::Routine EndRoutine();
};

}  // namespace Quorvane::Vessaros::Solitaire
