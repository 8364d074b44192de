// Memory played through its real template by scripted fingers (red's finger id 0, blue's id 1, on
// the 720 x 1280 headless screen: 64 pixels per world unit, the origin at the centre). The tests
// read the cards' pictures to play pairs or misses on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Games/Memory/MemoryController.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Memory;

namespace {

// The helpers build on each other: a test waits with AttendiTocco, then Gira picks two cards
// through Due and presses them with Tocca.
class MemoryTest : public ShellTest {
 protected:
  // Null when the game does not start or has no active scene. The controller belongs to the scene,
  // so the pointer is dead once the menu is back.
  MemoryController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("06_MEMORY", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<MemoryController>() : nullptr;
  }
  // The finger decides which person is pressing; left out, it is red's.
  void Tocca(const MemoryCard& carta, long long dito = 0) {
    const engine::Vector3 p = carta.transform().position();
    // Turns world units into pixels by hand: a card at (1.5, -2) is pressed at (360 + 96, 640 -
    // 128) = (456, 512).
    h.Tap(dito, {360 + 64 * p.x, 640 + 64 * p.y});
  }
  // Waits until a person may turn a card (false when the game ended or 20 s passed).
  bool AttendiTocco(const MemoryController& k) {
    // canTap alone is not enough, since it stays true between the first and the second card of a
    // turn; an empty choice marks the start of one.
    return h.RunUntil([&] { return (k.canTap && k.chosenCards.empty()) || k.vinto; }, 20) && !k.vinto;
  }
  // The table's cards, still and face down.
  std::vector<MemoryCard*> Ferme(const MemoryController& k) const {
    std::vector<MemoryCard*> out;
    // Cards that are shown or moving are left out because a press on them is ignored, which would
    // leave a turn with one card.
    for (MemoryCard* x : k.CarteInTavola())
      if (x->turnedBack && !x->animating) out.push_back(x);
    return out;
  }
  // Two still cards that make a pair, or that do not.
  std::pair<MemoryCard*, MemoryCard*> Due(const MemoryController& k, bool coppia) const {
    // Works on one snapshot and returns the first match in table order. Asking for a miss when a
    // single pair is left finds nothing and gives two nulls, as does asking for a pair when none
    // is lying still.
    const auto carte = Ferme(k);
    for (size_t i = 0; i < carte.size(); ++i)
      for (size_t j = i + 1; j < carte.size(); ++j)
        if ((carte[i]->GetIconName() == carte[j]->GetIconName()) == coppia) return {carte[i], carte[j]};
    return {nullptr, nullptr};
  }
  // Turns two cards for the player of the turn and waits for the next chance to tap.
  void Gira(MemoryController& k, bool coppia) {
    auto [a, b] = Due(k, coppia);
    // An assert in a helper leaves only the helper: the calling test goes on and meets its own
    // checks next.
    ASSERT_NE(a, nullptr) << "no such two cards";
    // In a game between two people each turn must be played with that person's finger.
    const long long dito = k.turn == 0 ? 0 : 1;
    // The second press follows at once, while the first card is still turning. The helper returns
    // with both cards chosen, so it is the caller that waits for the choice to be cleared.
    Tocca(*a, dito);
    Tocca(*b, dito);
    EXPECT_EQ(k.chosenCards.size(), 2u) << Registro();
    // A card at the start of its flip may still count as face down, so movement is accepted as a
    // sign that the press worked.
    EXPECT_FALSE(a->turnedBack && b->turnedBack && !a->animating) << "the presses turned the cards";
  }
};

struct CasoDistribuzione {
  Difficolta difficolta;
  bool cpu;
  // Counts cards, not pairs: 12 means six pictures used twice.
  size_t carte;
};

// Adds the parameter through the interface class, since the fixture already brings the gtest base.
class MemoryDistribuzione : public MemoryTest, public ::testing::WithParamInterface<CasoDistribuzione> {};

TEST_P(MemoryDistribuzione, DealsTheDifficultysCardsInPairsAtTheirPlaces) {
  const CasoDistribuzione& caso = GetParam();
  engine::Random::InitState(21);
  MemoryController* k = Avvia(caso.cpu, caso.difficolta);
  ASSERT_NE(k, nullptr) << Registro();
  // Against the computer the first turn may not be red's, so there the result of the wait is not
  // required; the next wait is what guarantees a finished deal.
  ASSERT_TRUE(AttendiTocco(*k) || k->CPU) << Registro();
  ASSERT_TRUE(h.RunUntil([&] { return k->inizializzato; }, 10));
  ASSERT_EQ(k->cards.size(), caso.carte);
  engine::Transform* tutte = k->transform().Find("Carte");
  int attive = 0;
  // Counts the active children in the scene itself, because the controller's list could be right
  // while unused cards were still showing.
  for (int i = 0; i < tutte->childCount(); ++i) attive += tutte->GetChild(i)->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(attive, static_cast<int>(caso.carte)) << "the other authored cards are switched off";
  // Cards per picture name. At the end there must be half as many names as cards, with two of
  // each: 12 names for the 24 cards of Hard.
  std::map<std::string, int> quante;
  for (MemoryCard* x : k->CarteInTavola()) {
    ++quante[x->GetIconName()];
    const engine::Vector3 p = x->transform().position();
    EXPECT_NEAR(p.x, x->originalPosition.x, 1e-3);
    EXPECT_NEAR(p.y, x->originalPosition.y, 1e-3);
    // The screen reaches 720 / 128 = 5.6 units to each side and 10 up and down from the centre, so
    // these limits also leave a margin for the card's own size.
    EXPECT_LT(std::fabs(p.x), 4.5f) << "on the table, inside the screen";
    EXPECT_LT(std::fabs(p.y), 7.5f);
    // On the easy deal the ID is the index into the authored positions, so a card with a wrong ID
    // would be expected in another card's place.
    if (caso.difficolta == Difficolta::Easy) {
      EXPECT_NEAR(x->originalPosition.x, k->easyPositions[static_cast<size_t>(x->ID)].x, 1e-4);
      EXPECT_NEAR(x->originalPosition.y, k->easyPositions[static_cast<size_t>(x->ID)].y, 1e-4);
    }
    // Euler angles may come back as 355 for a small tilt to the right; DeltaAngle makes that -5
    // and the absolute value 5, which can be compared with the limit.
    const float angolo = std::fabs(engine::Math::DeltaAngle(0, x->transform().eulerAngles().z));
    if (caso.cpu) EXPECT_LE(angolo, k->maxCardAngle + 1e-3) << "never turned to blue against the computer";
    EXPECT_TRUE(x->turnedBack);
  }
  EXPECT_EQ(quante.size(), caso.carte / 2);
  for (auto& [nome, n] : quante) EXPECT_EQ(n, 2) << nome;
}

INSTANTIATE_TEST_SUITE_P(Mazzi, MemoryDistribuzione,
                         ::testing::Values(CasoDistribuzione{Difficolta::Easy, false, 12},
                                           CasoDistribuzione{Difficolta::Medium, true, 16},
                                           CasoDistribuzione{Difficolta::Hard, true, 24}),
                         [](const ::testing::TestParamInfo<CasoDistribuzione>& i) {
                           // Gives names such as EasyTwoPeople and HardCpu.
                           return std::string(NomeDifficolta(i.param.difficolta)) + (i.param.cpu ? "Cpu" : "TwoPeople");
                         });

// Red plays pairs on purpose and blue misses on purpose, so one game covers both rules of the
// turn.
TEST_F(MemoryTest, RedWinsBetweenTwoPeopleAndAPairKeepsTheTurn) {
  MemoryController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  int coppieRosse = 0;
  while (AttendiTocco(*k)) {
    // Saved before the cards are turned, since the turn may have changed by the time the choice is
    // empty.
    const int prima = k->turn;
    const bool coppia = k->turn == 0;
    Gira(*k, coppia);
    // A win is accepted too, because the last pair may end the game before the choice is cleared.
    ASSERT_TRUE(h.RunUntil([&] { return k->chosenCards.empty() || k->vinto; }, 10));
    if (coppia) {
      ++coppieRosse;
      EXPECT_EQ(k->turn, prima) << "a pair keeps the turn";
      EXPECT_EQ(k->punteggioRosso, coppieRosse);
    } else {
      EXPECT_NE(k->turn, prima) << "a miss passes it";
      // Read at the moment the choice empties, before the pause that follows a change of turn has
      // run out.
      EXPECT_FALSE(k->canTap) << "presses wait after the turn passes";
    }
  }
  ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 5)) << Registro();
  // The easy deal has 12 cards, so taking all the pairs gives six points.
  EXPECT_EQ(k->punteggioRosso, 6);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_TRUE(engine::FindObjectsOfType<MemoryCard>(true).empty()) << "the cards are gone with the game";
  // The static pointer must not outlive its controller, or the next game would find a dead one.
  EXPECT_EQ(MemoryController::instance, nullptr);
}

