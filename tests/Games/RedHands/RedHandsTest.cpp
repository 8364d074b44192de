// The hand-slap duel played through its real template by scripted fingers on the 720 x 1280 screen:
// red's finger (id 0) taps the lower half, blue's (id 1) the upper half.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "Games/RedHands/ControllerRedHands.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::RedHands::ControllerRedHands;

namespace {

// Plays whole duels and single exchanges against the controller in its real scene, then compares
// its scores, roles, timers and hand positions with the rules. A test starts the game, waits until
// taps are accepted, often sets the roles by hand, taps, and waits for the open action window to
// be judged. In the controller's arrays index 0 is red and index 1 is blue. Many tests write its
// fields directly to reach a state quickly, so the roles must be set again before each new
// exchange. The last tests spoil the template on purpose and read pixels of a rendered frame.
constexpr engine::Vector2 kDitoRosso{360, 300}, kDitoBlu{360, 980};

class RedHandsTest : public ShellTest {
 protected:
  // Gives nullptr when play does not begin in time or the scene has no controller, so callers
  // assert on it first. The pointer belongs to the running scene and must not be used once the
  // menu is back.
  ControllerRedHands* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("38_REDHANDS", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerRedHands>() : nullptr;
  }
  // Both flags are needed: an initialised game still refuses taps until canTap is set.
  bool Pronto(ControllerRedHands& k) { return h.RunUntil([&] { return k._initalized && k.canTap; }, 5); }
  // The tap has already been acted on when this returns: tests read its effect on the controller
  // straight afterwards, with no Step between.
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, g == Giocatore::ROSSO ? kDitoRosso : kDitoBlu); }
  // Sets the roles by hand, with nothing pending: the hands home, no timer of the game, no window,
  // no cool-down.
  void Ruoli(ControllerRedHands& k, Giocatore attaccante) {
    // Waits for the hand tweens to finish by themselves, so that both hands really are at rest
    // before the timers go. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(h.RunUntil([&] { return !PeltoTween::IsTweening(k._hands[0].get()) && !PeltoTween::IsTweening(k._hands[1].get()); }, 2));
    // A timer left over from the previous exchange could otherwise act in the middle of the next
    // one.
    PeltoTween::Cancella(&k.gameObject());
    k.GiacatoreTurn = attaccante;
    k.GiacatoreCounterTurn = MetodiStaticiCorbettoGames::Inverso(attaccante);
    // The numeric roles must agree with the enum roles set above: blue attacking gives _turn 1 and
    // _counterTurn 0, red attacking the reverse.
    k._turn = attaccante == Giocatore::BLU ? 1 : 0;
    k._counterTurn = 1 - k._turn;
    k._turnChanging = false;
    // Taps are off during a swap. If the cancelled timers included the end of one, nothing else
    // would turn the layer on again.
    k._touchCanvas->SetActive(true);
    k._actionStarted = false;
    // Puts the last slap and the last pull-away far in the past, so that neither cool-down can
    // swallow the first tap of the exchange.
    k._lastTimeHit = k._lastTimeDodge = -100;
    k.reviewActionTime = 0;
    k._cpuHasDodgeCharged = false;
    k.isTheArrowUpdated = std::vector<bool>(2, false);
    k.UpdateHandSortingLayer();
  }
  // Distance of hand p from its rest pose across the screen plane. Depth is dropped, so a hand
  // drawn on another layer still counts as home.
  static float Lontananza(const ControllerRedHands& k, int p) {
    engine::Vector3 d = k._hands[static_cast<size_t>(p)]->transform().position() - k._handPoses[static_cast<size_t>(p)]->position();
    d.z = 0;
    return d.magnitude();
  }
  // Runs until the open action window has been judged.
  bool Giudicato(ControllerRedHands& k) { return h.RunUntil([&] { return !k._actionStarted; }, 3); }
  // Plays until the game is won: the winner slaps whenever it attacks and pulls away from every slap
  // as it starts; the loser slaps once a second when it attacks and never pulls away.
  bool Gioca(ControllerRedHands& k, Giocatore vincitore, double secondi = 120) {
    const Giocatore perdente = MetodiStaticiCorbettoGames::Inverso(vincitore);
    // Far enough back that the loser's first slap need not wait out the one-second gap.
    float ultimoTentativo = -10;
    // Allows one pull-away per slap: set when the winner has tapped, cleared when the loser slaps
    // again.
    bool schivato = false;
    return h.RunUntil([&] {
      if (k.vinto) return true;
      // Nothing is tapped before the start or during a swap, when the roles are about to change.
      if (!k.canTap || k._turnChanging || !k._touchCanvas->activeSelf()) return false;
      const float t = static_cast<float>(engine::Time::time());
      // A landed slap keeps the turn, so once the winner attacks it scores until the end. If the
      // loser attacks first, its slap is dodged, the roles swap, and the same run begins; that is
      // why the loser ends on 0.
      if (k.GiacatoreTurn == vincitore) {
        // Taps on every poll while no window is open. The ones that come inside the cool-down are
        // ignored by the controller, so no timing is needed here.
        if (!k._actionStarted) Tocca(vincitore);
      } else if (k._isHitStarted) {
        if (!schivato) Tocca(vincitore);
        schivato = true;
      } else if (!k._actionStarted && t - ultimoTentativo > 1) {
        ultimoTentativo = t;
        schivato = false;
        Tocca(perdente);
      }
      // Read again, because the tap above may have moved the game on since the check at the top.
      return k.vinto;
    }, secondi);
  }
};

