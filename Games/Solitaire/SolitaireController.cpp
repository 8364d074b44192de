/*
 * Runs one game from deal to win: it checks the configured parts, shuffles and lays out the cards,
 * turns presses into drags, decides which pile may take a card, keeps the score and plays the
 * automatic finish. Cards and piles reach it through the static instance and find card objects by
 * value in run_.cardObjects, which Instantiate fills and Destroy shrinks. The template must be
 * accepted before Inizializza deals or Update reacts. Columns call TryEndAnimation after receiving
 * cards, and it starts EndRoutine once no face-down card or stock is left.
 */
#include "Games/Solitaire/SolitaireController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/Controller/Controller.h"
#include "toolkit/Tocco/EventSystemUtil.h"

namespace Quorvane::Vessaros::Solitaire {

using Quorvane::Shared::Utils::EventSystemUtil;

SolitaireController* SolitaireController::instance = nullptr;

namespace {

constexpr int kColumns = 7;
constexpr int kFoundations = 4;

// Counts the filled entries, so that comparing with the list's size reveals empty slots.
template <class T>
int Set(const std::vector<T>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const auto& r) { return static_cast<bool>(r); }));
}

}  // namespace

// Returns the first problem found, or an empty string when the setup is complete. The order
// matters: later checks dereference entries that earlier ones have proved to be set.
std::string SolitaireController::ErroreTemplate() const {
  if (!myCamera) return "myCamera is missing";
  if (!cardPrefab) return "cardPrefab is missing";
  if (!cardPrefab->GetComponent<engine::BoxCollider2D>()) return "cardPrefab needs a 2D box as its touch area";
  if (!cardPrefab->border || !cardPrefab->frontSprite || !cardPrefab->numberSprite || !cardPrefab->suitSmall ||
      !cardPrefab->suitCenter || !cardPrefab->back || !cardPrefab->front)
    return "cardPrefab needs its two face groups and its sprites";
  if (!bigPile) return "bigPile is missing";
  if (bigPile->cardPositions.size() < 3 || Set(bigPile->cardPositions) < static_cast<int>(bigPile->cardPositions.size()))
    return "cardPositions of the stock needs at least 3 spots, found " + std::to_string(Set(bigPile->cardPositions));
  if (gamePiles.size() != kColumns || Set(gamePiles) != kColumns)
    return "gamePiles needs " + std::to_string(kColumns) + " columns, found " + std::to_string(Set(gamePiles));
  if (targetPiles.size() != kFoundations || Set(targetPiles) != kFoundations)
    return "targetPiles needs " + std::to_string(kFoundations) + " foundations, found " + std::to_string(Set(targetPiles));
  for (int s = 0; s < kFoundations; ++s) {
    // Four foundations with exactly one per suit; the entries can be dereferenced because the
    // check above rejects empty slots.
    const auto n = std::count_if(targetPiles.begin(), targetPiles.end(),
                                 [s](const auto& t) { return static_cast<int>(t->suit) == s; });
    if (n != 1) return "targetPiles needs one foundation of each suit";
  }
  // The size test comes first, so begin() + 1 is valid when the entries are examined.
  if (numberSprites.size() != 14 || std::any_of(numberSprites.begin() + 1, numberSprites.end(), [](auto& s) { return !s; }))
    return "numberSprites needs 14 entries (by number 1 to 13, entry 0 unused), found " + std::to_string(numberSprites.size());
  if (suitSprites.size() != 7 || Set(suitSprites) != 7)
    return "suitSprites needs 7 sprites (4 suits, jack, queen, king), found " + std::to_string(Set(suitSprites));
  if (pitches.size() != 13) return "pitches needs 13 entries (by number 1 to 13), found " + std::to_string(pitches.size());
  if (resetBigPile.size() < 3)
    return "resetBigPile needs an entry for each of the 3 difficulties, found " + std::to_string(resetBigPile.size());
  // Written as !(value >= 0) so that NaN is refused as well; infinity is caught by isfinite.
  for (const auto& [name, value] : {std::pair{"moveDuration", moveDuration}, std::pair{"bigPileDuration", bigPileDuration},
                                    std::pair{"bigPileReturnDuration", bigPileReturnDuration},
                                    std::pair{"winAnimationDelay", winAnimationDelay}})
    if (!(value >= 0) || !std::isfinite(value)) return std::string(name) + " must be a time of 0 or more seconds";
  return {};
}