// The same play with the roles exchanged, to show that the winner does not depend on red's side.
TEST_F(MemoryTest, BlueWinsBetweenTwoPeople) {
  MemoryController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  while (AttendiTocco(*k)) {
    Gira(*k, k->turn == 1);
    ASSERT_TRUE(h.RunUntil([&] { return k->chosenCards.empty() || k->vinto; }, 10));
  }
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

// Six pairs can be split evenly. Turns 0 to 2 give the first player three pairs, turn 3 is a miss
// that passes the turn, and turns 4 to 6 give the other player the rest.
TEST_F(MemoryTest, EqualScoresGoToBlue) {
  MemoryController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiTocco(*k));
  // Either player may begin; the split is the same both ways, so the test does not fix who does.
  const int primo = k->turn;
  for (int passo = 0; passo < 7; ++passo) {
    ASSERT_TRUE(AttendiTocco(*k)) << passo;
    // The first player takes three pairs and misses; the second takes the last three.
    Gira(*k, passo != 3);
    ASSERT_TRUE(h.RunUntil([&] { return k->chosenCards.empty() || k->vinto; }, 10));
    if (passo == 3) EXPECT_NE(k->turn, primo);
  }
  ASSERT_TRUE(h.RunUntil([&] { return k->vinto; }, 5)) << Registro();
  EXPECT_EQ(k->punteggioRosso, 3);
  EXPECT_EQ(k->punteggioBlu, 3);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(MemoryTest, PressesOnAFaceUpOrTurningCardOrOutOfTurnDoNothing) {
  MemoryController* k = Avvia(true);
  ASSERT_NE(k, nullptr) << Registro();
  // The computer may play first, so this waits for a turn that is red's, with the deal finished
  // and nothing chosen yet.
  ASSERT_TRUE(h.RunUntil([&] { return k->inizializzato && k->turn == 0 && k->canTap && k->chosenCards.empty(); }, 30))
      << Registro();
  // Two different pictures, so that the turn ends in a miss and passes to the computer later in
  // the test.
  auto [a, b] = Due(*k, false);
  Tocca(*a);
  EXPECT_EQ(k->chosenCards.size(), 1u);
  EXPECT_TRUE(a->animating);
  Tocca(*a);
  EXPECT_EQ(k->chosenCards.size(), 1u) << "a card already shown is not chosen twice";
  Tocca(*b);
  ASSERT_EQ(k->chosenCards.size(), 2u);
  // The first two are no longer lying still, so this finds other cards and the third press lands
  // on one that could otherwise be turned.
  auto [x, y] = Due(*k, false);
  Tocca(*x);
  EXPECT_EQ(k->chosenCards.size(), 2u) << "two cards a turn";
  EXPECT_TRUE(x->turnedBack && !x->animating);
  // The miss passes the turn to the computer: a press on its turn does nothing.
  ASSERT_TRUE(h.RunUntil([&] { return k->turn == 1; }, 10));
  auto [p, q] = Due(*k, false);
  // The computer may already have cards in motion, so a suitable couple is not guaranteed.
  if (p) {
    Tocca(*p);
    // Tried with the other finger as well: against the computer no person may play blue's turn.
    Tocca(*p, 1);
    EXPECT_TRUE(std::find(k->chosenCards.begin(), k->chosenCards.end(), p) == k->chosenCards.end() ||
                !k->bot->memorizedCards.empty());
    EXPECT_FALSE(k->canTap);
  }
}

TEST_F(MemoryTest, TheComputerRemembersWhatItSawAndTakesAKnownPair) {
  MemoryController* k = Avvia(true);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(k->bot.has_value());
  EXPECT_EQ(k->bot->difficulty, k->intervalloDifficoltaEasy);
  // The first card's picture name stands for the whole deal; before it is set, comparing names
  // could not tell pairs from misses.
  ASSERT_TRUE(h.RunUntil([&] { return k->inizializzato && !k->cards.empty() && !k->cards[0]->GetIconName().empty(); }, 30));
  MemoryBot& bot = *k->bot;
  // Plain memory operations on the real cards.
  std::vector<MemoryCard*> carte = k->CarteInTavola();
  MemoryCard* a = carte[0];
  // The search starts after the first card so that it cannot find itself. It is dereferenced
  // directly, which relies on the deal holding two of each picture.
  MemoryCard* gemella = *std::find_if(carte.begin() + 1, carte.end(), [&](MemoryCard* x) { return x->GetIconName() == a->GetIconName(); });
  MemoryCard* altra = *std::find_if(carte.begin(), carte.end(), [&](MemoryCard* x) { return x->GetIconName() != a->GetIconName(); });
  // A separate memory, so these steps leave what the game's own computer knows untouched.
  MemoryBot prova(0, 1);
  prova.AddAllCards({altra, gemella});
  // Two cards of different pictures are no pair, although the twin of one of them is on the table.
  EXPECT_TRUE(prova.GetMemorizedPair().empty());
  // The card asked about need not be in memory itself; this is how a card just turned can be
  // completed by one seen earlier.
  EXPECT_EQ(prova.SearchMatchingCard(a), gemella);
  EXPECT_EQ(prova.SearchMatchingCard(gemella), nullptr) << "a card is not its own match";
  // Memory now holds three cards and one pair among them.
  prova.AddCard(a);
  const auto coppia = prova.GetMemorizedPair();
  ASSERT_EQ(coppia.size(), 2u);
  EXPECT_EQ(coppia[0]->GetIconName(), coppia[1]->GetIconName());
  EXPECT_EQ(std::min(coppia[0]->ID, coppia[1]->ID), coppia[0]->ID) << "the earlier one first";
  EXPECT_EQ(prova.GetBotCards(carte), coppia) << "always from memory with the interval (0, 1)";
  // Removing the pair must leave the unrelated card known.
  prova.RemoveAll({a, gemella});
  EXPECT_EQ(prova.memorizedCards.size(), 1u);
  // With one pair left even a computer playing at random turns it.
  MemoryBot caso(2, 3);
  EXPECT_EQ(caso.GetBotCards({a, gemella}).size(), 2u);

  // In play: red turns `a` and another card and misses; the computer, always playing from
  // memory, is given the twin's sight too, and takes that pair as soon as it plays.
  bot.difficulty = {0, 1};
  // Besides red's turn, this needs the chosen card lying still, because red is about to press it.
  ASSERT_TRUE(h.RunUntil([&] { return k->vinto || (k->turn == 0 && k->canTap && k->chosenCards.empty() && a->turnedBack && !a->animating); }, 60));
  // Earlier turns are left to chance, so the game may be over or the card taken; then the
  // situation cannot be set up and the test is skipped, not failed.
  if (k->vinto) GTEST_SKIP() << "the computer took the pairs first";
  if (std::find(k->cards.begin(), k->cards.end(), engine::Ref<MemoryCard>(a)) == k->cards.end()) GTEST_SKIP();
  MemoryCard* diversa = nullptr;
  // Any other picture will do, as red has to miss for the turn to pass.
  for (MemoryCard* x : Ferme(*k))
    if (x != a && x->GetIconName() != a->GetIconName()) diversa = x;
  ASSERT_NE(diversa, nullptr);
  // Forgets what was seen in earlier turns. What is left is the twin, plus what the computer sees
  // of red's two cards, so the pair it takes must come from joining them.
  bot.memorizedCards.clear();
  bot.AddCard(gemella);
  Tocca(*a);
  Tocca(*diversa);
  // Taken after red's miss and before the computer plays, so a rise can only be the pair checked
  // here.
  const int bluPrima = k->punteggioBlu;
  ASSERT_TRUE(h.RunUntil([&] { return k->turn == 1 && k->chosenCards.size() == 2; }, 10));
  EXPECT_EQ(k->chosenCards[0]->GetIconName(), a->GetIconName()) << "the pair it has seen";
  EXPECT_EQ(k->chosenCards[1]->GetIconName(), a->GetIconName());
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu > bluPrima || k->vinto; }, 10));
  // Its card was still turning back when it chose it: it waited, and the pair left face up.
  ASSERT_TRUE(h.RunUntil([&] { return k->vinto || (k->turn == 0 && k->canTap) || k->turn == 1; }, 10));
  // Gives the flips under way time to finish; a card the computer has just turned may still be
  // moving and is passed over below.
  h.RunFor(2);
  for (MemoryCard* x : k->CarteInTavola()) {
    if (x->animating) continue;
    // The flag and the picture shown must agree: face down with the front hidden, or face up with
    // it visible.
    EXPECT_EQ(x->turnedBack, !x->front->activeSelf()) << "a card face down shows its back: " << x->ID;
  }
}

