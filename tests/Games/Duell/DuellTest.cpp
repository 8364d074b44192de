// The sabre duel played through its real template by scripted fingers on the 720 x 1280 screen
// (64 pixels a world unit, the origin at the centre): red's finger (id 0) taps red's mat at the
// bottom, blue's (id 1) blue's mat at the top; the item lies at the origin.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/Duell/CameraController.h"
#include "Games/Duell/DuellController.h"
#include "Games/Duell/DuellGameInput.h"
#include "Games/Duell/EffectsController.h"
#include "Games/Duell/FruitController.h"
#include "Games/Duell/ItemsController.h"
#include "Games/Duell/SaberBlade.h"
#include "Games/Duell/SaberCPU.h"
#include "Games/Duell/SaberController.h"
#include "Games/Duell/SaberInput.h"
#include "Games/Duell/UncuttableController.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::Duell;

namespace {

// A world point becomes a screen pixel, with y growing upwards and z ignored. Red's mat at (1.5,
// -6.5) lands on 360 + 96 = 456 and 640 - 416 = 224, near the bottom edge. The same mapping places
// the fingers and picks the pixels read back from the screenshot, so a change here moves both.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }
const engine::Vector2 kMatRosso = Pixel({1.5f, -6.5f}), kMatBlu = Pixel({-1.5f, 6.5f});

// The indexes of the authored item list: fruits at 0, 2, 4, uncuttable items at 1 and 3.
constexpr int kArancia = 0, kBomba = 1;

// The helpers share the base fixture's h, which moves fingers and frames, and c, which holds the
// running scene. A test starts a game with Avvia, waits with InGioco, then usually places a known
// item with Metti before it taps.
class DuellTest : public ShellTest {
 protected:
  // Returns nullptr when play does not begin or no scene is active, so a caller must assert on the
  // result first. The controller is a component of the active scene, so the pointer is of use only
  // while that scene stands.
  DuellController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("26_DUELL", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<DuellController>() : nullptr;
  }
  // Needs both conditions, since the tests go on to tap and to read the current item at once.
  // Gives up after 5 seconds of game time and returns false.
  bool InGioco(DuellController& k) {
    return h.RunUntil([&] { return k.canTap && k._itemsController->_currentItem; }, 5);
  }
  // Callers read the sabre's state right after this without a Step of their own, so they rely on
  // h.Tap to play the frames of the press.
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kMatRosso : kMatBlu); }
  // Replaces the item on the table with the template at `indice` and stops its idle time.
  static void Metti(DuellController& k, int indice) {
    ItemsController& t = *k._itemsController;
    t.DestroyCurrentItem();
    // A list of one index leaves the draw inside CreateNewItem no choice, so the item comes by the
    // game's own route, events included, and not by a special path for tests.
    t._itemsListIndexes.assign(1, indice);
    // -1 matches no index, so the forced draw has no earlier item to avoid.
    t._lastIndexSorted = -1;
    t.CreateNewItem();
    t._itemsListIndexes.clear();
    // The full list must be back before the turn ends, or the next draw would find the one forced
    // index and bring the same item again.
    for (size_t i = 0; i < t._itemsList.size(); ++i) t._itemsListIndexes.push_back(static_cast<int>(i));
    // Without this the item could expire while a test waits for the sabres. A test about idle time
    // has to switch _updateIdleTimer on again after Metti.
    t.StopTimer();
  }
  // A turn can be over while a sabre is still on its way back, and a tap during that swing is
  // lost. Tests that need a fresh swing therefore wait for this as well as for the end of the
  // turn.
  static bool Pronte(const DuellController& k) {
    return !k._redSaber->_saberIsAnimating && !k._blueSaber->_saberIsAnimating;
  }
  // Plays until the game is won: a careful player swings as soon as a fruit lies on a free turn,
  // a careless one at every uncuttable item.
  bool Gioca(DuellController& k, bool rossoBravo, bool bluBravo, bool bluUmano = true, double secondi = 200) {
    // The condition itself does the playing: each time it is evaluated it may tap, and RunUntil
    // moves the game on between evaluations. A false result means that nobody won within the given
    // seconds.
    return h.RunUntil([&] {
      if (k.vinto) return true;
      ItemsController& t = *k._itemsController;
      // Taps only on a turn nobody owns yet and only once the item has lain for 0.15 seconds.
      // Without the ownership check the loop would keep tapping during a swing that is already
      // under way.
      if (!k.canTap || !t._currentItem || k._firstSaberInteraction != SaberType::None || t._idleTimer < 0.15f)
        return false;
      const bool frutto = t.CurrentItemIsCuttable();
      // Equality covers both kinds of player: a careful red (true) taps when frutto is true, a
      // careless red (false) when it is false. Blue is asked only if red passes, so with opposite
      // flags exactly one side taps each item, while with equal flags blue would never get a turn.
      if (frutto == rossoBravo) Tocca(Giocatore::ROSSO);
      else if (bluUmano && frutto == bluBravo) Tocca(Giocatore::BLU);
      // Read again because the tap may have played frames in which the winning point fell.
      return static_cast<bool>(k.vinto);
    }, secondi);
  }
};