// Both rounds run in one shell, so its win counters add up across them: one win for each colour at
// the end.
TEST_F(RedHandsTest, BetweenTwoPeopleTheQuickerHandWinsOnItsOwnTally) {
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red quick" : "blue quick");
    ControllerRedHands* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    ASSERT_TRUE(Gioca(*k, vincitore)) << Registro();
    const size_t v = vincitore == Giocatore::ROSSO ? 0 : 1;
    EXPECT_EQ(k->_scores[v], k->_finishScore);
    EXPECT_EQ(k->_scores[1 - v], 0) << "the slow hand never landed a slap";
    EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), k->_finishScore) << "the shell shows the same tally";
    EXPECT_FALSE(k->_touchInputs[0]->activeSelf());
    EXPECT_FALSE(k->_touchInputs[1]->activeSelf());
    EXPECT_TRUE(k->_handRedSpots[1 - v]->activeSelf()) << "the slapped hand shows its red spot";
    EXPECT_FALSE(k->_handRedSpots[v]->activeSelf());
    // The shell has to be back at its menu before the next round can start a new game.
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_FALSE(c->scenaAttiva);
    EXPECT_TRUE(engine::FindObjectsOfType<ControllerRedHands>(true).empty());
  }
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(RedHandsTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // A fixed seed makes the random taps repeatable. Who wins is left open; only reaching an end is
  // required.
  engine::Random::InitState(5);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerRedHands* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    ASSERT_TRUE(Pronto(*k));
    EXPECT_FALSE(k->_touchInputs[1]->activeSelf()) << "blue's touch area is off against the computer";
    // Red taps at random; its taps slap or pull away by its role.
    ASSERT_TRUE(h.RunUntil([&] {
      if (k->vinto) return true;
      // Roughly one tap in 25 polls. The height stays between 80 and 600, below the middle of the
      // screen at 640, so each tap falls in red's half.
      if (engine::Random::Range(0, 25) == 0) h.Tap(0, {engine::Random::Range(40.0f, 680.0f), engine::Random::Range(80.0f, 600.0f)});
      return k->vinto;
    }, 300)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_TRUE(c->ultimoFinePartita == Models::GameFinishedState::RED_WIN ||
                c->ultimoFinePartita == Models::GameFinishedState::BLUE_WIN);
  }
  // Three games give three wins in total, so none ended without a winner being counted.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(RedHandsTest, BothFingersInOneFrameSlapAndPullAwayEachOnlyItsOwnHand) {
  ControllerRedHands* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Ruoli(*k, Giocatore::ROSSO);
  // Both fingers go down before the single Step, so the controller meets the two touches in the
  // same frame. Two calls of Tocca would deliver them one after the other.
  h.FingerDown(0, kDitoRosso);
  h.FingerDown(1, kDitoBlu);
  h.Step();
  EXPECT_TRUE(k->_isHitStarted) << "red slaps";
  EXPECT_TRUE(k->_isDodging) << "blue pulls away";
  h.FingerUp(0);
  h.FingerUp(1);
  h.RunFor(0.1);
  EXPECT_GT(k->_hands[0]->transform().position().y, k->_handPoses[0]->position().y) << "red's hand goes up";
  EXPECT_GT(k->_hands[1]->transform().position().y, k->_handPoses[1]->position().y) << "blue's hand goes away, up";
  ASSERT_TRUE(Giudicato(*k));
  EXPECT_EQ(k->_scores[0] + k->_scores[1], 0) << "a pull-away during the slap is no flinch";
}