// How often the computer plays from memory follows its setting: the real game's computer at each
// difficulty knows one pair, and turns it when it looks at its memory; playing at random it finds
// that pair among all the cards of the table almost never. The template's ranges make the chance
// 0.3 at Easy, 0.5 at Medium and 0.8 at Hard.
TEST_F(MemoryTest, HowOftenTheComputerPlaysFromMemoryFollowsItsDifficulty) {
  const std::pair<Difficolta, double> righe[] = {
      {Difficolta::Easy, 0.3}, {Difficolta::Medium, 0.5}, {Difficolta::Hard, 0.8}};
  constexpr int kTurni = 600;
  for (const auto& [d, atteso] : righe) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(23);
    MemoryController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(k->bot.has_value());
    ASSERT_TRUE(h.RunUntil([&] { return k->inizializzato && !k->cards.empty() && !k->cards[0]->GetIconName().empty(); }, 30));
    const std::vector<MemoryCard*> carte = k->CarteInTavola();
    MemoryCard* a = carte[0];
    MemoryCard* gemella = *std::find_if(carte.begin() + 1, carte.end(),
                                        [&](MemoryCard* x) { return x->GetIconName() == a->GetIconName(); });
    int daMemoria = 0;
    for (int i = 0; i < kTurni; ++i) {
      // Memory is rebuilt for each try, so no choice depends on the one before.
      k->bot->memorizedCards.clear();
      k->bot->AddAllCards({a, gemella});
      const std::vector<MemoryCard*> scelte = k->bot->GetBotCards(carte);
      // Checked before the two entries are read by index.
      ASSERT_EQ(scelte.size(), 2u);
      // The order of the two does not matter, and the comparison adds 0 or 1.
      daMemoria += (scelte[0] == a && scelte[1] == gemella) || (scelte[0] == gemella && scelte[1] == a);
    }
    // Random play can hit the pair by luck: 12 cards make 66 couples, so at Easy it adds about 0.7
    // / 66 = 0.01. With 600 tries the standard deviation is at most about 0.02, and 0.05 covers
    // both.
    EXPECT_NEAR(static_cast<double>(daMemoria) / kTurni, atteso, 0.05);
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(MemoryTest, TheComputerWaitsForACardStillTurningBack) {
  MemoryController* k = Avvia(true);
  ASSERT_NE(k, nullptr) << Registro();
  // Slow flips and no pauses: the computer chooses while red's cards are still turning back.
  k->cardFlipTime = 2;
  k->timeToAllowTapAfterYourTurn = 0;
  k->delayForBotToFlipCards = 0;
  // With a tenth of a second to look and two seconds to flip, the turn passes long before red's
  // cards are face down again.
  k->timeLookingFlippedCards = 0.1f;
  k->bot->difficulty = {0, 1};
  // Every card has to be at rest before red plays, so that the only movement afterwards comes from
  // this turn.
  ASSERT_TRUE(h.RunUntil([&] { return k->turn == 0 && k->canTap && k->chosenCards.empty() && Ferme(*k).size() == k->cards.size(); }, 60))
      << Registro();
  auto [a, diversa] = Due(*k, false);
  ASSERT_NE(a, nullptr);
  MemoryCard* gemella = nullptr;
  for (MemoryCard* x : k->CarteInTavola())
    if (x != a && x->GetIconName() == a->GetIconName()) gemella = x;
  // The computer is given the twin alone; it learns the other half of the pair when red turns it.
  k->bot->memorizedCards.clear();
  k->bot->AddCard(gemella);
  Tocca(*a);
  Tocca(*diversa);
  ASSERT_TRUE(h.RunUntil([&] { return k->turn == 1; }, 10));
  // The condition the test is about: if the card were already still, the computer would have
  // nothing to wait for.
  EXPECT_TRUE(a->animating) << "red's card is still turning back";
  const int bluPrima = k->punteggioBlu;
  // The point shows that the computer did not give up on the moving card or get stuck on it.
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu > bluPrima; }, 20)) << Registro();
  ASSERT_TRUE(h.RunUntil([&] { return k->turn == 0 && k->canTap; }, 30)) << Registro();
  // Longer than the two-second flip, so a card that began turning back just before has finished
  // too.
  h.RunFor(3);
  // No card is excused for moving this time: after the wait all those left must be at rest and
  // face down.
  for (MemoryCard* x : k->CarteInTavola()) {
    EXPECT_TRUE(x->turnedBack) << x->ID;
    EXPECT_FALSE(x->animating) << x->ID;
    EXPECT_FALSE(x->front->activeSelf()) << "no card is left face up: " << x->ID;
  }
}

