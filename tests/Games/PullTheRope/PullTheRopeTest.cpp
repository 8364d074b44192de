// Tug of war played through its real template by scripted fingers on the 720 x 1280 screen (64
// pixels a world unit, the world's origin at the centre): red's finger is id 0 on red's button,
// blue's id 1 on blue's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "Games/PullTheRope/ControllerPullTheRope.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "tests/shell/ShellTestUtil.h"
#include "toolkit/Tocco/Touchable.h"

using namespace shelltest;
using Quorvane::Vessaros::PullTheRope::ControllerPullTheRope;

namespace {

// Checks a two-sided tapping game from launch to menu: the pull of each tap, the stepping feet,
// round restarts, the computer's pace, refused set-ups and the drawn picture. The fixture launches
// the scene and hands back its live controller. Tests then steer it by finger, with world points
// turned into pixels, or call PullRope directly where frames would get in the way. Whatever they
// see, they read from the controller's public fields. A round must be running before taps count,
// so nearly every test waits for that first.
engine::Vector2 Pixel(engine::Vector3 w) { return {360 + 64 * w.x, 640 + 64 * w.y}; }

class PullTheRopeTest : public ShellTest {
 protected:
  // Gives nullptr when the game never gets going or the scene holds no controller, so callers
  // assert on it before use. The pointer belongs to the open scene: take a new one after each
  // launch.
  ControllerPullTheRope* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("22_PULLTHEROPE", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<ControllerPullTheRope>() : nullptr;
  }
  bool AttendiRound(const ControllerPullTheRope& k) { return h.RunUntil([&] { return static_cast<bool>(k.isGameRunning); }, 5); }
  // Looks the button up by its path in the scene at every call. The result of Find is used
  // unchecked, so both paths must exist in the template.
  engine::Vector3 Bottone(Giocatore g) const {
    const char* nome = g == Giocatore::ROSSO ? "MetaRossa/Bottone" : "MetaBlu/Bottone";
    return c->scenaAttiva->transform().Find(nome)->position();
  }
  // Steps the frames of the tap itself, so a caller can read the tap's effect straight afterwards.
  // Two calls in a row therefore never share a frame.
  void Tocca(Giocatore g) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, Pixel(Bottone(g))); }
  // Taps `g`'s button on every other frame until the round is decided (false after `secondi`).
  bool VinciRound(ControllerPullTheRope& k, Giocatore g, double secondi = 20) {
    // The condition also does the playing: each poll taps and only then reads isGameRunning,
    // because that very tap may be the one that ends the round.
    return h.RunUntil([&] {
      if (k.isGameRunning) Tocca(g);
      return !static_cast<bool>(k.isGameRunning);
    }, secondi);
  }
};

