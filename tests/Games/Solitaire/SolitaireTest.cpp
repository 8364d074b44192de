// Solitaire played through its real template by a scripted finger on the headless harness
// (720 x 1280; world points become pixels through the game's camera).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Games/Solitaire/CameraAdjuster.h"
#include "Games/Solitaire/SolitaireController.h"
#include "engine/render/SpriteRenderer.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/scene/TemplateLoader.h"
#include "shell/Avvio/PartitaDiretta.h"
#include "tests/Games/Solitaire/Giocatore.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Solitaire;

namespace {

constexpr Suit H = Suit::HEARTS, D = Suit::DIAMONDS, C = Suit::CLUBS, S = Suit::SPADES;

// Fixture that drives the real game with a finger. Each test calls Avvia() first: s is null until
// then, and nearly every helper reads through it. World points are turned into pixels at the
// moment of the gesture, so a position must be read again after a card has moved.
class SolitaireTest : public ShellTest {
 protected:
  // Hides the base class's Avvia, hence the qualified call inside. Each stage that fails gives
  // nullptr, so tests check the result before they use s. Success means the deal is over and two
  // more frames have run.
  SolitaireController* Avvia(Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("60_SOLITAIRE", true, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    s = g ? g->GetComponent<SolitaireController>() : nullptr;
    if (!s || !h.RunUntil([&] { return s->dealt(); }, 10)) return nullptr;
    h.Step(2);
    return s;
  }
  // Goes through the game's own camera at z = 0, so the pixels stay right whatever size and offset
  // the camera has taken for this screen.
  engine::Vector2 Pixel(engine::Vector2 w) const {
    const engine::Vector3 p = s->myCamera->WorldToScreenPoint({w.x, w.y, 0});
    return {p.x, p.y};
  }
  // The card must have an object: a stock value that is not drawn, or a foundation value below the
  // top, has none and GetCard gives null for it.
  engine::Vector2 Dove(const CardInfo& v) const {
    const engine::Vector3 p = s->GetCard(v)->transform().position();
    return {p.x, p.y};
  }
  void Tocca(engine::Vector2 world) { h.Tap(0, Pixel(world)); }
  void TrascinaSu(engine::Vector2 da, engine::Vector2 a) { h.Drag(0, Pixel(da), Pixel(a), 0.4); }
  // Runs the harness until no pile and no card is locked, and is false if that takes more than 5
  // s. Tests call it after a gesture because cards stay locked while they fly.
  bool Fermo() { return h.RunUntil([&] { return soltest::Giocatore::Fermo(*s); }, 5); }
  // One full press: tap the stock, then wait for the drawn cards to land. The ASSERT leaves only
  // this helper, so after a timeout the calling test carries on with the failure recorded. To
  // press again while cards still fly, use h.Tap directly.
  void PremiMazzo() {
    const engine::Vector3 p = s->bigPile->transform().position();
    Tocca({p.x, p.y});
    ASSERT_TRUE(Fermo());
  }
  // The pile's own position rather than a card's, so it also works for an empty column or
  // foundation.
  engine::Vector2 Posto(const Pile& p) const {
    const engine::Vector3 v = p.transform().position();
    return {v.x, v.y};
  }

  // Replaces the deal with a set table: columns as (face-down values, face-up values), the
  // foundations' values in order and the stock's values (nothing drawn).
  struct Colonna {
    // Both lists run from the bottom of the column upwards, with the face-down cards beneath the
    // face-up ones. The last face-up value is therefore the playable top.
    std::vector<CardInfo> coperte, scoperte;
  };
  // Lists may be shorter than the table: columns and foundations that are not given end up empty.
  // The score is left as it was, so a test that lays a second table must compare score
  // differences, not totals.
  void Disponi(const std::vector<Colonna>& colonne, const std::vector<std::vector<CardInfo>>& fondazioni,
               const std::vector<CardInfo>& mazzo) {
    // The values are copied out first, so the loop that destroys the cards does not walk
    // cardObjects() while entries leave it.
    std::vector<CardInfo> tutte;
    for (const auto& [v, card] : s->cardObjects()) tutte.push_back(v);
    for (const CardInfo& v : tutte) s->Destroy(v, false);
    h.Step();
    // Walks the game's columns rather than the given ones, so a column without an entry still
    // loses its dealt values.
    for (size_t j = 0; j < s->gamePiles.size(); ++j) {
      GamePile& g = *s->gamePiles[j];
      g.cards.clear();
      if (j >= colonne.size()) continue;
      float y = 0;
      int i = 0;
      // Pass 0 lays the face-down cards and pass 1 the face-up ones. i and y run on through both,
      // so layers and offsets continue without a break. With {6, C} covered and {1, H} open, the
      // six lies at y 0 on layer GAMEPILE and the ace at -hiddenDistance on layer GAMEPILE + 3.
      for (int su = 0; su < 2; ++su)
        for (const CardInfo& v : su == 0 ? colonne[j].coperte : colonne[j].scoperte) {
          Card* card = s->Instantiate(v, &g.transform());
          card->transform().SetLocalPosition({0, -y, 0});
          card->SetValues(v, su == 1, &g);
          card->SetSortingLayer(3 * i++ + Card::GAMEPILE);
          g.cards.push_back(v);
          // The gap depends on the card just laid, not on the next one: a face-down card shows a
          // strip of hiddenDistance below the card above it, a face-up one a strip of
          // verticalDistance.
          y += su == 0 ? s->hiddenDistance : s->verticalDistance;
        }
    }
    for (size_t f = 0; f < s->targetPiles.size(); ++f) {
      TargetPile& t = *s->targetPiles[f];
      t.cards = f < fondazioni.size() ? fondazioni[f] : std::vector<CardInfo>{};
      if (t.cards.empty()) continue;
      // Only the top value gets an object, as in real play, where the cards beneath it on a
      // foundation have none.
      Card* card = s->Instantiate(t.cards.back(), &t.transform());
      card->SetValues(t.cards.back(), true, &t);
      card->SetSortingLayer(Card::TARGETPILE);
    }
    s->bigPile->cards = mazzo;
    // {-1, -1} is the same state a recycle leaves: nothing drawn, and the next press starts at
    // index 0. The stock's values get no objects here, since they are made only when drawn.
    s->bigPile->window = {-1, -1};
    h.Step();
  }
  // Ace up to finoA, lowest first, so back() is the foundation's top: Seme(H, 4) is a hearts
  // foundation that next takes the five. 0 gives an empty one.
  static std::vector<CardInfo> Seme(Suit seme, int finoA) {
    std::vector<CardInfo> v;
    for (int n = 1; n <= finoA; ++n) v.push_back({n, seme});
    return v;
  }

  SolitaireController* s = nullptr;
};

TEST_F(SolitaireTest, TheDealGivesColumnJJCardsWithOnlyTheTopFaceUpAndTheStockTheOther24) {
  ASSERT_NE(Avvia(), nullptr) << Registro();
  EXPECT_TRUE(c->UI_gruppoPunteggio->activeSelf()) << "the single-player score shows";
  // Collects columns and stock together. The columns hold 1 + 2 + ... + 7 = 28 cards and the stock
  // 24, so the set reaches 52 only if no value was dealt twice.
  std::set<CardInfo> viste;
  for (size_t j = 0; j < 7; ++j) {
    const GamePile& g = *s->gamePiles[j];
    ASSERT_EQ(g.cards.size(), j + 1);
    for (size_t i = 0; i < g.cards.size(); ++i) {
      const Card* card = s->GetCard(g.cards[i]);
      ASSERT_NE(card, nullptr);
      EXPECT_EQ(card->isRevealed, i == j) << "column " << j << " card " << i;
      // A face-down card must not react to the finger, so its touch area stays off until it is
      // revealed.
      EXPECT_EQ(card->touchArea()->enabled(), i == j);
      EXPECT_EQ(card->sortingLayer(), 3 * static_cast<int>(i) + Card::GAMEPILE);
      viste.insert(g.cards[i]);
    }
  }
  EXPECT_EQ(s->bigPile->cards.size(), 24u);
  for (const CardInfo& v : s->bigPile->cards) viste.insert(v);
  EXPECT_EQ(viste.size(), 52u) << "every card once";
  EXPECT_EQ(s->cardObjects().size(), 28u) << "the stock's cards have no objects until drawn";
  EXPECT_EQ(s->score, 0);
}

// Asks CanPlaceHere directly, without gestures. The values are written straight into the piles and
// have no objects of their own, so only the rule itself is tested.
TEST_F(SolitaireTest, ColumnsTakeAlternatingColoursOneLowerAndFoundationsTheirSuitUpwards) {
  ASSERT_NE(Avvia(), nullptr);
  GamePile& g = *s->gamePiles[0];
  TargetPile* cuori = nullptr;
  // Found by suit, not by index, so the cases for hearts hold whatever order the foundations are
  // in.
  for (const auto& t : s->targetPiles)
    if (t->suit == H) cuori = t.get();
  ASSERT_NE(cuori, nullptr);
  struct Caso {
    std::vector<CardInfo> pila;
    CardInfo carta;
    bool colonna, fondazione;
  };
  // Each row puts the same values on the column and on the hearts foundation and asks both. With
  // {7, H} lying there, {8, H} is refused by the column (not lower, and the same colour) but taken
  // by the foundation, while {6, S} is the other way round.
  const Caso casi[] = {
      {{}, {13, S}, true, false},          // only a king on an empty column
      {{}, {12, H}, false, false},
      {{}, {1, H}, false, true},           // only an ace on an empty foundation
      {{}, {1, S}, false, false},          // of its own suit
      {{{13, C}}, {12, H}, true, false},   // red queen on a black king
      {{{13, S}}, {12, D}, true, false},
      {{{13, D}}, {12, H}, false, false},  // not on a red king
      {{{13, C}}, {12, S}, false, false},
      {{{13, C}}, {11, H}, false, false},  // exactly one lower
      {{{7, H}}, {8, H}, false, true},     // foundation: the next number of the suit
      {{{7, H}}, {9, H}, false, false},
      {{{7, H}}, {6, S}, true, false},
      {{{1, H}}, {2, H}, false, true},
      {{{12, H}}, {13, H}, false, true},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.carta.ToString() + " on " + (k.pila.empty() ? "nothing" : k.pila.back().ToString()));
    g.cards = k.pila;
    cuori->cards = k.pila;
    EXPECT_EQ(g.CanPlaceHere(k.carta), k.colonna);
    EXPECT_EQ(cuori->CanPlaceHere(k.carta), k.fondazione);
  }
  EXPECT_FALSE(s->bigPile->CanPlaceHere({13, S})) << "nothing goes on the stock";
}

TEST_F(SolitaireTest, TheDrawWindowAtEachDifficultyAndTheRecycleKeepsTheOrder) {
  struct Caso {
    Difficolta d;
    // x and y are the first and last shown index in the stock, both included. A press moves y on
    // by 1, 2 or 3 cards according to the difficulty, and at most three cards stay shown, so x =
    // max(0, y - 2): on Medium y = 3 gives {1, 3}.
    std::vector<engine::Vector2Int> finestre;  // after each press
  };
  const Caso casi[] = {
      {Difficolta::Easy, {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 4}}},
      {Difficolta::Medium, {{0, 1}, {1, 3}, {3, 5}, {5, 7}}},
      {Difficolta::Hard, {{0, 2}, {3, 5}, {6, 8}}},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(NomeDifficolta(k.d));
    ASSERT_NE(Avvia(k.d), nullptr) << Registro();
    BigPile& b = *s->bigPile;
    // A copy of the order before the first draw, to compare with the stock after the recycle.
    const std::vector<CardInfo> ordine = b.cards;
    for (const engine::Vector2Int& w : k.finestre) {
      PremiMazzo();
      EXPECT_EQ(b.window.x, w.x);
      EXPECT_EQ(b.window.y, w.y);
      // Exactly the shown values have objects; only the front one can be touched, at the front spot.
      for (int i = 0; i < static_cast<int>(b.cards.size()); ++i) {
        const Card* card = s->GetCard(b.cards[static_cast<size_t>(i)]);
        const bool mostrata = i >= w.x && i <= w.y;
        ASSERT_EQ(card != nullptr, mostrata) << "index " << i;
        if (!card) continue;
        EXPECT_TRUE(card->isRevealed);
        EXPECT_EQ(card->touchArea()->enabled(), i == w.y);
        // Spots count back from the front: spot 0 holds the card at y. With window {1, 3}, index 3
        // lies on spot 0, index 2 on spot 1 and index 1 on spot 2.
        const engine::Vector3 spot = b.cardPositions[static_cast<size_t>(w.y - i)]->position();
        EXPECT_NEAR(card->transform().position().x, spot.x, 1e-3);
      }
    }
    // Draw to the end: a short last draw, the recycle sign, then the recycle.
    while (b.window.y < static_cast<int>(b.cards.size()) - 1) PremiMazzo();
    // The last of the 24 cards is shown. The stock now carries the recycle sign, and the next
    // press puts the cards back instead of drawing.
    EXPECT_EQ(b.window.y, 23);
    EXPECT_TRUE(b.restartSprite->activeSelf());
    EXPECT_FALSE(b.normalSprite->activeSelf());
    // Starts well above zero because the score is clamped there: from 0, a negative recycle value
    // would vanish and the check below could not tell it from no change.
    s->score = 500;
    PremiMazzo();
    EXPECT_EQ(b.window.x, -1);
    EXPECT_EQ(b.window.y, -1);
    EXPECT_EQ(s->score, 500 + s->resetBigPile[static_cast<size_t>(k.d)]) << "the difficulty's recycle value";
    EXPECT_FALSE(b.restartSprite->activeSelf());
    EXPECT_TRUE(b.normalSprite->activeSelf());
    EXPECT_EQ(b.cards, ordine) << "never reshuffled";
    EXPECT_EQ(s->cardObjects().size(), 28u) << "the recycled cards' objects are gone";
    PremiMazzo();
    EXPECT_EQ(b.window.x, 0);
    EXPECT_TRUE(s->GetCard(ordine[0]) != nullptr) << "the next press draws the first value again";
    // Each difficulty needs its own game, so this one is closed and the menu awaited before the
    // loop starts the next.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(SolitaireTest, PlayingTheFrontCardBringsBackTheOneBeforeTheWindow) {
  ASSERT_NE(Avvia(Difficolta::Hard), nullptr);
  // Column 0 holds a black 8 that takes the stock's red 7 at index 5.
  std::vector<CardInfo> mazzo{{1, C}, {2, C}, {3, C}, {4, C}, {5, C}, {7, H}, {9, C}};
  // The red seven sits at index 5, where the second press on Hard leaves the front card: the
  // windows run {0, 2}, then {3, 5}.
  Disponi({{{}, {{8, S}}}}, {}, mazzo);
  PremiMazzo();
  PremiMazzo();
  BigPile& b = *s->bigPile;
  ASSERT_EQ(b.window.x, 3);
  ASSERT_EQ(b.window.y, 5);
  Tocca(Dove({7, H}));
  ASSERT_TRUE(Fermo());
  EXPECT_EQ(s->gamePiles[0]->cards.back(), (CardInfo{7, H}));
  EXPECT_EQ(s->score, s->reachGamePile);
  // Taking index 5 out moves the front back to index 4, and index 2 returns on the left so that
  // three cards stay shown: {3, 5} becomes {2, 4}.
  EXPECT_EQ(b.window.x, 2);
  EXPECT_EQ(b.window.y, 4);
  for (int i = 2; i <= 4; ++i) {
    const Card* card = s->GetCard(b.cards[static_cast<size_t>(i)]);
    ASSERT_NE(card, nullptr) << "three stay shown";
    EXPECT_NEAR(card->transform().position().x, b.cardPositions[static_cast<size_t>(4 - i)]->position().x, 1e-3);
  }
  // A drawn card dragged away and released nowhere goes back to the front spot and its index.
  const engine::Vector2 front = Dove({5, C});
  // No pile takes the five of clubs there, so it must fly home. The checks after it cover its
  // index, the window, its spot and the score, none of which may have changed.
  TrascinaSu(front, {0, -6});
  ASSERT_TRUE(Fermo());
  EXPECT_EQ(b.cards[4], (CardInfo{5, C}));
  EXPECT_EQ(b.window.y, 4);
  EXPECT_NEAR(s->GetCard({5, C})->transform().position().x, front.x, 1e-3);
  EXPECT_EQ(s->score, s->reachGamePile);
}

TEST_F(SolitaireTest, PlayingTheOnlyShownCardShowsNothingUntilTheNextPress) {
  ASSERT_NE(Avvia(Difficolta::Easy), nullptr);
  Disponi({{{}, {{8, S}}}}, {}, {{7, H}, {9, C}, {10, D}});
  PremiMazzo();
  Tocca(Dove({7, H}));
  ASSERT_TRUE(Fermo());
  BigPile& b = *s->bigPile;
  // {0, -1} is an empty window, with y one below x. It keeps the place in the stock: the nine has
  // moved down to index 0, and the next press draws from y + 1 = 0.
  EXPECT_EQ(b.window.x, 0);
  EXPECT_EQ(b.window.y, -1);
  EXPECT_EQ(s->GetCard({9, C}), nullptr) << "nothing shown";
  PremiMazzo();
  EXPECT_EQ(b.window.x, 0);
  EXPECT_EQ(b.window.y, 0);
  ASSERT_NE(s->GetCard({9, C}), nullptr);
}

TEST_F(SolitaireTest, APressWhileDrawnCardsFlyOrDuringARecycleDoesNothing) {
  ASSERT_NE(Avvia(Difficolta::Hard), nullptr);
  Disponi({}, {}, {{1, C}, {2, C}, {3, C}, {4, C}, {5, C}});
  BigPile& b = *s->bigPile;
  const engine::Vector3 p = b.transform().position();
  // A bare tap rather than PremiMazzo(), which would wait for the cards to land and so never press
  // while the pile is locked.
  h.Tap(0, Pixel({p.x, p.y}));
  ASSERT_TRUE(b.locked) << "the drawn cards are still flying";
  h.Tap(0, Pixel({p.x, p.y}));
  ASSERT_TRUE(Fermo());
  // Three cards came out, indices 0 to 2. Had the second press counted, the two cards left would
  // have followed and y would be 4.
  EXPECT_EQ(b.window.y, 2) << "the second press was ignored";
  PremiMazzo();
  // A short draw: only two of the five cards were left, so Hard takes those two and stops at the
  // last index.
  EXPECT_EQ(b.window.y, 4);
  h.Tap(0, Pixel({p.x, p.y}));  // the recycle
  ASSERT_TRUE(b.locked);
  h.Tap(0, Pixel({p.x, p.y}));
  ASSERT_TRUE(Fermo());
  EXPECT_EQ(b.window.x, -1);
  EXPECT_EQ(b.window.y, -1) << "the press during the recycle drew nothing";
  // The table has no columns and no foundations, so after the recycle no card object at all may be
  // left.
  EXPECT_EQ(s->cardObjects().size(), 0u);
}

TEST_F(SolitaireTest, TapsAndDragsMakeOnlyLegalMovesAndScoreThem) {
  ASSERT_NE(Avvia(), nullptr);
  // One table serves the whole list of cases below, and each case starts from what the one before
  // it left. Adding, removing or moving a case changes the table for those after it.
  Disponi({{{{6, C}}, {{1, H}}},              // an ace over a face-down card
           {{}, {{13, C}, {12, H}, {11, C}}},  // a run
           {{}, {{12, D}}},
           {{{5, S}}, {{3, S}}},
           {},
           {{}, {{2, H}}}},
          {}, {{9, D}});
  struct Caso {
    const char* che;
    std::function<void()> gesto;
    std::function<bool()> dopo;
    // The change in score this one gesture makes, not the total.
    int punti;
  };
  // Gestures are lambdas so that Dove and Posto are read when the case runs, after earlier cases
  // have moved cards. The two of hearts could also go on the three of spades, so its tap really
  // tests the preference. The 0.75 added to the king's y touches the strip that shows above the
  // queen covering it. Queen on jack fails because she is not lower. The two dropped at foundation
  // 3 must still land on foundation 0, the one of its suit.
  const Caso casi[] = {
      {"a quick tap sends the ace to its empty foundation and turns the card below",
       [&] { Tocca(Dove({1, H})); },
       [&] { return s->targetPiles[0]->cards.size() == 1 && s->GetCard({6, C})->isRevealed; }, 10 + 5},
      {"a tap on a card with nowhere to go slides it back",
       [&] { Tocca(Dove({3, S})); },
       [&] { return s->gamePiles[3]->cards.back() == CardInfo{3, S}; }, 0},
      {"a tap on a single card prefers the foundation to a column",
       [&] { Tocca(Dove({2, H})); },
       [&] { return s->targetPiles[0]->cards.back() == CardInfo{2, H} && s->gamePiles[5]->cards.empty(); }, 10},
      {"a run of cards moves together onto an empty column... only a king may lead it",
       [&] { TrascinaSu(Dove({13, C}) + engine::Vector2{0, 0.75f}, Posto(*s->gamePiles[4])); },
       [&] { return s->gamePiles[4]->cards.size() == 3 && s->gamePiles[1]->cards.empty(); }, 0},
      {"a card dropped on a column that does not take it goes back",
       [&] { TrascinaSu(Dove({12, D}), Dove({11, C})); },
       [&] { return s->gamePiles[2]->cards.size() == 1 && s->gamePiles[4]->cards.size() == 3; }, 0},
      {"a foundation's top card dragged to a column costs its points",
       [&] { TrascinaSu(Posto(*s->targetPiles[0]), Dove({3, S}) + engine::Vector2{0, -0.6f}); },
       [&] { return s->gamePiles[3]->cards.back() == CardInfo{2, H} && s->targetPiles[0]->cards.size() == 1; }, -10},
      {"and dragged back near any foundation it regains them",
       [&] { TrascinaSu(Dove({2, H}), Posto(*s->targetPiles[3])); },
       [&] { return s->targetPiles[0]->cards.size() == 2 && s->targetPiles[3]->cards.empty(); }, 10},
      {"lifting a foundation's top card and dropping it nowhere changes nothing",
       [&] { TrascinaSu(Posto(*s->targetPiles[0]), {-4.68f, -7}); },
       [&] { return s->targetPiles[0]->cards.size() == 2 && s->GetCard({2, H}) && s->GetCard({1, H}) == nullptr; }, 0},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.che);
    const int prima = s->score;
    k.gesto();
    // Piles and score are read only once every card has landed.
    ASSERT_TRUE(Fermo());
    EXPECT_TRUE(k.dopo());
    EXPECT_EQ(s->score - prima, k.punti);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(SolitaireTest, TheDestinationSearches) {
  ASSERT_NE(Avvia(), nullptr);
  // Two black eights give the red seven two possible columns, and hearts built to the four takes
  // the five next. The red queen in the last column takes neither card.
  Disponi({{{}, {{8, S}}}, {{}, {{8, C}}}, {}, {}, {}, {}, {{}, {{12, D}}}}, {Seme(H, 4)}, {});
  // A loose card that belongs to no pile, so the searches start with no column to leave out. It is
  // placed by hand and destroyed at the end of the test.
  Card& sette = *s->Instantiate({7, H}, nullptr);
  sette.SetValues({7, H}, true, nullptr);
  auto a = [&](float x, float y) { sette.transform().SetPosition({x, y, 0}); };
  const engine::Vector3 c0 = s->gamePiles[0]->transform().position(), c1 = s->gamePiles[1]->transform().position();
  // Exactly halfway between the two eights, where both columns are equally near.
  a((c0.x + c1.x) / 2, c0.y - 2);
  EXPECT_EQ(s->GetAvailablePile(sette, false), s->gamePiles[1].get()) << "a tie in x goes to the later column";
  a(c0.x + 0.2f, c0.y - 2);
  EXPECT_EQ(s->GetAvailablePile(sette, false), s->gamePiles[0].get());
  // Just over verticalOffset above the column's origin. The x still matches column 0, so only the
  // height can rule it out.
  a(c0.x, c0.y + s->verticalOffset + 0.1f);
  EXPECT_EQ(s->GetAvailablePile(sette, false), nullptr) << "too far above the column";
  // A single card near any foundation goes to its own suit's one when that takes it.
  Card& cinque = *s->Instantiate({5, H}, nullptr);
  cinque.SetValues({5, H}, true, nullptr);
  // The spades foundation is empty and would refuse a five of hearts. It only serves to show that
  // being near any foundation is enough.
  const engine::Vector3 picche = s->targetPiles[3]->transform().position();
  cinque.transform().SetPosition({picche.x + 0.3f, picche.y - 0.3f, 0});
  EXPECT_EQ(s->GetAvailablePile(cinque, false), s->targetPiles[0].get());
  EXPECT_EQ(s->GetAvailablePile(cinque, true), nullptr) << "several cards never go onto a foundation";
  // Taps: the foundation first for one card, never from one foundation to another.
  std::vector<CardInfo> uno{{5, H}}, due{{5, H}, {4, S}};
  EXPECT_EQ(s->GetFirstAvailablePosition(cinque, uno), s->targetPiles[0].get());
  // Two cards cannot go onto a foundation, and no column shows a black six, so nothing is left.
  EXPECT_EQ(s->GetFirstAvailablePosition(cinque, due), nullptr);
  s->targetPiles[0]->locked = true;
  EXPECT_EQ(s->GetFirstAvailablePosition(cinque, uno), nullptr) << "a locked pile is no destination";
  s->targetPiles[0]->locked = false;
  // The list only tells how many cards move. The value matched is that of the card itself: the
  // five in uno would have gone to the hearts foundation, but the seven goes on the first black
  // eight.
  EXPECT_EQ(s->GetFirstAvailablePosition(sette, uno), s->gamePiles[0].get());
  sette.SetPile(s->gamePiles[0].get());
  EXPECT_EQ(s->GetFirstAvailablePosition(sette, uno), s->gamePiles[1].get()) << "not its own column";
  s->Destroy({7, H}, false);
  s->Destroy({5, H}, false);
}

TEST_F(SolitaireTest, TheScoreNeverGoesBelowZero) {
  ASSERT_NE(Avvia(), nullptr);
  // The changes add up in order: 0, 10, 10 - 3 = 7, then 7 - 100 stops at 0. The next +5 gives 5,
  // so the part cut off is not kept as a debt.
  const std::pair<int, int> casi[] = {{0, 0}, {10, 10}, {-3, 7}, {-100, 0}, {5, 5}, {0, 5}};
  for (const auto& [cambio, dopo] : casi) {
    s->AddToScore(cambio);
    EXPECT_EQ(s->score, dopo) << cambio;
  }
}

TEST_F(SolitaireTest, TheAutomaticFinishWaitsForTheStockAndTheFaceDownCardsThenWins) {
  ASSERT_NE(Avvia(), nullptr);
  // Hearts, diamonds and clubs are built to the queen, spades to the jack; the spade queen lies
  // on a face-down heart king.
  const std::vector<std::vector<CardInfo>> fondazioni{Seme(H, 12), Seme(D, 12), Seme(C, 12), Seme(S, 11)};
  // Together with the foundations this leaves only the spade queen and the four kings to play. Her
  // move home also turns the last face-down card, so that single tap meets both conditions at
  // once.
  const std::vector<Colonna> colonne{{{{13, H}}, {{12, S}}}, {{}, {{13, D}}}, {{}, {{13, C}}}, {{}, {{13, S}}}};
  // With a card left in the stock nothing starts.
  Disponi(colonne, fondazioni, {});
  // Which card it is does not matter, only that the stock is not empty.
  s->bigPile->cards = {{1, C}};
  Tocca(Dove({12, S}));
  ASSERT_TRUE(Fermo());
  EXPECT_EQ(s->targetPiles[3]->cards.size(), 12u);
  EXPECT_TRUE(s->GetCard({13, H})->isRevealed);
  EXPECT_FALSE(s->isEnding) << "the stock still holds a card";
  // Without it, the same move decides the game: the kings fly home by themselves.
  Disponi(colonne, fondazioni, {});
  // The first half of the test has already scored, so the total is measured from here.
  const int prima = s->score;
  Tocca(Dove({12, S}));
  ASSERT_TRUE(h.RunUntil([&] { return s->isEnding; }, 2));
  EXPECT_FALSE(s->canTap);
  EXPECT_TRUE(s->winParticle->activeSelf());
  auto piene = [&] {
    return std::all_of(s->targetPiles.begin(), s->targetPiles.end(), [](auto& t) { return t->cards.size() == 13; });
  };
  // Waiting for full foundations alone is not enough: the kings may still be flying, and the
  // object count below needs them landed.
  ASSERT_TRUE(h.RunUntil([&] { return piene() && soltest::Giocatore::Fermo(*s); }, 5)) << Registro();
  // 10 for the queen, 5 for the king she uncovers and 4 * 10 for the kings: 55. The automatic
  // moves score like those made by hand.
  EXPECT_EQ(s->score - prima, 10 + 5 + 4 * 10) << "the queen, the revealed king, the four kings";
  for (const auto& g : s->gamePiles) EXPECT_TRUE(g->cards.empty());
  std::string rimaste;
  for (const auto& [v, card] : s->cardObjects()) rimaste += v.ToString() + ", ";
  EXPECT_EQ(s->cardObjects().size(), 4u) << "only the foundations' tops keep objects: " << rimaste;
  // Nobody closes the scene here: after a win the game must find its own way back to the menu.
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::SINGLE_WIN);
  EXPECT_EQ(SolitaireController::instance, nullptr) << "cleared with the game";
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

}  // namespace

namespace {

// The real template with one authored value spoiled: the game refuses it by name and closes.
TEST_F(SolitaireTest, BadAuthoredValuesAreRefusedByNameAndTheGameCloses) {
  std::ifstream in(std::string(LUDO_SOURCE_DIR) + "/Games/Solitaire/Resources/60_SOLITAIRE.json");
  std::stringstream text;
  text << in.rdbuf();
  const std::string tutto = text.str();
  // Parsing starts at the first brace, so any text the template file has before its JSON is
  // skipped.
  const nlohmann::json originale = nlohmann::json::parse(tutto.substr(tutto.find('{')));
  // Returns a reference into the tree so the caller can change the child in place. It throws when
  // the name is missing, so a renamed child fails the test instead of leaving the template
  // unspoiled.
  auto figlio = [](nlohmann::json& t, const std::string& nome) -> nlohmann::json& {
    for (auto& c : t["children"])
      if (c["name"] == nome) return c;
    throw std::runtime_error("no child " + nome);
  };
  struct Caso {
    std::function<void(nlohmann::json&)> guasto;
    const char* errore;
  };
  // Each function gets the controller's component and spoils one value in it. The text beside it
  // is the whole message expected after the "SolitaireController: " prefix, counts included.
  const Caso casi[] = {
      {[](nlohmann::json& k) { k["pitches"].erase(12); }, "pitches needs 13 entries (by number 1 to 13), found 12"},
      {[](nlohmann::json& k) { k["resetBigPile"] = {-100, -50}; },
       "resetBigPile needs an entry for each of the 3 difficulties, found 2"},
      {[](nlohmann::json& k) { k["numberSprites"].erase(0); },
       "numberSprites needs 14 entries (by number 1 to 13, entry 0 unused), found 13"},
      {[](nlohmann::json& k) { k["suitSprites"].erase(6); },
       "suitSprites needs 7 sprites (4 suits, jack, queen, king), found 6"},
      {[](nlohmann::json& k) { k["gamePiles"].erase(6); }, "gamePiles needs 7 columns, found 6"},
      {[](nlohmann::json& k) { k["targetPiles"][3] = k["targetPiles"][0]; },
       "targetPiles needs one foundation of each suit"},
      {[](nlohmann::json& k) { k["moveDuration"] = -1; }, "moveDuration must be a time of 0 or more seconds"},
      {[](nlohmann::json& k) { k.erase("cardPrefab"); }, "cardPrefab is missing"},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(k.errore);
    // A fresh copy for each case, so one spoiled value never reaches the next.
    nlohmann::json t = originale;
    // Built inactive so the game does not start while it is being set up. It must first be the
    // shell's active scene, because that is what the refusal closes; SetActive(true) then sets it
    // going.
    t["active"] = false;
    k.guasto(t["components"][0]);
    c->giocoSelezionato = Catalogo::Trova("60_SOLITAIRE");
    c->closingScene = false;  // as the start of a game does
    engine::GameObject* modello = engine::TemplateLoader::Build("60_SOLITAIRE.json", t.dump());
    ASSERT_NE(modello, nullptr) << Registro();
    engine::GameObject* g = engine::Instantiate(*modello);
    c->scenaAttiva = g;
    g->SetActive(true);
    // Exactly one message: the refusal is neither lost nor repeated.
    EXPECT_EQ(ContaLog(std::string("SolitaireController: ") + k.errore), 1) << Registro();
    ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva && !c->chiusuraInCorso(); }, 10)) << Registro();
    EXPECT_FALSE(c->scenaAttiva);
    // The shell closes only the instance, so the template it was made from has to be destroyed
    // here.
    engine::DestroyImmediate(modello);
  }
  // The stock's spots are checked too.
  nlohmann::json t = originale;
  t["active"] = false;
  // The window shows up to three cards and needs a spot for each, so removing the third must be
  // refused.
  figlio(t, "Mazzo")["components"][1]["cardPositions"].erase(2);
  c->closingScene = false;
  engine::GameObject* modello = engine::TemplateLoader::Build("60_SOLITAIRE.json", t.dump());
  ASSERT_NE(modello, nullptr) << Registro();
  engine::GameObject* g = engine::Instantiate(*modello);
  c->scenaAttiva = g;
  g->SetActive(true);
  EXPECT_EQ(ContaLog("SolitaireController: cardPositions of the stock needs at least 3 spots, found 2"), 1) << Registro();
  ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva && !c->chiusuraInCorso(); }, 10)) << Registro();
  EXPECT_EQ(SolitaireController::instance, nullptr);
  engine::DestroyImmediate(modello);
}

}  // namespace