TEST_F(MemoryTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(5);
    MemoryController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    // Wakes for red's turn or for the end of the game; the computer's turns pass inside the wait.
    // If neither comes in 60 seconds the loop ends and the check on vinto fails.
    while (h.RunUntil([&] { return k->vinto || (k->turn == 0 && k->canTap && k->chosenCards.empty()); }, 60) && !k->vinto) {
      auto carte = Ferme(*k);
      ASSERT_GE(carte.size(), 2u);
      // Draws two different cards: a random one goes to place 0, then one from place 1 onwards
      // goes to place 1. With two cards left the second draw can only be 1 and the swap changes
      // nothing.
      std::swap(carte[0], carte[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(carte.size())))]);
      std::swap(carte[1], carte[static_cast<size_t>(engine::Random::Range(1, static_cast<int>(carte.size())))]);
      Tocca(*carte[0]);
      Tocca(*carte[1]);
      h.Step();
    }
    ASSERT_TRUE(k->vinto) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // One win is counted per game, so the total is 3 whatever the results were.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<MemoryController>;

class MemoryTemplateGuasto : public MemoryTest, public ::testing::WithParamInterface<CasoGuasto> {};

// The controller is returned even though it refuses the template, and the shared check then looks
// for the message with the controller's name in front.
TEST_P(MemoryTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<MemoryController>("06_MEMORY", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("MemoryController: ") + caso.messaggio, *k);
}