TEST_F(PullTheRopeTest, RedAndBlueEachWinBetweenTwoPeople) {
  // Both matches run in one test on the same shell, so the win totals checked after the loop cover
  // the two together.
  for (Giocatore vincitore : {Giocatore::ROSSO, Giocatore::BLU}) {
    SCOPED_TRACE(vincitore == Giocatore::ROSSO ? "red wins" : "blue wins");
    ControllerPullTheRope* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_TRUE(k->BlueInput->activeSelf()) << "blue's button is there for two people";
    // Read before any pull, as the height the moving parts must return to after each round.
    const float inizio = k->MovingParts->position().y;
    // The same side wins each round, so its score equals the round number and the match is over at
    // maxScore. The loser never taps and must stay at 0.
    for (int round = 1; round <= k->maxScore; ++round) {
      SCOPED_TRACE(round);
      ASSERT_TRUE(AttendiRound(*k)) << Registro();
      ASSERT_TRUE(VinciRound(*k, vincitore)) << Registro();
      EXPECT_EQ(k->GetPunteggioGiocatore(vincitore), round);
      EXPECT_EQ(k->GetPunteggioGiocatore(MetodiStaticiCorbettoGames::Inverso(vincitore)), 0);
      const float bandiera = k->RopeFlag->position().y;
      // Red pulls down the screen and blue up, so a win means the flag is below red's line or
      // above blue's.
      if (vincitore == Giocatore::ROSSO) EXPECT_LT(bandiera, k->RedWinThreshhold->position().y);
      else EXPECT_GT(bandiera, k->BlueWinThreshhold->position().y);
      EXPECT_TRUE(k->WinEffect[vincitore == Giocatore::ROSSO ? 0 : 1]->gameObject().activeSelf());
      // The last round is left out: it leads to the menu, not to another countdown.
      if (round < k->maxScore) {
        // The next round begins with the rope back in the middle and the shell's countdown.
        ASSERT_TRUE(h.RunUntil([&] { return c->cooldown->isPlaying; }, k->delayAfterRoundWin + 0.2)) << Registro();
        EXPECT_FALSE(k->vinto);
        EXPECT_FLOAT_EQ(k->MovingParts->position().y, inizio);
        EXPECT_TRUE(k->Flash->activeSelf()) << "the flash shows the restart";
        EXPECT_FALSE(k->WinEffect[0]->gameObject().activeSelf());
        EXPECT_FALSE(k->WinEffect[1]->gameObject().activeSelf());
      }
    }
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              vincitore == Giocatore::ROSSO ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    // The finished match must leave no controller behind before the next pass launches its own.
    // From here on k is no longer to be used.
    EXPECT_TRUE(engine::FindObjectsOfType<ControllerPullTheRope>(true).empty());
  }
  // One win each from the two passes of the loop.
  EXPECT_EQ(c->redWinsCount, 1);
  EXPECT_EQ(c->blueWinsCount, 1);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

TEST_F(PullTheRopeTest, BothButtonsInOneFrameEachPullForItsOwnSide) {
  ControllerPullTheRope* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k)) << Registro();
  const float partenza = k->ropeTargetPos.y;
  // Both fingers go down before the single Step, so one frame sees the two presses. Two calls of
  // Tocca would spread them over separate frames.
  h.FingerDown(0, Pixel(Bottone(Giocatore::ROSSO)));
  h.FingerDown(1, Pixel(Bottone(Giocatore::BLU)));
  h.Step();
  h.FingerUp(0);
  h.FingerUp(1);
  h.Step();
  EXPECT_EQ(k->tapCounter[0], 1);
  EXPECT_EQ(k->tapCounter[1], 1);
  // Each player's first tap has the same strength, so the sum returns to the start, give or take
  // float rounding.
  EXPECT_NEAR(k->ropeTargetPos.y, partenza, 1e-5f) << "equal pulls cancel out";
  Tocca(Giocatore::ROSSO);
  EXPECT_EQ(k->tapCounter[0], 2);
  EXPECT_EQ(k->tapCounter[1], 1);
  EXPECT_LT(k->ropeTargetPos.y, partenza) << "red pulls down";
  const float dopoRosso = k->ropeTargetPos.y;
  Tocca(Giocatore::BLU);
  Tocca(Giocatore::BLU);
  EXPECT_GT(k->ropeTargetPos.y, dopoRosso) << "blue pulls up";
  // A touch in the middle of the field reaches no button.
  h.Tap(0, Pixel({0, -4, 0}));
  // World (0, -4) is pixel (360, 384), on red's half but off the button, so red's count stays at
  // 2.
  EXPECT_EQ(k->tapCounter[0], 2);
}