TEST_F(RedHandsTest, TheActionWindowIsJudgedOnce) {
  ControllerRedHands* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  // The normal lengths, kept because one block below changes the pull-away's length and has to put
  // it back.
  const float H = k->_hitAnimationLength, D = k->_dodgeAnimationLength;

  {
    SCOPED_TRACE("a defender's tap with no slap: the attacker's point D later, and the turn");
    Ruoli(*k, Giocatore::ROSSO);
    Tocca(Giocatore::BLU);
    EXPECT_TRUE(k->_wrongDodge);
    const double t0 = engine::Time::time();
    ASSERT_TRUE(Giudicato(*k));
    // The window is only polled once per frame, so three frames at 60 per second, 0.05 s, are
    // allowed around D.
    EXPECT_NEAR(engine::Time::time() - t0, D, 3.0 / 60);
    EXPECT_EQ(k->_scores[0], 1);
    EXPECT_EQ(k->GiacatoreTurn, Giocatore::ROSSO);
    // A swap would start from a delayed call, so the role is checked again after a second.
    h.RunFor(1);
    EXPECT_EQ(k->GiacatoreTurn, Giocatore::ROSSO) << "no swap follows";
  }
  {
    SCOPED_TRACE("a pull-away before a slap that then misses: no flinch, the roles swap, nobody scores");
    Ruoli(*k, Giocatore::ROSSO);
    k->_scores = std::vector<int>(2, 0);
    k->_dodgeAnimationLength = 1;  // a slow pull-away, still out when the slap arrives
    Tocca(Giocatore::BLU);
    h.RunFor(0.05);
    // Without this slap the early pull-away would be judged as in the block above and give red a
    // point. The slap arriving in the same window turns it into an ordinary miss.
    Tocca(Giocatore::ROSSO);
    ASSERT_TRUE(Giudicato(*k));
    EXPECT_EQ(k->_scores[0] + k->_scores[1], 0);
    EXPECT_TRUE(k->_turnChanging);
    EXPECT_FALSE(k->_touchCanvas->activeSelf()) << "no taps during the swap";
    ASSERT_TRUE(h.RunUntil([&] { return !k->_turnChanging; }, 3));
    EXPECT_EQ(k->GiacatoreTurn, Giocatore::BLU);
    EXPECT_TRUE(k->_touchCanvas->activeSelf());
    k->_dodgeAnimationLength = D;
  }
  {
    SCOPED_TRACE("a slap that lands: the point, the turn kept, the red spot");
    Ruoli(*k, Giocatore::ROSSO);
    k->_scores = std::vector<int>(2, 0);
    Tocca(Giocatore::ROSSO);
    // The slap lands before its window is judged, so the hit count and the spot are read here and
    // the score only after the judgement.
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->_isHitDone); }, 1));
    // Ruoli leaves this count alone. It is 1 because the two blocks before this one landed no
    // slap.
    EXPECT_EQ(k->_timesGotHit[1], 1);
    EXPECT_TRUE(k->_handRedSpots[1]->activeSelf());
    ASSERT_TRUE(Giudicato(*k));
    EXPECT_EQ(k->_scores[0], 1);
    EXPECT_EQ(k->GiacatoreTurn, Giocatore::ROSSO);
  }
  {
    SCOPED_TRACE("a slap inside 1.1 x H of the last is ignored, and a miss adds the swap pause to the cool-down");
    Ruoli(*k, Giocatore::ROSSO);
    Tocca(Giocatore::ROSSO);
    const float inizio = k->_lastTimeHit;
    ASSERT_TRUE(Giudicato(*k));
    // Stops 0.05 s short of the limit. With H = 0.9 s the limit is 0.99 s after the slap, so this
    // tap comes at about 0.94 s and the next one, 0.1 s later, at about 1.04 s.
    h.RunFor(1.1 * H - (engine::Time::time() - inizio) - 0.05);
    Tocca(Giocatore::ROSSO);
    EXPECT_FALSE(k->_isHitStarted) << "still inside the cool-down";
    // An ignored tap must not restart the cool-down, or quick tapping would put off the next slap
    // for good.
    EXPECT_FLOAT_EQ(k->_lastTimeHit, inizio);
    h.RunFor(0.1);
    Tocca(Giocatore::ROSSO);
    EXPECT_TRUE(k->_isHitStarted) << "just past it";
    // This slap misses: blue's hand is taken away in time.
    const float secondo = k->_lastTimeHit;
    k->_lastTimeDodge = -100;  // past the lock-out of the slap it received
    Tocca(Giocatore::BLU);
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->_isHitDone); }, 1));
    EXPECT_TRUE(k->_miss);
    // The stored time is moved ahead of the real slap, so the next slap has to wait the swap pause
    // plus the usual 1.1 x H.
    EXPECT_FLOAT_EQ(k->_lastTimeHit, secondo + k->_waitForSecondsAfterSuccessfulDodge);
  }
  {
    SCOPED_TRACE("a defender's tap within the lock-out of its last pull-away is ignored");
    Ruoli(*k, Giocatore::ROSSO);
    Tocca(Giocatore::BLU);
    const float prima = k->_lastTimeDodge;
    ASSERT_TRUE(h.RunUntil([&] { return !k->_isDodging; }, 1));
    // Makes sure the lock-out outlasts the movement. Otherwise the second tap would not show that
    // the lock-out, and not the pull-away still running, stops it.
    ASSERT_LT(engine::Time::time() - prima, k->_disableInputAfterDodgeForSeconds);
    Tocca(Giocatore::BLU);
    EXPECT_FLOAT_EQ(k->_lastTimeDodge, prima);
    EXPECT_FALSE(k->_isDodging);
  }
  {
    SCOPED_TRACE("a slap that lands while the hand is on its way out cancels the pull-away");
    Ruoli(*k, Giocatore::ROSSO);
    Tocca(Giocatore::ROSSO);
    // Too late: the slap arrives before the hand is far enough.
    ASSERT_TRUE(h.RunUntil([&] { return engine::Time::time() - k->_lastTimeHit > H / 2 - 0.04; }, 1));
    // Comes about 0.04 s before half the slap's length, so with H = 0.9 s at roughly 0.41 s.
    Tocca(Giocatore::BLU);
    EXPECT_TRUE(k->_isDodging);
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->_isHitDone); }, 1));
    EXPECT_TRUE(k->_hit);
    EXPECT_FALSE(k->_isDodging);
    h.RunFor(0.12);
    EXPECT_LT(Lontananza(*k, 1), 0.01f) << "back at its rest pose in 0.1 s";
    // Long enough for the whole pull-away to have played, had its tween survived the cancel.
    h.RunFor(D);
    EXPECT_LT(Lontananza(*k, 1), 0.01f) << "and the cancelled pull-away does not take it out again";
  }
}