void SolitaireController::Awake() {
  // Set before the template check, so the static pointer is valid even when the setup is refused
  // and the rest of Awake is skipped.
  instance = this;
  if (RifiutaTemplate("SolitaireController", ErroreTemplate())) return;
  ControllerLivello::Awake();
  canTap = false;
  if (Controller* c = controller.get()) {
    c->ShowBannerAd();
    c->ShowUIPunteggio(true);
    c->MettiUIPunteggioInBasso();
    c->MettiUIEsciInBasso();
  }
}

void SolitaireController::Inizializza() {
  ControllerLivello::Inizializza();
  if (TemplateAccettato()) InitCards();
}

void SolitaireController::OnDestroy() {
  // Clears the pointer only if it is still this object's, so a controller that has since replaced
  // it stays reachable.
  if (instance == this) instance = nullptr;
}

void SolitaireController::InitCards() { StartCoroutine(DealRoutine()); }

// Shuffles, fills the lists of the columns and the stock at once, and only then creates the column
// cards one after another. Code running during the animation therefore sees full lists whose card
// objects may not exist yet.
engine::Routine SolitaireController::DealRoutine() {
  std::vector<std::pair<float, CardInfo>> deck;
  for (int s = 0; s < 4; ++s)
    for (int n = 1; n <= 13; ++n) deck.push_back({engine::Random::value(), CardInfo{n, static_cast<Suit>(s)}});
  // Sorting by a random key per card gives the shuffle; equal keys keep their original order.
  std::stable_sort(deck.begin(), deck.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<CardInfo> values;
  for (const auto& [key, info] : deck) values.push_back(info);
  size_t next = 0;
  for (int j = 1; j <= kColumns; ++j) {
    // Column j takes the next j values: column 4 gets indices 6 to 9. The seven columns use 28,
    // which leaves 24 for the stock.
    std::vector<CardInfo> column(values.begin() + static_cast<std::ptrdiff_t>(next),
                                 values.begin() + static_cast<std::ptrdiff_t>(next + static_cast<size_t>(j)));
    next += static_cast<size_t>(j);
    if (GamePile* g = gamePiles[static_cast<size_t>(j - 1)].get()) g->Setup(&column);
  }
  std::vector<CardInfo> rest(values.begin() + static_cast<std::ptrdiff_t>(next), values.end());
  if (BigPile* b = bigPile.get()) b->Setup(&rest);
  // Awaited in turn, so a column starts only when the one before it is complete. A delay of 0
  // means one card per frame.
  for (const auto& g : gamePiles)
    if (GamePile* pile = g.get()) co_await pile->AnimateRoutine(0);
  // Until this is set, TryEndAnimation refuses to start the finish.
  run_.dealt = true;
}

// Touches take precedence over the mouse, and only the first touch counts. When nothing is held,
// the argument is left unwritten, so Drag keeps the last held position.
bool SolitaireController::PointerHeld(engine::Vector2& at) {
  const auto& touches = engine::Input::touches();
  if (!touches.empty()) {
    const engine::Touch& t = touches.front();
    if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) return false;
    at = t.position;
    return true;
  }
  if (engine::Input::GetMouseButton(0)) {
    const engine::Vector3 m = engine::Input::mousePosition();
    at = {m.x, m.y};
    return true;
  }
  return false;
}

// True only for the frame in which the press begins; PointerHeld covers the frames after it.
bool SolitaireController::PointerDown(engine::Vector2& at) {
  const auto& touches = engine::Input::touches();
  if (!touches.empty()) {
    const engine::Touch& t = touches.front();
    if (t.phase != engine::TouchPhase::Began) return false;
    at = t.position;
    return true;
  }
  if (engine::Input::GetMouseButtonDown(0)) {
    const engine::Vector3 m = engine::Input::mousePosition();
    at = {m.x, m.y};
    return true;
  }
  return false;
}

engine::Vector3 SolitaireController::ScreenToWorld(engine::Vector2 pixel) const {
  const engine::Camera* cam = myCamera.get();
  if (!cam) return {pixel.x, pixel.y, 0};
  engine::Vector3 w = cam->ScreenToWorldPoint({pixel.x, pixel.y, 0});
  // Flattened to the table's plane, since the camera's own depth would otherwise leak into card
  // positions.
  w.z = 0;
  return w;
}

void SolitaireController::Update() {
  if (!TemplateAccettato() || !canTap) return;
  engine::Vector2 at;
  if (!PointerDown(at) || EventSystemUtil::IsOverUI("UI", at)) return;
  const engine::Vector3 w = ScreenToWorld(at);
  Card* picked = nullptr;
  for (engine::Collider2D* hit : engine::Physics2D::OverlapPointAll({w.x, w.y})) {
    if (!hit) continue;
    // A press that meets the stock's own area picks no card here, even if a card lies under the
    // same point.
    if (hit->GetComponent<BigPile>()) return;
    Card* card = hit->GetComponent<Card>();
    // Overlapping cards all report a hit, and the one drawn highest wins: in a column, order 22
    // beats order 19.
    if (card && (!picked || card->sortingLayer() > picked->sortingLayer())) picked = card;
  }
  if (picked) picked->OnClick();
}