TEST_F(DuellTest, BetweenTwoPeopleTheOneWhoCutsOnlyFruitWins) {
  struct Caso {
    bool rossoBravo;
    Models::GameFinishedState fine;
  };
  for (const Caso& caso : {Caso{true, Models::GameFinishedState::RED_WIN}, Caso{false, Models::GameFinishedState::BLUE_WIN}}) {
    SCOPED_TRACE(caso.rossoBravo ? "red cuts the fruit" : "blue cuts the fruit");
    DuellController* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(InGioco(*k)) << Registro();
    ASSERT_TRUE(Gioca(*k, caso.rossoBravo, !caso.rossoBravo)) << Registro();
    // The loser stays at 0 although it swings at each uncuttable item, so the winner's points come
    // from fruit alone.
    EXPECT_EQ(caso.rossoBravo ? k->punteggioRosso : k->punteggioBlu, k->punteggioPerVincere);
    EXPECT_EQ(caso.rossoBravo ? k->punteggioBlu : k->punteggioRosso, 0) << "striking what must not be cut scores nothing";
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita, caso.fine);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<SaberController>(true).empty()) << "nothing outlives the game";
    EXPECT_TRUE(engine::FindObjectsOfType<FruitController>(true).empty());
    EXPECT_TRUE(engine::FindObjectsOfType<UncuttableController>(true).empty());
  }
  // The counters live in c and run on across both rounds of the loop: one win for red from the
  // first, one for blue from the second.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(DuellTest, TheFirstSwingOwnsTheTurnAndCutFruitScoresForItsOwnerOnly) {
  DuellController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  SaberController& rossa = *k->_redSaber;
  SaberController& blu = *k->_blueSaber;
  // Both listeners hold this local by reference, so they may fire only while the test body runs.
  // It is not reset between the two items, so the later wait for exactly 2 counts hits from here
  // on.
  int colpi = 0;
  rossa.Blade()->OnHitTriggered.AddListener([&] { ++colpi; });
  blu.Blade()->OnHitTriggered.AddListener([&] { ++colpi; });

  // A fruit, both fingers down in one frame: red's comes first and owns the turn; blue's sabre
  // swings all the same.
  Metti(*k, kArancia);
  h.FingerDown(0, kMatRosso);
  h.FingerDown(1, kMatBlu);
  // One Step after both presses puts them in the same frame, so only their order decides who owns
  // the turn. A Step between them, as in the second half of the test, would make it a matter of
  // time instead.
  h.Step();
  EXPECT_EQ(k->_firstSaberInteraction, SaberType::RedSaber);
  EXPECT_TRUE(rossa._saberIsAnimating);
  EXPECT_TRUE(blu._saberIsAnimating) << "the other sabre still swings";
  EXPECT_FALSE(k->_itemsController->_updateIdleTimer) << "the first press stops the idle time";
  h.FingerUp(0);
  h.FingerUp(1);
  // The point falls when the blade reaches the fruit, not on the press, hence the wait.
  ASSERT_TRUE(h.RunUntil([&] { return k->punteggioRosso == 1; }, 1));
  EXPECT_EQ(k->punteggioBlu, 0) << "only the owner scores";
  FruitController* f = k->_itemsController->GetCurrentItemAsFruit();
  ASSERT_NE(f, nullptr);
  // With the collider off, blue's blade, still swinging in the same turn, finds nothing left to
  // cut.
  EXPECT_FALSE(f->_fruitCollider->enabled()) << "a fruit is cut once";
  ASSERT_TRUE(h.RunUntil([&] { return k->_firstSaberInteraction == SaberType::None; }, 2)) << "the turn ends";
  EXPECT_NE(k->_itemsController->_lastIndexSorted, kArancia) << "and a different item comes";
  // The next part needs both sabres to answer a press, and one still returning would ignore it.
  ASSERT_TRUE(h.RunUntil([&] { return Pronte(*k); }, 2));

  // An uncuttable item, blue first this time: both strike it, each strike sparks and shakes the
  // camera, and nobody scores.
  Metti(*k, kBomba);
  engine::GameObject& camera = k->_cameraController->gameObject();
  h.FingerDown(1, kMatBlu);
  h.Step();
  h.FingerDown(0, kMatRosso);
  h.Step();
  EXPECT_EQ(k->_firstSaberInteraction, SaberType::BlueSaber);
  // Kept as a latch: the shake may carry the camera back through its rest position (0, 0, -10) in
  // the very frame the second hit arrives, so one sample at the end could miss it.
  bool scossa = false;
  ASSERT_TRUE(h.RunUntil([&] {
    scossa = scossa || (camera.transform().localPosition() - engine::Vector3{0, 0, -10}).magnitude() > 1e-3f;
    return colpi == 2;
  }, 1)) << "both blades strike the item";
  EXPECT_TRUE(scossa) << "the camera shakes";
  EXPECT_TRUE(k->_effectsController->_saberRedFailVFX->isPlaying());
  EXPECT_TRUE(k->_effectsController->_saberBlueFailVFX->isPlaying());
  h.FingerUp(0);
  h.FingerUp(1);
  // Long enough for the shake to die out, so that the camera can be held to a tolerance ten times
  // tighter than the one that detected the movement.
  h.RunFor(1.5);
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 0);
  EXPECT_LT((camera.transform().localPosition() - engine::Vector3{0, 0, -10}).magnitude(), 1e-4f) << "and comes back";
}