TEST_F(RedHandsTest, TheRedSpotGrowsOneStepPerSlapFromItsThreshold) {
  ControllerRedHands* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Ruoli(*k, Giocatore::BLU);
  engine::GameObject& macchia = *k->_handRedSpots[0];
  k->_redSpotShowAfterHowManyHits = 2;
  // The growth is shared out over the slaps between the threshold, set to 2 above, and the finish
  // score. With a finish score of 5 each step is a third of the range.
  const float passo = (k->_redSpotsMaxSize.x - k->_redSpotsStartSize.x) / static_cast<float>(k->_finishScore - 2);
  const float inizio = macchia.transform().localScale().x;
  for (int colpo = 1; colpo <= 3; ++colpo) {
    SCOPED_TRACE(colpo);
    k->_timesGotHit[0] = colpo;
    k->UpdateRedSpotSize();
    EXPECT_EQ(macchia.activeSelf(), colpo >= 2);
    // The slap that reaches the threshold already counts as a step: slap 1 leaves the start size,
    // slap 2 adds one step and slap 3 adds two.
    EXPECT_NEAR(macchia.transform().localScale().x, inizio + passo * static_cast<float>(std::max(0, colpo - 1)), 1e-5f);
  }
}

TEST_F(RedHandsTest, AtTheFinishScoreBothAreasGoOffAndNoSlapStarts) {
  ControllerRedHands* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Ruoli(*k, Giocatore::BLU);
  // One point short, so the next landed slap ends the game.
  k->_scores[1] = k->_finishScore - 1;
  Tocca(Giocatore::BLU);
  ASSERT_TRUE(Giudicato(*k));
  EXPECT_EQ(k->_scores[1], k->_finishScore);
  EXPECT_TRUE(k->vinto);
  EXPECT_FALSE(k->_touchInputs[0]->activeSelf());
  EXPECT_FALSE(k->_touchInputs[1]->activeSelf());
  h.RunFor(0.3);
  // Called directly because the touch areas are off by now; the refusal must come from StartHit
  // itself.
  k->StartHit(1);
  EXPECT_FALSE(k->_actionStarted) << "no slap after the end";
  EXPECT_FALSE(c->animatingGameFinished) << "the end reaches the shell 1 s later";
  // The 0.3 s already run count towards the delay, so the rest fits within this second.
  ASSERT_TRUE(h.RunUntil([&] { return c->animatingGameFinished; }, 1));
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(RedHandsTest, TheComputerPullsAwaySlapsAndFlinchesByItsSetting) {
  struct Caso {
    Difficolta d;
    float percentuale, durata;  // the pull-away chance, the slap length H
    engine::Vector2 finta;      // the flinch wait
  };
  // These values repeat what the template holds for each setting, so a change of balance there
  // must be made here too.
  for (const Caso& caso : {Caso{Difficolta::Easy, 15, 0.9f, {2, 5}}, Caso{Difficolta::Medium, 45, 0.75f, {4, 9}},
                           Caso{Difficolta::Hard, 70, 0.6f, {7, 14}}}) {
    SCOPED_TRACE(NomeDifficolta(caso.d));
    ControllerRedHands* k = Avvia(true, caso.d);
    ASSERT_NE(k, nullptr);
    ASSERT_TRUE(Pronto(*k));
    EXPECT_NEAR(k->_dodgeSuccessPercentage, caso.percentuale, 1e-3f);
    // Red slaps again and again through its touch area: the computer pulls away about as often as
    // its chance says, a quarter of the slap after it starts, and every slap lasts H.
    int schivate = 0;
    const int prove = 50;
    for (int i = 0; i < prove; ++i) {
      Ruoli(*k, Giocatore::ROSSO);
      // Keeps red at 0, so fifty slaps cannot end the game and the computer has no reason to
      // flinch. The miss check below also relies on it.
      k->_scores = std::vector<int>(2, 0);
      Tocca(Giocatore::ROSSO);
      ASSERT_TRUE(k->_isHitStarted);
      EXPECT_NEAR(k->_hitAnimationLength, caso.durata, 1e-4f);
      // Brackets the moment of the pull-away. On Easy it is due at 0.225 s: the hand must still be
      // in at about 0.175 s and out at about 0.275 s.
      h.RunFor(0.25 * caso.durata - 0.05);
      EXPECT_FALSE(k->_isDodging);
      h.RunFor(0.1);
      schivate += k->_isDodging;
      ASSERT_TRUE(Giudicato(*k));
      EXPECT_EQ(k->_miss, k->_scores[0] == 0) << "a pull-away in time always beats the slap";
    }
    // One slap in fifty is worth 2 points of percentage, and chance alone spreads the Medium
    // result by about 7, so the margin is wide.
    EXPECT_NEAR(100.0f * static_cast<float>(schivate) / prove, caso.percentuale, 18);
    // The flinch's wait comes from the setting's entry.
    for (int i = 0; i < 20; ++i) {
      const float adesso = static_cast<float>(engine::Time::time());
      k->SetRandomDodgeTimer();
      EXPECT_TRUE(k->_cpuHasDodgeCharged);
      // _randomDodgeTime is a moment on the game clock, not a wait, so the present time is taken
      // off before comparing with the range.
      EXPECT_GE(k->_randomDodgeTime - adesso, caso.finta.x - 1e-3f);
      EXPECT_LE(k->_randomDodgeTime - adesso, caso.finta.y + 1e-3f);
    }
    // Ends the unfinished game so that the next setting can start from the menu.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(RedHandsTest, TheComputerFlinchesOnlyWhenRedAttacksWithAPointAndIsNotOneFromTheEnd) {
  ControllerRedHands* k = Avvia(true, Difficolta::Medium);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  struct Caso {
    const char* nome;
    int puntiRosso;
    // The first three are the state set up before the step; finta says whether a flinch must
    // follow.
    bool rossoAttacca, colpoInCorso, cambio, finta;
  };
  // A flinch here would hand red the winning point. With a finish score of 5, red on 4 stops it
  // and red on 3 still allows it.
  const int ultimo = k->_finishScore - 1;
  for (const Caso& caso : {Caso{"red has a point", 1, true, false, false, true},
                           Caso{"red has none", 0, true, false, false, false},
                           Caso{"red is one from the end", ultimo, true, false, false, false},
                           Caso{"two from the end", ultimo - 1, true, false, false, true},
                           Caso{"a slap under way", 1, true, true, false, false},
                           Caso{"a swap running", 1, true, false, true, false},
                           Caso{"blue attacks", 1, false, false, false, false}}) {
    SCOPED_TRACE(caso.nome);
    Ruoli(*k, caso.rossoAttacca ? Giocatore::ROSSO : Giocatore::BLU);
    k->_scores = std::vector<int>{caso.puntiRosso, 0};
    k->_isHitStarted = caso.colpoInCorso;
    k->_turnChanging = caso.cambio;
    k->_cpuHasDodgeCharged = true;
    // The wait is already over, so only the other conditions decide what the next frame does.
    k->_randomDodgeTime = static_cast<float>(engine::Time::time()) - 1;
    h.Step();
    EXPECT_EQ(static_cast<bool>(k->_isDodging), caso.finta);
    EXPECT_EQ(!k->_cpuHasDodgeCharged, caso.finta) << "an armed flinch waits for its conditions";
    // Written by hand with no slap behind it, so it is taken back here. The charge is cleared too,
    // or the waiting flinch could go off during the run below.
    k->_isHitStarted = false;
    k->_cpuHasDodgeCharged = false;
    if (caso.finta) {
      ASSERT_TRUE(Giudicato(*k));
      EXPECT_EQ(k->_scores[0], caso.puntiRosso + 1) << "a flinch with no slap is red's point";
    }
    h.RunFor(0.6);
  }
}

TEST_F(RedHandsTest, TheComputerSlapsAfterItsWaitAndAgainAfterEachLandedSlap) {
  ControllerRedHands* k = Avvia(true, Difficolta::Hard);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Ruoli(*k, Giocatore::BLU);
  // Ruoli has cancelled the computer's own timers, so its attack has to be started again by hand.
  k->HitCpu();
  const double t0 = engine::Time::time();
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->_isHitStarted); }, 3));
  const double attesa = engine::Time::time() - t0;
  // The slap can only be seen on a frame, so one frame of slack is given at both ends of the
  // range.
  EXPECT_GE(attesa, k->_attackAttemptDelay.x - 1.0 / 60);
  EXPECT_LE(attesa, k->_attackAttemptDelay.y + 1.0 / 60);
  // Red never pulls away: the slap lands and the next one follows, never inside the cool-down.
  ASSERT_TRUE(Giudicato(*k));
  EXPECT_EQ(k->_scores[1], 1);
  const float primo = k->_lastTimeHit;
  ASSERT_TRUE(h.RunUntil([&] { return k->_lastTimeHit > primo; }, 3)) << "the computer slapped again";
  // On Hard H is 0.6 s, so the two slaps must start more than 0.66 s apart.
  EXPECT_GT(k->_lastTimeHit - primo, 1.1f * k->_hitAnimationLength);
}