TEST_F(PullTheRopeTest, TapsInTheCountdownAndBetweenRoundsDoNothing) {
  ControllerPullTheRope* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  // The first countdown.
  ASSERT_TRUE(c->cooldown->isPlaying);
  const engine::Vector3 fermo = k->MovingParts->position();
  for (int i = 0; i < 10; ++i) {
    Tocca(Giocatore::ROSSO);
    Tocca(Giocatore::BLU);
  }
  EXPECT_EQ(k->tapCounter[0], 0);
  EXPECT_EQ(k->tapCounter[1], 0);
  ASSERT_TRUE(AttendiRound(*k)) << Registro();
  // Compared only once the round runs: a pull stored up during the countdown would show here as a
  // moved rope.
  EXPECT_EQ(k->MovingParts->position(), fermo);
  // A round won: from then on through the next countdown no tap counts.
  ASSERT_TRUE(VinciRound(*k, Giocatore::BLU));
  // The target keeps the value the winning tap gave it right through the pause and the countdown,
  // and returns to the middle only when the next round runs.
  const float bersaglio = k->ropeTargetPos.y;
  // Red made no tap that counted in the round blue won, so this is 0 and a single tap let through
  // would show.
  const int tocchi = k->tapCounter[0];
  bool contoAllaRovescia = false;
  ASSERT_TRUE(h.RunUntil([&] {
    Tocca(Giocatore::ROSSO);
    // Remembers that the countdown was seen at some poll, since it is over by the time the wait
    // ends.
    contoAllaRovescia = contoAllaRovescia || c->cooldown->isPlaying;
    // Checked only while no round runs, because the start of the next one resets both values.
    if (!k->isGameRunning) {
      EXPECT_EQ(k->tapCounter[0], tocchi);
      EXPECT_FLOAT_EQ(k->ropeTargetPos.y, bersaglio);
    }
    return static_cast<bool>(k->isGameRunning);
  }, 6));
  EXPECT_TRUE(contoAllaRovescia) << "the taps went on through the next countdown";
  EXPECT_EQ(k->tapCounter[0], 0) << "the next round counts its own taps from 0";
  EXPECT_FLOAT_EQ(k->ropeTargetPos.y, fermo.y) << "and starts from the middle";
}

TEST_F(PullTheRopeTest, ARoundsFirstTapsFollowTheRampAndLaterOnesPullInFull) {
  ControllerPullTheRope* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k)) << Registro();
  // Divides the tap index below, so it must be above 0; the template case RampOfNoTaps covers the
  // refusal of 0.
  const int n = k->increaseYForHowManyTaps;
  // Blue's taps, each measured by the rope's target; red never taps.
  std::vector<float> passi;
  // Taps 0 to n lie on the ramp and the last two beyond it. PullRope is called directly and no
  // frame is stepped in between, so each difference is the pull of one tap alone.
  for (int i = 0; i < n + 3; ++i) {
    const float prima = k->ropeTargetPos.y;
    k->PullRope(2);
    passi.push_back(k->ropeTargetPos.y - prima);
  }
  for (int i = 0; i <= n; ++i) {
    SCOPED_TRACE(i);
    // Tap i pulls yMovePerTap times the curve at i / n. With n = 10 the third tap (i = 2) reads
    // the curve at 0.2, and tap 10 reads its end at 1.
    const float atteso = k->yMovePerTap * k->yMovementIncreaseRatio.Evaluate(static_cast<float>(i) / static_cast<float>(n));
    EXPECT_NEAR(passi[static_cast<size_t>(i)], atteso, 1e-5f);
  }
  for (size_t i = static_cast<size_t>(n) + 1; i < passi.size(); ++i) EXPECT_NEAR(passi[i], k->yMovePerTap, 1e-5f) << i;
  EXPECT_LT(passi[0], 0.5f * k->yMovePerTap) << "the first tap of a round is weak";
  EXPECT_LT(passi[0], passi[static_cast<size_t>(n) / 2]);
  EXPECT_EQ(k->tapCounter[1], n + 3);
  EXPECT_EQ(k->tapCounter[0], 0) << "each player has a ramp of their own";
  const float prima = k->ropeTargetPos.y;
  k->PullRope(1);
  // Red pulls down, so the difference is taken the other way round. Its size equals blue's first
  // tap although blue has already tapped n + 3 times.
  EXPECT_NEAR(prima - k->ropeTargetPos.y, passi[0], 1e-5f) << "red's first tap starts its own ramp";
  // A player number that is neither 1 nor 2 does nothing.
  k->PullRope(3);
  k->PullRope(0);
  // The same difference as before the two calls: neither 3 nor 0 moved the target.
  EXPECT_NEAR(prima - k->ropeTargetPos.y, passi[0], 1e-5f);
}