TEST_F(DuellTest, EachFingerSwingsOnlyItsOwnSabreAndOtherTapsDoNothing) {
  DuellController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  SaberController& rossa = *k->_redSaber;
  SaberController& blu = *k->_blueSaber;
  Metti(*k, kArancia);
  // On the item and on the empty table: nothing.
  h.Tap(0, Pixel({0, 0, 0}));
  h.Tap(1, Pixel({3.5f, 2.5f, 0}));
  h.Tap(0, Pixel({-3.5f, -2.5f, 0}));
  EXPECT_FALSE(rossa._saberIsAnimating);
  EXPECT_FALSE(blu._saberIsAnimating);
  EXPECT_EQ(k->_firstSaberInteraction, SaberType::None);
  // Red's mat swings red's sabre only, whichever finger lands there.
  h.Tap(1, kMatRosso);
  // Finger 1 is blue's by habit, yet red's sabre moves: the place touched decides, not the
  // finger's id.
  EXPECT_TRUE(rossa._saberIsAnimating);
  EXPECT_FALSE(blu._saberIsAnimating);
  // A tap during its own swing is lost, not kept for later.
  h.Tap(0, kMatRosso);
  ASSERT_TRUE(h.RunUntil([&] { return !rossa._saberIsAnimating; }, 2));
  // A press that had been stored would start a second swing soon after the first one ended, and
  // these 0.3 seconds give it time to show.
  h.RunFor(0.3);
  EXPECT_FALSE(rossa._saberIsAnimating);
  // The swing and the turn need not end in the same frame, so either state is accepted: red still
  // marked as having played, or the turn already closed.
  EXPECT_TRUE(k->_redSaberPlayed || k->_firstSaberInteraction == SaberType::None);
  EXPECT_EQ(k->punteggioRosso, 1);
}

TEST_F(DuellTest, AgainstTheComputerBluesMatTakesNoTouch) {
  DuellController* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  // Silenced before the item comes, since a new item is what sets the computer thinking. Otherwise
  // its own swing could be taken for an answer to the touch.
  k->_blueSaberCPU->_cpuActive = false;
  Metti(*k, kArancia);
  Tocca(Giocatore::BLU);
  EXPECT_FALSE(k->_blueSaber->_saberIsAnimating);
  EXPECT_FALSE(k->_blueSaber->_saberInput->_collider->enabled());
  // The counterpart to blue's silence: in the same game a tap does work on red's side.
  Tocca(Giocatore::ROSSO);
  EXPECT_TRUE(k->_redSaber->_saberIsAnimating);
}