// The limits in the messages follow from the spoiled value: five pictures make at most 10 cards,
// fewer than the 12 of Easy, while 15 is below the limit of 24 but odd.
INSTANTIATE_TEST_SUITE_P(
    Casi, MemoryTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"OddDeal", [](MemoryController& k) { k.numCardsMedium = 15; },
                   "numCardsMedium must be even, at least 2 and at most 24, found 15"},
        CasoGuasto{"DealBeyondThePictures", [](MemoryController& k) { k.pictures.resize(5); },
                   "numCardsEasy must be even, at least 2 and at most 10, found 12"},
        CasoGuasto{"FlipScaleOfOne", [](MemoryController& k) { k.cardFlipScale = 1; }, "cardFlipScale must differ from 1"},
        CasoGuasto{"NoFlipTime", [](MemoryController& k) { k.cardFlipTime = 0; }, "cardFlipTime must be above 0"},
        CasoGuasto{"SameIDTwice", [](MemoryController& k) { k.cards[3]->ID = 1; }, "cards: ID 1 is used twice"},
        CasoGuasto{"NoTarget", [](MemoryController& k) { k.punteggioPerVincere = 0; },
                   "punteggioPerVincere must be above 0"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(MemoryTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  MemoryController* k = Avvia(false, Difficolta::Medium);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiTocco(*k));
  // A pair taken, then two cards of a miss face up.
  Gira(*k, true);
  // Waits for the pair to be cleared, so the two cards of the miss are the only ones showing their
  // pictures.
  ASSERT_TRUE(AttendiTocco(*k));
  Gira(*k, false);
  // Time for both cards to finish turning up, but not for the miss to be turned back.
  h.RunFor(0.5);
  const char* dove = std::getenv("MEMORY_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/memory.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Each card on the table where it lies: the two of the miss face up (white round their picture),
  // the rest showing their dark backs.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // Loose limits on all three channels, so that smooth edges and small changes of shade still
  // count as white or dark.
  const auto bianco = [](engine::Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  const auto scuro = [](engine::Color32 c) { return c.r < 90 && c.g < 90 && c.b < 110; };
  // Counted because the loop accepts a card in either state: with none face up, its second branch
  // would never be tried and the test would still pass.
  int suDritte = 0;
  for (MemoryCard* carta : k->CarteInTavola()) {
    SCOPED_TRACE(carta->ID);
    const engine::Vector3 p = carta->transform().position();
    if (carta->turnedBack) {
      // The samples are taken round the card's present position, so a back drawn away from its
      // card fails as well.
      EXPECT_GT(QuotaIntorno(px, p, 0.6f, scuro, cam), 0.3f);
    } else {
      ++suDritte;
      // The picture may cover most of the face, so a tenth of white is enough; the limit on dark
      // samples is what rules out a back still showing.
      EXPECT_GT(QuotaIntorno(px, p, 0.6f, bianco, cam), 0.1f);
      EXPECT_LT(QuotaIntorno(px, p, 0.6f, scuro, cam), 0.1f) << "no back shows";
    }
  }
  EXPECT_EQ(suDritte, 2);
  engine::RenderSystem::Shutdown();
}

}  // namespace