TEST_F(RedHandsTest, TheKeysActInEveryModeAlsoForTheComputersSide) {
  ControllerRedHands* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  Ruoli(*k, Giocatore::BLU);
  // Blue's touch area is off against the computer, but the key does not go through it.
  h.PressKey(engine::KeyCode::W);
  EXPECT_TRUE(k->_isHitStarted) << "W slaps for blue";
  ASSERT_TRUE(Giudicato(*k));
  // Setting the roles again also clears the cool-downs left by the slap just played.
  Ruoli(*k, Giocatore::BLU);
  h.PressKey(engine::KeyCode::UpArrow);
  EXPECT_TRUE(k->_isDodging) << "up pulls red away";
  ASSERT_TRUE(Giudicato(*k));
  Ruoli(*k, Giocatore::BLU);
  h.PressKey(engine::KeyCode::R);
  EXPECT_TRUE(k->_turnChanging);
  ASSERT_TRUE(h.RunUntil([&] { return !k->_turnChanging; }, 2));
  EXPECT_EQ(k->GiacatoreTurn, Giocatore::ROSSO) << "R swapped the roles unjudged";
  // Taken before the shake, as the place the camera has to return to.
  const float x = k->_gameCamera->transform().position().x;
  h.PressKey(engine::KeyCode::S);
  EXPECT_NE(k->_gameCamera->transform().position().x, x) << "S shakes the camera";
  h.RunFor(0.3);
  EXPECT_NEAR(k->_gameCamera->transform().position().x, x, 1e-3f) << "and puts it back";
}