TEST_F(DuellTest, AnItemNobodyTapsIsReplacedAndNoItemComesTwiceRunning) {
  DuellController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  ItemsController& t = *k->_itemsController;
  EXPECT_GE(t._idleDuration, t._idleDurationRangeOnMedium.x) << "two people play at the medium idle times";
  EXPECT_LE(t._idleDuration, t._idleDurationRangeOnMedium.y);
  // Left alone the item goes when its idle time is up, and another takes its place.
  for (int i = 0; i < 4; ++i) {
    // Item, index and duration are all read before the wait, because the replacement overwrites
    // them with its own.
    const engine::Ref<engine::GameObject> prima = t._currentItem;
    const int indice = t._lastIndexSorted;
    const double t0 = engine::Time::time();
    const float attesa = t._idleDuration;
    ASSERT_TRUE(h.RunUntil([&] { return t._currentItem.get() != prima.get(); }, 4));
    // Two frames at 60 a second, about 0.033 seconds, allow for the clock being read only at frame
    // boundaries.
    EXPECT_NEAR(engine::Time::time() - t0, attesa, 2.0 / 60);
    EXPECT_NE(t._lastIndexSorted, indice);
  }
  // An owned item stays until its turn ends, however long it lay.
  Metti(*k, kBomba);
  // Metti stopped the timer. It is started again with a short limit of 0.5 seconds, so that the
  // item would run out during the turn if ownership did not hold it.
  t._updateIdleTimer = true;
  t._idleDuration = 0.5f;
  Tocca(Giocatore::ROSSO);
  const engine::Ref<engine::GameObject> posseduto = t._currentItem;
  const double t0 = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] {
    // Checked before the item is compared, because once the turn is over a different item is
    // allowed on the table.
    if (k->_firstSaberInteraction == SaberType::None) return true;
    EXPECT_EQ(t._currentItem.get(), posseduto.get());
    return false;
  }, 2));
  // Guards the test itself: had the turn ended before 0.5 seconds, the item staying put would
  // prove nothing.
  EXPECT_GT(engine::Time::time() - t0, 0.6) << "past its idle time";

  // The draw never repeats the last index; two items alternate; one item repeats.
  struct Caso {
    int elementi;
  };
  for (const Caso& caso : {Caso{5}, Caso{2}, Caso{1}}) {
    SCOPED_TRACE(caso.elementi);
    // From here only the draw is exercised. No item is created, so the list may hold any run of
    // indexes, whatever items exist.
    t._itemsListIndexes.clear();
    for (int i = 0; i < caso.elementi; ++i) t._itemsListIndexes.push_back(i);
    t._lastIndexSorted = -1;
    int prima = t.GetRandomIndexNotSortedYet();
    for (int i = 0; i < 40; ++i) {
      const int ora = t.GetRandomIndexNotSortedYet();
      ASSERT_GE(ora, 0);
      ASSERT_LT(ora, caso.elementi);
      // Each draw is compared with the one just before it, not with all earlier ones. With two
      // entries this forces 0, 1, 0, 1, and with one entry the rule has to give way or no draw
      // would be possible.
      if (caso.elementi > 1) ASSERT_NE(ora, prima);
      else ASSERT_EQ(ora, 0);
      prima = ora;
    }
  }
}