// Copies the card template and records the copy under its value, replacing an earlier entry for
// that value. The caller still has to call SetValues and set the position.
Card* SolitaireController::Instantiate(const CardInfo& info, engine::Transform* parent) {
  const Card* prefab = cardPrefab.get();
  if (!prefab) return nullptr;
  engine::GameObject* g = engine::Instantiate(prefab->gameObject(), parent);
  if (!g) return nullptr;
  g->name = "Carta " + info.ToString();
  g->SetActive(true);
  Card* card = g->GetComponent<Card>();
  if (card) run_.cardObjects[info] = engine::Ref<Card>(card);
  return card;
}

Card* SolitaireController::GetCard(const CardInfo& info) const {
  const auto it = run_.cardObjects.find(info);
  return it == run_.cardObjects.end() ? nullptr : it->second.get();
}

// With onlyReference the value is forgotten but its object lives on; otherwise the object is
// destroyed too. An unknown value is ignored.
void SolitaireController::Destroy(const CardInfo& info, bool onlyReference) {
  const auto it = run_.cardObjects.find(info);
  if (it == run_.cardObjects.end()) return;
  Card* card = it->second.get();
  if (BigPile* b = bigPile.get(); card && b && card->currentPile.get() == b) {
    // A move the stock is still running for this card is stopped without its callback and dropped
    // from the stock's map.
    if (auto f = b->runningRoutines.find(info); f != b->runningRoutines.end()) {
      if (f->second) f->second->Stop();
      b->runningRoutines.erase(f);
    }
  }
  run_.cardObjects.erase(it);
  if (!onlyReference && card) engine::Destroy(&card->gameObject());
}

void SolitaireController::AddToScore(int value) {
  if (value == 0) return;
  // The score never falls below zero: 5 with a change of -10 becomes 0, not -5.
  score = std::max(0, score + value);
  if (Controller* c = controller.get()) c->PuntoSingle(score, true);
}

void SolitaireController::UpdateBigPile() {
  if (BigPile* b = bigPile.get()) b->UpdateAfterRemoval();
}

void SolitaireController::ResetHighlight() {
  for (const auto& g : gamePiles)
    if (GamePile* p = g.get()) p->Highlight(false);
  for (const auto& t : targetPiles)
    if (TargetPile* p = t.get()) p->Highlight(false);
}

// Visits every column, not just the one that lost cards; columns with nothing to turn are left
// unchanged.
void SolitaireController::UpdateUnrevealedCards() {
  for (const auto& g : gamePiles)
    if (GamePile* p = g.get()) p->TryRevealPileEnd();
}

// Chooses the destination of a tap. Foundations come first, but only for a single card that is not
// on one already; then the columns are tried from first to last, skipping the card's own. Locked
// piles are passed over, and null means that nothing fits.
Pile* SolitaireController::GetFirstAvailablePosition(const Card& origin, const std::vector<CardInfo>& excluded) const {
  const Pile* from = origin.currentPile.get();
  if ((!from || !from->IsTargetPile()) && excluded.size() == 1)
    for (const auto& t : targetPiles)
      if (TargetPile* p = t.get(); p && p->CanPlaceHere(origin.info) && !p->locked) return p;
  for (const auto& g : gamePiles)
    if (GamePile* p = g.get(); p && p != from && p->CanPlaceHere(origin.info) && !p->locked) return p;
  return nullptr;
}

// Chooses the pile under a dragged card from the position of the pressed card, which is the lowest
// of its run. A run is never offered a foundation.
Pile* SolitaireController::GetAvailablePile(const Card& card, bool draggingMultipleCards) const {
  const engine::Vector3 at = card.transform().position();
  if (!draggingMultipleCards) {
    TargetPile* own = nullptr;
    for (const auto& t : targetPiles)
      if (TargetPile* p = t.get(); p && p->suit == card.info.suit) own = p;
    // Being near any foundation is enough: a heart held over the clubs foundation still gets the
    // hearts one, provided that accepts it.
    if (own && own->CanPlaceHere(card.info))
      for (const auto& t : targetPiles) {
        const TargetPile* p = t.get();
        if (!p) continue;
        const engine::Vector3 f = p->transform().position();
        if (std::fabs(f.x - at.x) <= targetPileDistance.x && std::fabs(f.y - at.y) <= targetPileDistance.y) return own;
      }
  }
  std::vector<GamePile*> candidates;
  for (const auto& g : gamePiles) {
    GamePile* p = g.get();
    if (!p) continue;
    const engine::Vector3 col = p->transform().position();
    // There is no lower limit on y, so a card held far below a short column still counts as over
    // it.
    if (at.y <= col.y + verticalOffset && std::fabs(col.x - at.x) <= horizontalDistance && p->CanPlaceHere(card.info))
      candidates.push_back(p);
  }
  if (candidates.empty()) return nullptr;
  if (candidates.size() == 1) return candidates.front();
  // Between two columns the nearer by x wins: distances 0.4 and 0.6 choose the first, and a tie
  // goes to the second.
  const float d0 = std::fabs(candidates[0]->transform().position().x - at.x);
  const float d1 = std::fabs(candidates[1]->transform().position().x - at.x);
  return d0 < d1 ? candidates[0] : candidates[1];
}

