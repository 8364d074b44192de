#pragma once
// Memory for two people, or red against the computer (blue). The cards fly onto the table during
// the countdown, face down: as many as the difficulty deals, with half as many pictures chosen at
// random, each on two cards. The player of the turn turns two cards: a pair scores, flies off to
// the scorer's side and the same player goes on; a miss turns every card back and passes the
// turn. When the table is empty the higher score wins, equal scores going to blue.
//
// The template (Resources/06_MEMORY.json) authors the cards (distinct IDs, at least as many as the
// largest deal), the pictures, the position tables of the two smaller deals, the spots of a pair's
// exit and every time, curve and sound. A deal that is odd, larger than the cards or than twice
// the pictures, a flip scale of 1 or a time of 0 that a motion divides by is refused with an error
// naming the field, and the game closes.
#include <memory>
#include <optional>
#include <vector>

#include "Games/Memory/MemoryBot.h"
#include "Games/Memory/MemoryCard.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Camera;
class Sprite;
}

namespace Quorvane::Vessaros::Memory {

class MemoryController : public ControllerLivello {
 public:
  static inline MemoryController* instance = nullptr;

  std::vector<engine::Ref<MemoryCard>> cards;           // authored; the cards on the table once dealt
  std::vector<std::shared_ptr<engine::Sprite>> pictures;  // equal names make a pair
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::Transform> leftPoint, rightPoint, redLeavePoint, blueLeavePoint;
  std::vector<engine::Vector3> easyPositions, mediumPositions;  // by card ID
  int numCardsEasy = 12, numCardsMedium = 16, numCardsHard = 24;
  float cardTripTime = 0.5f;
  float timeBetweenCards = 0.05f;
  engine::Curve cardEnterCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
  float maxCardAngle = 6;
  bool cardsStartInMiddle = false;
  float cardFlipTime = 0.3f;
  float cardFlipScale = 1.15f;
  engine::Vector2 shadowOffset{0.08f, -0.12f};
  engine::Vector2 shadowOffsetAtFlipLimit{0.3f, -0.45f};
  engine::Vector2 scaleAfterMatch{0.6f, 0.6f};
  float timeToGoMiddle = 0.4f;
  engine::Curve curveToGoMiddle = engine::Curve::EaseInOut(0, 0, 1, 1);
  float timeToLeaveScreen = 0.4f;
  engine::Curve curveToLeaveScreen = engine::Curve::EaseInOut(0, 0, 1, 1);
  ClipAudio cardFlyAudio, cardFlipAudio, cardFlyAfterScoreAudio, scoreAudio;

  float timeLookingFlippedCards = 1;
  float timeToAllowTapAfterYourTurn = 0.5f;
  float timeBetweenFlipAndFly = 0.4f;
  float delayForBotToFlipCards = 0.6f;
  float backgroundChangeColorTime = 0.4f;

  int turn = 0;  // Giocatore: 0 red, 1 blue
  std::vector<MemoryCard*> chosenCards;  // the cards turned this turn
  std::optional<MemoryBot> bot;          // against the computer

  void Awake() override;
  void OnDestroy() override;
  void Inizializza() override { inizializzato = true; }

  void AddCard(MemoryCard* card) { chosenCards.push_back(card); }
  void RemoveCard(MemoryCard* card);
  void PlayCardFlipAudio();
  void ChangeBackgroundColor();
  // The number of cards the difficulty setting deals.
  int CarteDaDistribuire() const;
  std::vector<MemoryCard*> CarteInTavola() const;

  static void Reflect(engine::Reflector<MemoryController>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine GameRoutine();
  engine::Routine Sfuma(float tempo);
  engine::ResetOnCopy<engine::RoutineHandle> sfumatura_;
};

}  // namespace Quorvane::Vessaros::Memory