TEST_F(DuellTest, TheWinningPointHandsTheVictoryOverAfterTheDelayAndNoNewItemComes) {
  DuellController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  // One point short, so a single fruit decides the game.
  k->punteggioBlu = k->punteggioPerVincere - 1;
  Metti(*k, kArancia);
  Tocca(Giocatore::BLU);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->vinto); }, 1));
  EXPECT_TRUE(k->_victoryAchieved);
  // The clock starts in the frame the win is seen. Red's tap that follows falls inside the delay
  // and is part of the measured time.
  const double t0 = engine::Time::time();
  const engine::Ref<engine::GameObject> ultimo = k->_itemsController->_currentItem;
  Tocca(Giocatore::ROSSO);
  EXPECT_FALSE(k->_redSaber->_saberIsAnimating) << "presses are ignored once won";
  // Either sign will do: the shell has begun its closing animation, or it has already removed the
  // scene.
  ASSERT_TRUE(h.RunUntil([&] { return c->animatingGameFinished || !c->scenaAttiva; }, 3));
  EXPECT_NEAR(engine::Time::time() - t0, k->_delayOnTurnCompleted, 3.0 / 60);
  if (c->scenaAttiva) {
    EXPECT_EQ(k->_itemsController->_currentItem.get(), ultimo.get()) << "no new turn begins";
  }
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(DuellTest, TheComputerSwingsByItsJudgementOfTheItem) {
  DuellController* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  SaberCPU& cpu = *k->_blueSaberCPU;
  // p is 1 (always right) or 0 (always wrong) for each case.
  struct Caso {
    const char* nome;
    bool riconoscimento, tagliaTutto, giudizioGiusto;
    bool suFrutto, suIntero;  // a swing is pending after a fruit / after an uncuttable item
  };
  // The last two columns follow from the first three. A wrong judgement swaps the items, so fruit
  // is left alone and the uncuttable one is struck. If the computer also cuts anything when wrong,
  // it swings at both. With recognition off it swings at fruit only, and p plays no part in the
  // outcome.
  for (const Caso& caso : {Caso{"recognition off", false, false, false, true, false},
                           Caso{"judged right", true, false, true, true, false},
                           Caso{"judged wrong", true, false, false, false, true},
                           Caso{"judged wrong, cuts anything", true, true, false, true, true}}) {
    SCOPED_TRACE(caso.nome);
    cpu._useItemRecognition = caso.riconoscimento;
    cpu._cutAnythingWhenIncorrect = caso.tagliaTutto;
    const float p = caso.giudizioGiusto ? 1.0f : 0.0f;
    // Equal ends leave nothing to chance: whatever is drawn from the range is p. Only the Hard
    // range is set, because the game was started on Hard.
    cpu._recognitionPercentageOnHard = {p, p};
    for (bool frutto : {true, false}) {
      // An earlier case may have left a swing or a turn running, and that would be mistaken for
      // the answer to the new item.
      ASSERT_TRUE(h.RunUntil([&] { return Pronte(*k) && k->_firstSaberInteraction == SaberType::None; }, 3));
      // Set before Metti, because the new item starts the countdown while Metti is still running.
      cpu._currentReactionTime = 0.3f;
      Metti(*k, frutto ? kArancia : kBomba);  // the new item reaches the computer through the table's event
      EXPECT_EQ(cpu._startReactionTime, frutto ? caso.suFrutto : caso.suIntero) << (frutto ? "fruit" : "uncuttable");
      // Saved now, since the flag describes a pending swing and may no longer be set once the
      // swing has begun.
      const bool attesa = cpu._startReactionTime;
      // The two waits straddle the reaction time: at 0.25 seconds the 0.3 are not up, at 0.35 they
      // are. Where no swing is pending the second check shows that the sabre stays still.
      h.RunFor(0.25);
      EXPECT_FALSE(k->_blueSaber->_saberIsAnimating) << "not before the reaction time";
      h.RunFor(0.1);
      EXPECT_EQ(static_cast<bool>(k->_blueSaber->_saberIsAnimating), attesa);
    }
  }
}