TargetPile* SolitaireController::GetPossibleTargetPile(const CardInfo& info) const {
  for (const auto& t : targetPiles)
    if (TargetPile* p = t.get(); p && p->CanPlaceHere(info)) return p;
  return nullptr;
}

// Starts the finish when the deal is done, the stock's list is empty and no existing card is face
// down. Callers may try it after any move, since isEnding lets it start only once.
void SolitaireController::TryEndAnimation() {
  if (isEnding || !run_.dealt) return;
  const BigPile* b = bigPile.get();
  if (!b || !b->cards.empty()) return;
  for (const auto& [info, ref] : run_.cardObjects)
    if (const Card* card = ref.get(); card && !card->isRevealed) return;
  // Presses are shut off before the routine starts, so the player cannot lift cards that it is
  // about to move.
  canTap = false;
  isEnding = true;
  StartCoroutine(EndRoutine());
}

// Sends the column tops to the foundations, at most one per pass, then reports the win. A pass
// that finds no taker just waits and tries again.
engine::Routine SolitaireController::EndRoutine() {
  if (engine::GameObject* w = winParticle.get()) {
    w->SetActive(true);
    if (auto* ps = w->GetComponent<engine::ParticleSystem>()) ps->Play();
  }
  AudioManagerExtensionMethod::Play(winGameSound);
  co_await engine::WaitForSeconds{winAnimationDelay};
  for (;;) {
    const bool empty = std::all_of(gamePiles.begin(), gamePiles.end(), [](const auto& g) { return !g || g->cards.empty(); });
    if (empty) break;
    for (const auto& g : gamePiles) {
      GamePile* column = g.get();
      if (!column || column->cards.empty()) continue;
      const CardInfo top = column->cards.back();
      TargetPile* foundation = GetPossibleTargetPile(top);
      if (!foundation) continue;
      // Taken off the list before the flight, so the next pass sees the card beneath it and not
      // the same card again.
      column->cards.pop_back();
      if (Card* card = GetCard(top)) {
        card->SetSortingLayer(Card::FLYING);
        engine::Ref<TargetPile> to(foundation);
        engine::Ref<Card> ref(card);
        const engine::Vector3 p = foundation->transform().position();
        // The foundation receives the card on arrival, not at launch. Both are held as Refs and
        // checked then, since either may be gone by that time.
        card->Move({p.x, p.y, 0}, moveDuration, false, [to, ref] {
          TargetPile* f = to.get();
          if (Card* k = ref.get(); f && k) f->Insert({ref});
        });
      }
      // Leaves after one launch; the next pass starts again from the first column.
      break;
    }
    co_await engine::WaitForSeconds{0.1f};
  }
  // Together with the loop's last 0.1 s, this puts the win report about 0.4 s after the last card
  // sets off.
  co_await engine::WaitForSeconds{0.3f};
  GameFinishedSingle(GameFinishedState::SINGLE_WIN, true, 0, false);
}

void SolitaireController::Reflect(engine::Reflector<SolitaireController>& r) {
  ENGINE_FIELDS(r, myCamera, cardPrefab, bigPile, gamePiles, targetPiles, numberSprites, suitSprites, winParticle,
                verticalDistance, hiddenDistance, targetPileDistance, verticalOffset, horizontalDistance, redColor,
                blackColor, moveDuration, bigPileDuration, bigPileReturnDuration, winAnimationDelay, accelerationCurve,
                reachGamePile, reachTargetPile, revealCard, resetBigPile, moveCardSound, flipCardSound,
                moveToTargetSound, returnToBigPileSound, winGameSound, pitches);
  r.Method("InitCards", &SolitaireController::InitCards);
}

}  // namespace Quorvane::Vessaros::Solitaire

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Solitaire::SolitaireController, Quorvane::Vessaros::ControllerLivello)