namespace {

TEST(SolitaireCamera, TheVisibleWidthFollowsTheScreenWidth) {
  struct Caso {
    int larghezza, altezza;
    float unita;  // expected visible width in world units
  };
  // horizontalUnits1080 = 11, horizontalUnits2048 = 15.
  const Caso casi[] = {{720, 1280, 11}, {1080, 1920, 11}, {1564, 2048, 13}, {2048, 2732, 15}, {2400, 3000, 15}};
  for (const Caso& k : casi) {
    SCOPED_TRACE(std::to_string(k.larghezza) + " x " + std::to_string(k.altezza));
    engine::TestHarness h{engine::HarnessOptions{.screenWidth = k.larghezza, .screenHeight = k.altezza, .echoLog = false}};
    engine::GameObject* g = engine::GameObject::Create("Telecamera");
    // Inactive until every field is set, since the adjuster works from them once the object is
    // active.
    g->SetActive(false);
    auto& cam = g->AddComponent<engine::Camera>();
    cam.orthographic = true;
    auto& a = g->AddComponent<CameraAdjuster>();
    a.horizontalUnits1080 = 11;
    a.horizontalUnits2048 = 15;
    a.yOffsetFor3 = 0.5f;
    a.yOffsetFor4d9 = 0;
    // An odd starting place, to show that only y is replaced while x and z are kept.
    g->transform().SetLocalPosition({2, 7, -10});
    g->SetActive(true);
    // An orthographic size is half the visible height, so size * 2 * width / height is the visible
    // width. At 720 x 1280 a width of 11 needs a size of about 9.78.
    EXPECT_NEAR(cam.orthographicSize * 2 * static_cast<float>(k.larghezza) / static_cast<float>(k.altezza), k.unita, 1e-3);
    const engine::Vector3 p = g->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_FLOAT_EQ(p.y, 0) << "orthographic sizes from 4.9 up take yOffsetFor4d9";
    EXPECT_FLOAT_EQ(p.z, -10);
  }
  // A wide screen with a small size lies between the two y offsets.
  engine::TestHarness h{engine::HarnessOptions{.screenWidth = 1600, .screenHeight = 900, .echoLog = false}};
  engine::GameObject* g = engine::GameObject::Create("Telecamera");
  g->SetActive(false);
  auto& cam = g->AddComponent<engine::Camera>();
  auto& a = g->AddComponent<CameraAdjuster>();
  a.horizontalUnits1080 = a.horizontalUnits2048 = 7.2f;  // size 7.2 * 900 / 1600 / 2 = 2.025: clamped to 3
  a.yOffsetFor3 = 0.5f;
  a.yOffsetFor4d9 = 0;
  g->SetActive(true);
  // The size itself is not clamped. Only the lookup of the y offset treats 2.025 as 3, which gives
  // yOffsetFor3.
  EXPECT_NEAR(cam.orthographicSize, 2.025f, 1e-4);
  EXPECT_FLOAT_EQ(g->transform().localPosition().y, 0.5f);
}

TEST_F(SolitaireTest, HighlightingAPileWhoseTopHasNoCardWarnsAndStillRecolours) {
  ASSERT_NE(Avvia(), nullptr);
  Disponi({}, {}, {});
  GamePile& g = *s->gamePiles[2];
  TargetPile& t = *s->targetPiles[1];
  // Values are put in without making objects for them, so Highlight finds the top value but no
  // card to light.
  g.cards = {{5, H}};
  t.cards = {{1, D}};
  g.Highlight(true);
  t.Highlight(false);
  EXPECT_EQ(ContaLog("[GamePile] Trying to set highlight to True in a card that was not found."), 1) << Registro();
  EXPECT_EQ(ContaLog("[TargetPile] Trying to set highlight to False in a card that was not found."), 1) << Registro();
  EXPECT_EQ(g.background->color, g.highlightColor);
  EXPECT_EQ(t.background->color, t.defaultColor);
  // The values without objects are taken out again before the game is torn down.
  g.cards.clear();
  t.cards.clear();
}

}  // namespace