TEST_F(PullTheRopeTest, TheFeetStepAfterTheirBodyOneThenTheOther) {
  ControllerPullTheRope* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k)) << Registro();
  engine::Transform& primo = *k->RedLegs[0];
  engine::Transform& secondo = *k->RedLegs[1];
  const float y0 = primo.position().y, y1 = secondo.position().y;
  const float blu0 = k->BlueLegs[0]->position().y;
  // Red pulls the rope about 0.4 units down: both bodies drift that far from their feet, which
  // step once after them (0.3 units), the first foot and then the second.
  for (int i = 0; i < 6; ++i) k->PullRope(1);
  // These two bounds make exactly one step due: the drift is over the limit, but less than the
  // limit plus one step. At 0.4 units of drift a step of 0.3 leaves 0.1, which is within the limit
  // again.
  ASSERT_GT(-k->ropeTargetPos.y, k->maxDistanceBetweenHeadAndLegs);
  ASSERT_LT(-k->ropeTargetPos.y, k->maxDistanceBetweenHeadAndLegs + k->legMovementValue);
  ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(k->isPlayerMovingLeg[0]); }, 2));
  EXPECT_GT(y0 - k->Players[0]->position().y, k->maxDistanceBetweenHeadAndLegs) << "red's body moved down";
  // Stops just short of the end of the first foot's step, when that foot has moved and the second
  // must not have started.
  h.RunFor(k->legMovementAnimationLength * 0.9);
  EXPECT_LT(primo.position().y, y0);
  EXPECT_FLOAT_EQ(secondo.position().y, y1) << "the second foot waits for the first";
  // Waits for both players, since blue's feet follow the same rope.
  ASSERT_TRUE(h.RunUntil([&] { return !k->isPlayerMovingLeg[0] && !k->isPlayerMovingLeg[1]; }, 1));
  // Leaves time for an unwanted second step to begin before the final heights are read.
  h.RunFor(0.5);
  EXPECT_FALSE(k->isPlayerMovingLeg[0]) << "one step was enough";
  EXPECT_NEAR(primo.position().y, y0 - k->legMovementValue, 1e-4f);
  EXPECT_NEAR(secondo.position().y, y1 - k->legMovementValue, 1e-4f);
  EXPECT_NEAR(k->BlueLegs[0]->position().y, blu0 - k->legMovementValue, 1e-4f) << "blue's feet are dragged down too";
  // The next round puts the feet back.
  k->ResetGame();
  EXPECT_FLOAT_EQ(primo.position().y, y0);
  EXPECT_FLOAT_EQ(secondo.position().y, y1);
  EXPECT_FALSE(k->isPlayerMovingLeg[0]);
}

TEST_F(PullTheRopeTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  // Seeded once before the loop, so the three matches draw from one repeatable sequence; changing
  // one match shifts the draws of those after it.
  engine::Random::InitState(9);
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ControllerPullTheRope* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    EXPECT_FALSE(k->BlueInput->activeSelf()) << "blue's button is the computer's";
    ASSERT_TRUE(AttendiRound(*k)) << Registro();
    // Red taps now and then: about four taps a second.
    ASSERT_TRUE(h.RunUntil([&] {
      // One chance in 15 at each poll; at 60 polls a second that makes about four taps.
      if (k->isGameRunning && engine::Random::Range(0, 15) == 0) Tocca(Giocatore::ROSSO);
      return static_cast<bool>(k->vinto);
    }, 150)) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_NE(c->ultimoFinePartita, Models::GameFinishedState::TIE);
  }
  // Who wins is left open, but each of the three matches must count for one side.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
}