TEST_F(DuellTest, TheComputersReactionAndJudgementFollowTheDifficulty) {
  struct Caso {
    Difficolta d;
  };
  // Starting values that the first difficulty is bound to beat. After that each one is compared
  // with the one before it, so the loop must run from Easy to Hard.
  float reazionePrecedente = 1e9f, giudizioPrecedente = -1;
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    DuellController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(InGioco(*k));
    SaberCPU& cpu = *k->_blueSaberCPU;
    const engine::Vector2 forza = k->PrendiIntervalloDifficolta();
    EXPECT_EQ(cpu._difficulty, d);
    EXPECT_FLOAT_EQ(cpu._difficultyCalculated, k->difficoltaCalcolata);
    // The reaction in use: slowest + (fastest - slowest) x strength, within the spread.
    const float lento = cpu._slowestReactionTime + (cpu._fastestReactionTime - cpu._slowestReactionTime) * forza.x;
    // forza.x is the weak end of the strength range and gives the slow bound; forza.y gives the
    // fast one. With a slowest time of 1.0, a fastest of 0.4 and a strength of 0.5, for example,
    // the result is 1.0 - 0.6 x 0.5 = 0.7 seconds. The random interval then widens the bounds on
    // both sides.
    const float svelto = cpu._slowestReactionTime + (cpu._fastestReactionTime - cpu._slowestReactionTime) * forza.y;
    EXPECT_LE(cpu._currentReactionTime, lento + cpu._randomReactionTimeInterval + 1e-5f);
    EXPECT_GE(cpu._currentReactionTime, svelto - cpu._randomReactionTimeInterval - 1e-5f);
    // Measured through the real path: a fruit comes, and blue swings after its reaction time.
    cpu._recognitionPercentageOnEasy = cpu._recognitionPercentageOnMedium = cpu._recognitionPercentageOnHard = {1, 1};
    ASSERT_TRUE(h.RunUntil([&] { return Pronte(*k) && k->_firstSaberInteraction == SaberType::None; }, 3));
    Metti(*k, kArancia);
    const double t0 = engine::Time::time();
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->_blueSaber->_saberIsAnimating); }, 2));
    const float reazione = static_cast<float>(engine::Time::time() - t0);
    // One and a half frames, 0.025 seconds, since a swing can start only on a frame.
    EXPECT_NEAR(reazione, cpu._currentReactionTime, 1.5f / 60);
    EXPECT_LT(reazione, reazionePrecedente) << "a higher difficulty reacts faster";
    reazionePrecedente = reazione;
    // Its chance of judging an item right, with the authored ranges of the setting.
    k->_blueSaberCPU->_recognitionPercentageOnEasy = {0.6f, 0.8f};
    k->_blueSaberCPU->_recognitionPercentageOnMedium = {0.75f, 0.9f};
    k->_blueSaberCPU->_recognitionPercentageOnHard = {0.9f, 1.0f};
    const float giudizio = cpu.GetRecognitionPercentageValue();
    EXPECT_GT(giudizio, giudizioPrecedente) << "a higher difficulty judges better";
    giudizioPrecedente = giudizio;
    // Nobody wins these games, so the scene is closed by hand before the next difficulty starts. k
    // and cpu must not be used after this.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(DuellTest, EveryDifficultyPlaysToAnEnd) {
  // A fixed seed makes red's random taps the same from run to run, so a failure can be repeated.
  engine::Random::InitState(5);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    DuellController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    // Red taps its mat at random moments.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Roughly one check in forty brings a tap, whatever item lies there, so red cuts fruit and
      // strikes uncuttable items alike.
      if (engine::Random::Range(0, 40) == 0) Tocca(Giocatore::ROSSO);
      return static_cast<bool>(k->vinto);
    }, 200)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    // Who wins is left open. What counts is that each game reaches a winner within 200 seconds.
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

using CasoDuell = CasoGuasto<DuellController>;
// Takes over the duel fixture and adds the parameter: a name, a function that spoils the template
// and the message expected in return.
class DuellTemplateTest : public DuellTest, public ::testing::WithParamInterface<CasoDuell> {};

TEST_P(DuellTemplateTest, ABadTemplateIsRefusedByNameAndTheGameCloses) {
  const CasoDuell& caso = GetParam();
  DuellController* k = AvviaGuasto<DuellController>("26_DUELL", caso.guasta);
  // Even a refused template yields a controller, which VerificaRifiuto then examines.
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("DuellController: ") + caso.messaggio, *k);
}