namespace {

TEST_F(SolitaireTest, LeavingMidGameWithACardInTheHandClosesClean) {
  ASSERT_NE(Avvia(Difficolta::Medium), nullptr);
  PremiMazzo();
  const CardInfo top = s->gamePiles[6]->cards.back();
  // The finger goes down and stays down, so the card is held while the scene closes. Fermo() would
  // time out here, because a held card counts as locked.
  h.FingerDown(0, Pixel(Dove(top)));
  h.Step(3);
  ASSERT_TRUE(s->GetCard(top)->locked) << "the card is in the hand";
  c->ChiudiScena();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  // The release comes when the game is already gone and must reach nothing. The second that
  // follows lets the shell's own tweens end, so the count below can be zero.
  h.FingerUp(0);
  h.RunFor(1);
  EXPECT_EQ(SolitaireController::instance, nullptr);
  size_t rimasti = 0;
  for (engine::GameObject* root : engine::AllRootObjects(true))
    root->VisitTree(true, [&](const engine::GameObject& g) {
      // Counts the controller, piles and cards wherever they hang in the tree, so a card moved to
      // another parent while it was held is found too.
      if (g.GetComponent<SolitaireController>() || g.GetComponent<Pile>() || g.GetComponent<Card>()) ++rimasti;
      return true;
    });
  EXPECT_EQ(rimasti, 0u);
  EXPECT_EQ(PeltoTween::Instance()->tweenAttivi, 0);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

}  // namespace