// The computer taps every 1 - U(setting's range) seconds through the same PullRope a button calls,
// whatever the score; the first tap of a round comes at once.
TEST_F(PullTheRopeTest, TheComputersGapsFollowItsSettingAndNotTheScore) {
  struct Riga {
    Difficolta d;
    float minimo, massimo;
  };
  // The shortest and longest gap of each setting, already turned round from its range: Easy draws
  // 0.1 to 0.4, so its gaps run from 1 - 0.4 = 0.6 to 1 - 0.1 = 0.9 seconds.
  const Riga righe[] = {{Difficolta::Easy, 0.6f, 0.9f}, {Difficolta::Medium, 0.25f, 0.5f}, {Difficolta::Hard, 0.0f, 0.25f}};
  std::vector<double> medie;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    ControllerPullTheRope* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    // A score that would move an elastic strength changes nothing here.
    k->punteggioRosso = 2;
    // Has the strength worked out again with the changed score, before the round starts and the
    // first gap is drawn.
    k->CalcolaDifficolta();
    ASSERT_TRUE(AttendiRound(*k)) << Registro();
    const double inizio = engine::Time::time();
    std::vector<double> tocchi;
    int visti = 0;
    ASSERT_TRUE(h.RunUntil([&] {
      // The rope is held in the middle so that the round goes on.
      k->ropeTargetPos.y = 0;
      // A tap is noticed by the change of the counter, and gets the time of the poll that saw it.
      if (k->tapCounter[1] != visti) {
        visti = k->tapCounter[1];
        tocchi.push_back(engine::Time::time());
      }
      return tocchi.size() >= 14;
    }, 20)) << Registro();
    EXPECT_LE(tocchi[0] - inizio, 1.5 / 60) << "the first tap comes at once";
    double somma = 0;
    for (size_t i = 1; i < tocchi.size(); ++i) {
      const double gap = tocchi[i] - tocchi[i - 1];
      EXPECT_GE(gap, r.minimo - 1e-3) << i;
      // A tap can only fall on a frame, so a gap may run up to one frame over: for Easy 0.9 +
      // 0.0167 + 0.001, about 0.918 seconds.
      EXPECT_LE(gap, r.massimo + 1.0 / 60 + 1e-3) << i;
      somma += gap;
    }
    // 14 taps enclose 13 gaps, hence the size less one.
    medie.push_back(somma / static_cast<double>(tocchi.size() - 1));
    // With the rope held in the middle the match would not end by itself, so the scene is closed
    // by hand before the next setting is launched.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // The middles of the three ranges are 0.75, 0.375 and 0.125 seconds, far enough apart for means
  // of 13 gaps to keep this order.
  EXPECT_GT(medie[0], medie[1]);
  EXPECT_GT(medie[1], medie[2]);
}

using CasoGuasto = shelltest::CasoGuasto<ControllerPullTheRope>;

// Joins the fixture's helpers to a test parameter, so that one TEST_P body runs for each broken
// template in the table below.
class PullTheRopeTemplateGuasto : public PullTheRopeTest, public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(PullTheRopeTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  ControllerPullTheRope* k = AvviaGuasto<ControllerPullTheRope>("22_PULLTHEROPE", caso.guasta);
  ASSERT_NE(k, nullptr);
  // The refusal is expected to carry the controller's name in front of the case's own message, so
  // a changed wording in the controller needs the same change in the table.
  VerificaRifiuto(std::string("ControllerPullTheRope: ") + caso.messaggio, *k);
}

// Rewires the player number that blue's button passes to PullRope and leaves other calls on its
// press event alone. The button object must carry a Touchable.
void PulsanteBlu(ControllerPullTheRope& k, engine::Value giocatore) {
  Touchable* t = k.BlueInput->GetComponent<Touchable>();
  for (engine::PersistentCall& call : t->eventiTocco.onPress.persistentCalls)
    if (call.method == "ControllerPullTheRope.PullRope") call.argument = giocatore;
}

