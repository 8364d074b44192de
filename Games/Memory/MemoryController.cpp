/*
 * Runs a match of pairs from one long coroutine. Awake publishes the instance, checks the template
 * and starts GameRoutine, which deals the cards, hands out the pictures, draws who starts and then
 * loops over turns until the table is empty. Each turn waits for two entries in chosenCards,
 * filled by presses or by the bot, and then either removes the pair or turns the cards back and
 * passes the turn. The coroutine keeps in step with the cards by waiting on their flags, so a
 * change to when a card sets or clears them also changes the flow here.
 */
#include "Games/Memory/MemoryController.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/Touchable.h"

namespace Quorvane::Vessaros::Memory {

namespace {

// Sorts by a random key per element. The comparison looks at the key alone, so T needs no ordering
// of its own.
template <class T>
void Mescola(std::vector<T>& lista) {
  std::vector<std::pair<float, T>> chiavi;
  for (auto& x : lista) chiavi.emplace_back(engine::Random::value(), std::move(x));
  std::stable_sort(chiavi.begin(), chiavi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  lista.clear();
  for (auto& [k, x] : chiavi) lista.push_back(std::move(x));
}

}  // namespace

std::string MemoryController::ErroreTemplate() const {
  std::set<int> ids;
  for (const auto& c : cards) {
    if (!c) return "cards holds an empty entry";
    if (!c->picture || !c->front || !c->back || !c->shadow)
      return "cards: " + c->gameObject().name + " needs its picture, front, back and shadow";
    // The ID is both the index into the position tables and the bot's key, so a repeated one would
    // seat two cards in one place and merge them in its memory.
    if (!ids.insert(c->ID).second) return "cards: ID " + std::to_string(c->ID) + " is used twice";
  }
  for (const auto& p : pictures)
    if (!p) return "pictures holds an empty entry";
  // Each picture covers two cards: 20 cards with 8 pictures allow at most 16.
  const int massimo = static_cast<int>(std::min(cards.size(), 2 * pictures.size()));
  for (auto [nome, n] : {std::pair{"numCardsEasy", numCardsEasy}, std::pair{"numCardsMedium", numCardsMedium},
                         std::pair{"numCardsHard", numCardsHard}})
    if (n < 2 || n % 2 != 0 || n > massimo)
      return std::string(nome) + " must be even, at least 2 and at most " + std::to_string(massimo) + ", found " +
             std::to_string(n);
  if (cardFlipScale == 1) return "cardFlipScale must differ from 1";
  // The card routines divide the frame time by these durations. The negated test also turns away a
  // NaN.
  for (auto [nome, v] : {std::pair{"cardFlipTime", cardFlipTime}, std::pair{"cardTripTime", cardTripTime},
                         std::pair{"timeToGoMiddle", timeToGoMiddle}, std::pair{"timeToLeaveScreen", timeToLeaveScreen}})
    if (!(v > 0)) return std::string(nome) + " must be above 0, found " + std::to_string(v);
  if (punteggioPerVincere < 1) return "punteggioPerVincere must be above 0";
  if (!cam) return "cam is missing";
  if (!leftPoint || !rightPoint || !redLeavePoint || !blueLeavePoint)
    return "leftPoint, rightPoint, redLeavePoint and blueLeavePoint are needed";
  return {};
}

void MemoryController::Awake() {
  // Set before the check because cards look the controller up while they are being created; they
  // ask TemplateAccettato before they move.
  instance = this;
  MemoryCard::shadowOffset = shadowOffset;
  MemoryCard::shadowOffsetAtFlipLimit = shadowOffsetAtFlipLimit;
  if (RifiutaTemplate("MemoryController", ErroreTemplate())) return;
  // Comes before the MoveOut calls, which read impostazioneDifficolta to choose a position table.
  ControllerLivello::Awake();
  if (CPU)
    if (Controller* c = controller.get()) c->ShowBannerAd();
  // Cards created before this step go to their starting places now.
  for (const auto& c : cards)
    if (!c->movedOut) c->MoveOut();
  StartCoroutine(GameRoutine());
  // Presses stay off through the deal and the wait that follows, until the first turn sets canTap.
  canTap = false;
  if (CPU) {
    const engine::Vector2 i = impostazioneDifficolta == Difficolta::Easy     ? intervalloDifficoltaEasy
                              : impostazioneDifficolta == Difficolta::Medium ? intervalloDifficoltaMedium
                                                                             : intervalloDifficoltaHard;
    bot.emplace(i.x, i.y);
  }
}

void MemoryController::OnDestroy() {
  // Clears the pointer only while it is still this controller's, so a newer one that has taken
  // over keeps its place.
  if (instance == this) instance = nullptr;
}

int MemoryController::CarteDaDistribuire() const {
  switch (impostazioneDifficolta) {
    case Difficolta::Easy: return numCardsEasy;
    case Difficolta::Medium: return numCardsMedium;
    default: return numCardsHard;
  }
}

std::vector<MemoryCard*> MemoryController::CarteInTavola() const {
  std::vector<MemoryCard*> out;
  for (const auto& c : cards)
    if (c) out.push_back(c.get());
  return out;
}

// Takes the card off the list but leaves the object alive, since it still has to fly away.
void MemoryController::RemoveCard(MemoryCard* card) {
  std::erase_if(cards, [card](const engine::Ref<MemoryCard>& r) { return r.get() == card; });
}

void MemoryController::PlayCardFlipAudio() { AudioManagerExtensionMethod::Play(cardFlipAudio); }

void MemoryController::ChangeBackgroundColor() {
  // A fade still running is stopped first; otherwise two coroutines would write the background
  // colour in the same frames.
  if (sfumatura_.id) StopCoroutine(sfumatura_);
  sfumatura_ = StartCoroutine(Sfuma(backgroundChangeColorTime));
}

engine::Routine MemoryController::Sfuma(float tempo) {
  engine::Camera* c = cam.get();
  Controller* k = controller.get();
  if (!c || !k) co_return;
  // Starts from the colour on screen, so a fade that cuts another short goes on without a jump. A
  // time of 0 skips the loop and sets the target at once.
  const engine::Color da = c->backgroundColor;
  const engine::Color a = turn == static_cast<int>(Giocatore::BLU) ? k->coloreBlu : k->coloreRosso;
  float t = 0;
  while (tempo > 0 && t < 1) {
    t += engine::Time::deltaTime() / tempo;
    if (t >= 1) break;
    c->backgroundColor = engine::Color::Lerp(da, a, t);
    co_await engine::NextFrame{};
  }
  c->backgroundColor = a;
}

engine::Routine MemoryController::GameRoutine() {
  // The deal.
  engine::WaitUntil tuttiFuori{[this] {
    return std::all_of(cards.begin(), cards.end(), [](const auto& c) { return !c || c->movedOut; });
  }};
  co_await tuttiFuori;
  // The first n cards play; the rest are switched off and dropped from the list, so the loop below
  // can end when the list is empty.
  const size_t n = static_cast<size_t>(CarteDaDistribuire());
  for (size_t i = n; i < cards.size(); ++i)
    if (MemoryCard* c = cards[i].get()) c->gameObject().SetActive(false);
  cards.resize(n);
  // Works on a copy, so the authored list keeps its order. For 12 cards, 6 random pictures are
  // kept and each is doubled after the deal.
  std::vector<std::shared_ptr<engine::Sprite>> scelte = pictures;
  Mescola(scelte);
  scelte.resize(n / 2);
  for (size_t i = 0; i < n; ++i) {
    float angolo = engine::Random::Range(-maxCardAngle, maxCardAngle);
    // With two people about half the cards are dealt upside down: a limit of 10 gives angles from
    // -10 to 10, or from 170 to 190.
    if (!CPU && engine::Random::value() < 0.5f) angolo += 180;
    MemoryCard* c = cards[i].get();
    c->JoinTable(cardEnterCurve, cardTripTime, angolo);
    if (engine::SortingGroup* g = c->sortingGroup.get()) {
      // Later cards get a higher order and fly over earlier ones. JoinTableRoutine switches the
      // group off again when the card lands.
      g->sortingOrder = static_cast<int>(i) + 10;
      g->SetEnabled(true);
    }
    AudioManagerExtensionMethod::Play(cardFlyAudio);
    co_await engine::WaitForSeconds{timeBetweenCards};
  }
  std::vector<std::shared_ptr<engine::Sprite>> doppie;
  for (const auto& p : scelte) {
    doppie.push_back(p);
    doppie.push_back(p);
  }
  Mescola(doppie);
  // The cards are still face down and cannot be pressed yet, so the pictures can be set without
  // being seen.
  for (size_t i = 0; i < n; ++i) cards[i]->SetPicture(doppie[i]);
  engine::WaitUntil conto{[this] { return inizializzato; }};
  co_await conto;

  // Who starts.
  turn = engine::Random::value() < 0.5f ? static_cast<int>(Giocatore::ROSSO) : static_cast<int>(Giocatore::BLU);
  if (Controller* k = controller.get()) k->Turno(static_cast<Giocatore>(turn));
  sfumatura_ = StartCoroutine(Sfuma(1));

  // A match leaves turn as it is, so the same player goes again; a miss passes it on.
  while (!cards.empty()) {
    const Giocatore giocatore = static_cast<Giocatore>(turn);
    if (CPU) {
      // Against the computer taps are open on red's turns alone.
      canTap = giocatore == Giocatore::ROSSO;
      if (giocatore == Giocatore::BLU && bot) {
        // Filling chosenCards here means the wait for two cards passes as soon as both shows have
        // been started.
        chosenCards = bot->GetBotCards(CarteInTavola());
        co_await engine::WaitForSeconds{delayForBotToFlipCards};
        for (size_t i = 0; i < chosenCards.size() && i < 2; ++i) {
          if (i == 1) co_await engine::WaitForSeconds{1};
          // Never a card still turning back: its hide would end face down over a shown face.
          MemoryCard* carta = chosenCards[i];
          engine::WaitUntil ferma{[carta] { return !carta->animating && !carta->IsTurning(); }};
          co_await ferma;
          carta->Show();
        }
      }
    } else {
      canTap = true;
    }
    engine::WaitUntil due{[this] { return chosenCards.size() >= 2; }};
    co_await due;
    // The bot remembers the cards of both players, including the ones it turned itself.
    if (bot) bot->AddAllCards(chosenCards);
    canTap = false;
    MemoryCard* a = chosenCards[0];
    MemoryCard* b = chosenCards[1];
    if (a->GetIconName() == b->GetIconName()) {
      co_await engine::WaitForSeconds{timeBetweenFlipAndFly};
      // The second card may have begun its flip just before, so the pause alone does not prove
      // that both have finished.
      engine::WaitUntil girate{[a, b] { return !a->IsTurning() && !b->IsTurning(); }};
      co_await girate;
      AudioManagerExtensionMethod::Play(scoreAudio);
      AumentaPunteggioGiocatore(giocatore, 1, true, nullptr, 0, TipoCalcoloDifficolta::Elastico);
      // Matched cards are still face up, so if they stayed on the list the next miss would turn
      // them over in flight.
      RemoveCard(a);
      RemoveCard(b);
      AudioManagerExtensionMethod::Play(cardFlyAfterScoreAudio);
      // The card further left goes through leftPoint and the other through rightPoint, so their
      // paths do not cross. With equal positions they still take one point each.
      const bool sinistra = a->transform().position().x < b->transform().position().x;
      engine::Transform* meta = (giocatore == Giocatore::BLU ? blueLeavePoint : redLeavePoint).get();
      const engine::Vector3 fuori = meta ? meta->position() : engine::Vector3::zero();
      a->LeaveTable(sinistra, turn, scaleAfterMatch, fuori);
      b->LeaveTable(!sinistra, turn, scaleAfterMatch, fuori);
      if (bot) bot->RemoveAll({a, b});
      chosenCards.clear();
      if (!cards.empty()) {
        co_await engine::WaitForSeconds{1};
      } else {
        // Waits for both legs of LeaveTable, so the last pair is gone before the win is announced.
        // Equal scores go to blue.
        co_await engine::WaitForSeconds{timeToGoMiddle + timeToLeaveScreen};
        Vittoria(punteggioBlu >= punteggioRosso ? Giocatore::BLU : Giocatore::ROSSO, 0);
      }
    } else {
      co_await engine::WaitForSeconds{timeLookingFlippedCards};
      // Both faces are up before they turn back, so that no hide is skipped by a show still
      // under way.
      engine::WaitUntil girate{[a, b] { return !a->IsTurning() && !b->IsTurning(); }};
      co_await girate;
      AudioManagerExtensionMethod::Play(cardFlipAudio);
      // Called on the whole table, but the face-down cards ignore it and just the two shown ones
      // turn.
      for (MemoryCard* c : CarteInTavola()) c->Hide();
      chosenCards.clear();
      // Swaps the players, which relies on their two Giocatore values being 0 and 1.
      turn = 1 - turn;
      if (Controller* k = controller.get()) k->Turno(static_cast<Giocatore>(turn));
      ChangeBackgroundColor();
      // canTap is set again at the top of the loop, so this pause is what holds back the next
      // player's first press.
      co_await engine::WaitForSeconds{timeToAllowTapAfterYourTurn};
    }
  }
}

void MemoryController::Reflect(engine::Reflector<MemoryController>& r) {
  ENGINE_FIELDS(r, cards, pictures, cam, leftPoint, rightPoint, redLeavePoint, blueLeavePoint, easyPositions,
                mediumPositions, numCardsEasy, numCardsMedium, numCardsHard, cardTripTime, timeBetweenCards,
                cardEnterCurve, maxCardAngle, cardsStartInMiddle, cardFlipTime, cardFlipScale, shadowOffset,
                shadowOffsetAtFlipLimit, scaleAfterMatch, timeToGoMiddle, curveToGoMiddle, timeToLeaveScreen,
                curveToLeaveScreen, cardFlyAudio, cardFlipAudio, cardFlyAfterScoreAudio, scoreAudio,
                timeLookingFlippedCards, timeToAllowTapAfterYourTurn, timeBetweenFlipAndFly, delayForBotToFlipCards,
                backgroundChangeColorTime);
  // These pauses may be 0. The four durations used as divisors have no limit here; ErroreTemplate
  // refuses them at 0 or below.
  r.Limit(&MemoryController::timeBetweenCards, 0, 5)
      .Limit(&MemoryController::timeLookingFlippedCards, 0, 10)
      .Limit(&MemoryController::timeToAllowTapAfterYourTurn, 0, 10)
      .Limit(&MemoryController::timeBetweenFlipAndFly, 0, 10)
      .Limit(&MemoryController::delayForBotToFlipCards, 0, 10)
      .Limit(&MemoryController::backgroundChangeColorTime, 0, 10);
}

}  // namespace Quorvane::Vessaros::Memory

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Memory::MemoryController, Quorvane::Vessaros::ControllerLivello)