// Each case breaks a single field, so the message can come only from that field. The positions
// depend on the authored lists: the second splash colour is the watermelon's, while in the item
// list the watermelon stands at index 2.
INSTANTIATE_TEST_SUITE_P(
    Campi, DuellTemplateTest,
    ::testing::Values(
        CasoDuell{"no items", [](DuellController& k) { k._itemsController->_itemsList.clear(); },
                  "_itemsController._itemsList is empty"},
        CasoDuell{"an item that is neither",
                  [](DuellController& k) { k._itemsController->_itemsList[1] = engine::Ref<engine::GameObject>(&k._cameraController->gameObject()); },
                  "_itemsController._itemsList[1] is neither a fruit nor an uncuttable item"},
        CasoDuell{"a fruit without a splash colour",
                  [](DuellController& k) { k._effectsController->_fruitSplashColors.erase(k._effectsController->_fruitSplashColors.begin() + 1); },
                  "_effectsController._fruitSplashColors has no colour for Watermelon"},
        CasoDuell{"a cut swing that never ends", [](DuellController& k) { k._redSaber->_saberCutAnimation._saberMovementSpeed = 0; },
                  "_redSaber._saberCutAnimation._saberMovementSpeed must be above 0"},
        CasoDuell{"a way back that never ends", [](DuellController& k) { k._blueSaber->_saberFailResetAnimation._saberMovementSpeed = -1; },
                  "_blueSaber._saberFailResetAnimation._saberMovementSpeed must be above 0"},
        CasoDuell{"no strike pivot", [](DuellController& k) { k._blueSaber->_saberFailAnimation._saberFinalPivot = {}; },
                  "_blueSaber._saberFailAnimation._saberFinalPivot is missing"},
        CasoDuell{"an idle range upside down", [](DuellController& k) { k._itemsController->_idleDurationRangeOnHard = {2, 1}; },
                  "_itemsController._idleDurationRangeOnHard needs 0 <= min <= max"},
        CasoDuell{"no computer", [](DuellController& k) { k._blueSaberCPU = {}; }, "_blueSaberCPU is missing"}),
    [](const ::testing::TestParamInfo<CasoDuell>& i) {
      std::string n = i.param.nome;
      // GoogleTest accepts only letters, digits and underscores in these names, so "no items"
      // becomes no_items. The names must also stay distinct after the change: two that differ only
      // in punctuation would clash. The cast matters because isalnum is undefined for negative
      // char values.
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(DuellTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // Rendering is started before the scene is loaded and stopped at the end of the test. The size
  // must be 720 x 1280, or Pixel would point at the wrong places in the picture.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  DuellController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(InGioco(*k));
  h.RunFor(1);  // the start sign is gone
  // The score is set in the controller and also reported to the shell, so that the two agree in
  // the picture.
  k->punteggioRosso = 2;
  c->Punto(Giocatore::ROSSO, 2, false);
  // A watermelon on the board and red's sabre half way through its cut.
  Metti(*k, 2);
  Tocca(Giocatore::ROSSO);
  h.RunFor(0.12);
  // The request comes before the Step that draws the frame, and the screenshot and the pixels are
  // read after it.
  engine::RenderSystem::RequestFrame();
  h.Step();
  // DUELL_SCREENSHOT chooses where the picture goes. Unset, it lands in the test's data directory.
  const char* dove = std::getenv("DUELL_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/duell.png";
  ASSERT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Blue's mat is tinted blue, red's red, the table is wood, and the watermelon lies on the board.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  // Fractions are cut off: (3.8, 5.2) maps to 603.2 and 972.8 and reads pixel (603, 972).
  auto at = [&](engine::Vector3 w) {
    const engine::Vector2 p = Pixel(w);
    return px.At(static_cast<int>(p.x), static_cast<int>(p.y));
  };
  const engine::Color32 blu = at({3.8f, 5.2f, 0}), rosso = at({-3.8f, -5.2f, 0}), legno = at({-4.6f, 2.5f, 0});
  // The margins compare channels with each other and not with fixed colours, so modest changes in
  // shade or light do not fail the test.
  EXPECT_GT(blu.b, blu.r + 20) << "blue's mat";
  EXPECT_GT(rosso.r, rosso.b + 40) << "red's mat";
  EXPECT_GT(legno.r, legno.b + 60) << "the table";
  // The watermelon's green rind covers a good part of the disc it lies in.
  int verdi = 0, tutti = 0;
  for (float y = -1.1f; y <= 1.1f; y += 0.1f)
    for (float x = -1.1f; x <= 1.1f; x += 0.1f) {
      // Keeps the grid points within a radius of about 1.1 units (the square root of 1.2). At a
      // spacing of 0.1 that is roughly 377 points, so about 75 of them must be green to pass.
      if (x * x + y * y > 1.2f) continue;
      ++tutti;
      const engine::Color32 p = at({x, y, 0});
      // Green has to lead both other channels by more than 30, which leaves out red flesh, brown
      // wood and pale highlights.
      if (p.g > p.r + 30 && p.g > p.b + 30) ++verdi;
    }
  EXPECT_GT(verdi, tutti / 5) << "the watermelon on the board";
  engine::RenderSystem::Shutdown();
}

}  // namespace