// Each case spoils one thing in an otherwise good template, so the message points to one check.
// Missing and surplus entries are both tried: a list of 2 is cut to 1 or grown to 3. The case name
// becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Casi, PullTheRopeTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"RampOfNoTaps", [](ControllerPullTheRope& k) { k.increaseYForHowManyTaps = 0; },
                   "increaseYForHowManyTaps must be above 0, found 0"},
        CasoGuasto{"NoRoundsToWin", [](ControllerPullTheRope& k) { k.maxScore = 0; }, "maxScore must be above 0, found 0"},
        CasoGuasto{"OneTapSound", [](ControllerPullTheRope& k) { k.playerTapSoundEffect.pop_back(); },
                   "playerTapSoundEffect needs 2 entries (red's, blue's), found 1"},
        CasoGuasto{"ThreeRedFeet", [](ControllerPullTheRope& k) { k.RedLegs.push_back(k.RedLegs[0]); },
                   "RedLegs needs 2 entries (first foot, second foot), found 3"},
        CasoGuasto{"NoBlueSweat", [](ControllerPullTheRope& k) { k.SweatEffect[1] = {}; }, "SweatEffect[1] is missing"},
        CasoGuasto{"OneWinEffect", [](ControllerPullTheRope& k) { k.WinEffect.pop_back(); },
                   "WinEffect needs 2 entries (red's, blue's), found 1"},
        CasoGuasto{"NoRedBody", [](ControllerPullTheRope& k) { k.Players[0] = {}; }, "Players[0] is missing"},
        CasoGuasto{"NoBlueButton", [](ControllerPullTheRope& k) { k.BlueInput = {}; }, "BlueInput is missing"},
        CasoGuasto{"NoFlag", [](ControllerPullTheRope& k) { k.RopeFlag = {}; }, "RopeFlag is missing"},
        CasoGuasto{"FlagPastBluesLine",
                   [](ControllerPullTheRope& k) { k.BlueWinThreshhold->SetPosition({0, -0.5f, 0}); },
                   "RopeFlag must start between RedWinThreshhold (below) and BlueWinThreshhold (above)"},
        CasoGuasto{"ButtonForPlayerThree", [](ControllerPullTheRope& k) { PulsanteBlu(k, 3); },
                   "the button Bottone calls PullRope with 3; a button pulls for player 1 (red) or 2 (blue)"},
        CasoGuasto{"TwoRedButtons", [](ControllerPullTheRope& k) { PulsanteBlu(k, 1); },
                   "the buttons need one pulling for player 1 and one for player 2"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(PullTheRopeTest, MidGamePicture) {
  engine::RenderOptions ro;
  ro.width = 720;
  ro.height = 1280;
  // The renderer is set up before the scene is launched, at the same 720 x 1280 size the finger
  // positions are worked out for.
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  ControllerPullTheRope* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiRound(*k)) << Registro();
  // Red is winning: the rope has come a long way down.
  for (int i = 0; i < 24; ++i) {
    Tocca(Giocatore::ROSSO);
    // Blue answers at i = 0, 3, ... 21, which is 8 taps against red's 24, so the rope comes down
    // without a one-sided run.
    if (i % 3 == 0) Tocca(Giocatore::BLU);
  }
  h.RunFor(0.4);
  // The picture is only worth checking in mid-round; after a win the rope would be on its way back
  // to the middle.
  ASSERT_TRUE(k->isGameRunning);
  const char* dove = std::getenv("PULLTHEROPE_SCREENSHOT");
  // The environment variable chooses where the picture goes; without it the file lands in the
  // test's data folder.
  const std::string file = dove ? dove : h.dataDir() + "/pulltherope.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  const engine::Camera* cam = TelecameraGioco();
  // The first puller of each team in its shirt's colour, where the team has been pulled to.
  const engine::Vector3 rosso = k->Players[0]->position() + engine::Vector3{0.95f, -0.2f, 0};
  const engine::Vector3 blu = k->Players[1]->position() + engine::Vector3{-0.95f, 0.2f, 0};
  // The sample point is 0.2 below the body, so the body itself must be lower than -3.1.
  EXPECT_LT(rosso.y, -3.3f);
  EXPECT_GT(QuotaIntorno(px, rosso, 0.08f, Rosso, cam), 0.7f) << "red's shirt";
  EXPECT_GT(QuotaIntorno(px, blu, 0.08f, Blu, cam), 0.7f) << "blue's shirt";
  // The two buttons in their players' colours, the ribbon gold on the rope.
  EXPECT_GT(QuotaIntorno(px, Bottone(Giocatore::ROSSO) + engine::Vector3{0.9f, 0, 0}, 0.2f, Rosso, cam), 0.8f);
  EXPECT_GT(QuotaIntorno(px, Bottone(Giocatore::BLU) + engine::Vector3{0.9f, 0, 0}, 0.2f, Blu, cam), 0.8f);
  const engine::Color32 nastro = ColoreA(px, k->RopeFlag->position() + engine::Vector3{0.3f, 0, 0}, cam);
  // Gold is taken as strong red and green with little blue, in bounds wide enough for shading.
  EXPECT_GT(nastro.r, 200);
  EXPECT_GT(nastro.g, 150);
  EXPECT_LT(nastro.b, 90);
  // Grass beside the track.
  const engine::Color32 prato = ColoreA(px, {-3.2f, 4.5f, 0}, cam);
  // Compares the channels with each other rather than with fixed values, so a lighter or darker
  // green still passes.
  EXPECT_GT(prato.g, prato.r + 40);
  EXPECT_GT(prato.g, prato.b + 60);
  engine::RenderSystem::Shutdown();
}

}  // namespace