using CasoGuasto = shelltest::CasoGuasto<ControllerRedHands>;

// Each parameter pairs a function that spoils one field of the controller with the exact message
// its refusal must give.
class RedHandsTemplateGuasto : public RedHandsTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(RedHandsTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<ControllerRedHands>("38_REDHANDS", caso.guasta);
  ASSERT_NE(k, nullptr);
  VerificaRifiuto(std::string("ControllerRedHands: ") + caso.messaggio, *k);
}

// The messages contain numbers from the template. The longest slap is Easy's 0.9 s, so the lower
// limit is 0.6 x 0.9 = 0.54 s and a wait of 0.5 s is refused. A spot threshold equal to the finish
// score leaves no slaps over which the spot could grow. The last function supplies the test names,
// which may hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casi, RedHandsTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"OneHand", [](ControllerRedHands& k) { k._hands.pop_back(); }, "_hands needs 2 entries (red, blue), found 1"},
        CasoGuasto{"NoBluePose", [](ControllerRedHands& k) { k._handPoses[1] = {}; }, "_handPoses[1] is missing"},
        CasoGuasto{"NoTouchLayer", [](ControllerRedHands& k) { k._touchCanvas = {}; }, "_touchCanvas is missing"},
        CasoGuasto{"RedSpotAtTheEnd", [](ControllerRedHands& k) { k._redSpotShowAfterHowManyHits = k._finishScore; },
                   "_finishScore must be above _redSpotShowAfterHowManyHits (5), found 5"},
        CasoGuasto{"ComputerSlapInsideTheCoolDown", [](ControllerRedHands& k) { k._attackAttemptDelay = {0.5f, 2}; },
                   "_attackAttemptDelay needs 0.6 x the longest slap (0.540000 s) < min <= max"},
        CasoGuasto{"TwoFlinchRanges", [](ControllerRedHands& k) { k._randomDodgeTimeRange.pop_back(); },
                   "_randomDodgeTimeRange needs 3 entries (Easy, Medium, Hard), found 2"},
        CasoGuasto{"FlinchRangeUpsideDown", [](ControllerRedHands& k) { k._randomDodgeTimeRange[2] = {5, 1}; },
                   "_randomDodgeTimeRange[2] needs 0 <= min <= max"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(RedHandsTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is started before the game is loaded and at the same size as the touch screen, so
  // world points map onto the pixels read below.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerRedHands* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(Pronto(*k));
  h.RunFor(1);  // the countdown's start sign is gone
  Ruoli(*k, Giocatore::ROSSO);
  // Two earlier slaps are faked so that the picture shows a spot that has already been updated for
  // them.
  k->_timesGotHit[1] = 2;
  k->UpdateRedSpotSize();
  Tocca(Giocatore::ROSSO);
  // Just after the slap has landed on blue's hand, with its burst.
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->_isHitDone); }, 1));
  h.RunFor(0.05);
  // The variable lets a caller choose where the picture goes; without it the file lands in the
  // test's data folder.
  const char* dove = std::getenv("REDHANDS_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/redhands.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera& cam = *k->_gameCamera;
  // Projects a world point through the game camera and reads the pixel there. The point has to be
  // on the screen, since nothing is clamped.
  auto colore = [&](engine::Vector3 w) {
    const engine::Vector3 s = cam.WorldToScreenPoint(w);
    return px.At(static_cast<int>(s.x), static_cast<int>(s.y));
  };
  // Blue's sleeve at the top is blue; the table between the hands' sides is wood.
  const engine::Color32 manica = colore(k->_handPoses[1]->position() + engine::Vector3{0, 6, 0});
  EXPECT_GT(manica.b, 180);
  EXPECT_LT(manica.r, 100);
  const engine::Color32 tavolo = colore({-3, 0, 0});
  EXPECT_GT(tavolo.r, 170);
  // Red well above blue tells brown wood from a grey or white surface of the same brightness.
  EXPECT_GT(tavolo.r, tavolo.b + 50);
  // The burst's white heart where the slap landed, and skin round it.
  const engine::Color32 cuore = colore(k->_handPoses[1]->position());
  // The three channels add up to 765 at most, so more than 720 means an average above 240, close
  // to pure white.
  EXPECT_GT(cuore.r + cuore.g + cuore.b, 720);
  const engine::Color32 pelle = colore(k->_handPoses[1]->position() + engine::Vector3{0, -2, 0});
  EXPECT_GT(pelle.r, 200);
  EXPECT_GT(pelle.g, 150);
  EXPECT_LT(pelle.b, 190);
  engine::RenderSystem::Shutdown();
}

}  // namespace
