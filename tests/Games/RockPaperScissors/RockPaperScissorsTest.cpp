// Rock-paper-scissors played through its real template by scripted fingers: red's finger (id 0)
// on the three buttons of the bottom half, blue's (id 1) on those of the top half.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "Games/RockPaperScissors/ActiveRotation.h"
#include "Games/RockPaperScissors/RockPaperScissorsController.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Resources.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using Quorvane::Vessaros::RockPaperScissors::RockPaperScissorsController;
using RPSType = RockPaperScissorsController::RPSType;
using RPSResult = RockPaperScissorsController::RPSResult;

namespace {

// Fixture shared by the tests that play the real scene. The controller `t` is found anew by each
// Avvia and belongs to the scene, so the tests read scores and choices from it before AttendiMenu
// sees the game closed. Results needed afterwards, such as ultimoFinePartita or blueWinsCount, are
// read from `c` instead.
class RockPaperScissorsTest : public ShellTest {
 protected:
  // Hides ShellTest::Avvia and adds the wait for the game and the controller lookup. An early
  // nullptr leaves `t` as it was, so callers assert on the returned pointer before they touch `t`.
  RockPaperScissorsController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("07_ROCKPAPERSCISSORS", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    t = g ? g->GetComponent<RockPaperScissorsController>() : nullptr;
    return t;
  }
  // The screen pixel of a button (64 pixels per unit, the origin at the centre).
  static engine::Vector2 Pixel(const engine::GameObject& o) {
    const engine::Vector3 p = o.transform().position();
    // World y and pixel y grow the same way, which puts red's bottom half at the small y values: a
    // button at (2, -5) gives 360 + 128 = 488 and 640 - 320 = 320.
    return {360 + 64 * p.x, 640 + 64 * p.y};
  }
  // NONE has no button of its own and falls into the default, so pass one of the three shapes.
  engine::GameObject& Bottone(Giocatore g, RPSType s) const {
    const bool r = g == Giocatore::ROSSO;
    switch (s) {
      case RPSType::ROCK: return *(r ? t->redRockButton : t->blueRockButton);
      case RPSType::PAPER: return *(r ? t->redPaperButton : t->bluePaperButton);
      default: return *(r ? t->redScissorButton : t->blueScissorButton);
    }
  }
  void Premi(Giocatore g, RPSType s) { h.Tap(g == Giocatore::ROSSO ? 0 : 1, Pixel(Bottone(g, s))); }
  // True only while a round is taking choices. The wait also ends when somebody has won the match,
  // and the second test of vinto turns that case into false.
  bool AttendiScelte() { return h.RunUntil([&] { return t->choosingAllowed || t->vinto; }, 10) && !t->vinto; }
  // Counts decided rounds only, since a draw adds to neither score.
  int Round() const { return t->redScore + t->blueScore; }
  // Plays rounds with these presses until somebody has three or `max` rounds passed.
  void Gioca(std::function<void()> premi, int max = 12) {
    // Draws use up `max` too, so a match with many of them can end here without a winner.
    for (int i = 0; i < max && t->redScore < 3 && t->blueScore < 3; ++i) {
      if (!AttendiScelte()) return;
      premi();
      // The window must be seen closing before the next wait. Otherwise choosingAllowed would
      // still be true from this round, the wait below would return at once and the same round
      // would be pressed twice.
      h.RunUntil([&] { return !t->choosingAllowed; }, 10);
      h.RunUntil([&] { return t->choosingAllowed || t->vinto; }, 10);
    }
  }

  RockPaperScissorsController* t = nullptr;
};

TEST(RockPaperScissorsRules, TheFightTable) {
  const RPSType tipi[4] = {RPSType::ROCK, RPSType::PAPER, RPSType::SCISSOR, RPSType::NONE};
  // Rows red, columns blue: R = red, B = blue, D = draw.
  const char* tabella[4] = {"DBRR", "RDBR", "BRDR", "BBBD"};
  // Row 0, column 1 is 'B': red's rock loses to blue's paper. The last row and column show that
  // NONE loses to every shape and draws only with itself.
  for (int r = 0; r < 4; ++r)
    for (int b = 0; b < 4; ++b) {
      const char e = tabella[r][b];
      const RPSResult atteso = e == 'R' ? RPSResult::RED : e == 'B' ? RPSResult::BLUE : RPSResult::DRAW;
      EXPECT_EQ(RockPaperScissorsController::Fight(tipi[r], tipi[b]), atteso) << r << " against " << b;
    }
}

// In the casi rows `v` is tested against the range lo to hi, and `moneta` settles what is left.
// Rock with v 0.5 lies outside 0.1 to 0.4, so coin 0.2 gives the draw and coin 0.7 the losing
// scissors. With NONE the coin alone picks the shape, even though v 0.2 is inside the range.
TEST(RockPaperScissorsRules, TheComputerCountersInsideItsRangeElseDrawsOrLoses) {
  struct Caso {
    RPSType rosso;
    float v, moneta, lo, hi;
    RPSType atteso;
  } casi[] = {
      {RPSType::ROCK, 0.2f, 0.9f, 0.1f, 0.4f, RPSType::PAPER},      // inside: counters
      {RPSType::PAPER, 0.4f, 0.9f, 0.1f, 0.4f, RPSType::SCISSOR},   // both bounds count
      {RPSType::SCISSOR, 0.1f, 0.9f, 0.4f, 0.1f, RPSType::ROCK},    // the bounds in either order
      {RPSType::ROCK, 0.5f, 0.2f, 0.1f, 0.4f, RPSType::ROCK},       // outside: the same shape
      {RPSType::ROCK, 0.5f, 0.7f, 0.1f, 0.4f, RPSType::SCISSOR},    // or the one that loses
      {RPSType::PAPER, 0.05f, 0.7f, 0.1f, 0.4f, RPSType::ROCK},
      {RPSType::NONE, 0.2f, 0.0f, 0.1f, 0.4f, RPSType::ROCK},       // nothing pressed: any shape
      {RPSType::NONE, 0.2f, 0.5f, 0.1f, 0.4f, RPSType::PAPER},
      {RPSType::NONE, 0.2f, 1.0f, 0.1f, 0.4f, RPSType::SCISSOR},
  };
  for (const Caso& k : casi)
    EXPECT_EQ(RockPaperScissorsController::SceltaCPU(k.rosso, k.v, k.moneta, k.lo, k.hi), k.atteso)
        << static_cast<int>(k.rosso) << " v " << k.v << " coin " << k.moneta;
}

// How often the computer counters red follows its setting: its answers to red's rock at each
// difficulty of the real template, whose ranges make it counter in a quarter of the rounds at
// Easy, about a third at Medium and half at Hard. It never counters otherwise: the rest are draws
// and losses in even share.
TEST_F(RockPaperScissorsTest, HowOftenTheComputerCountersFollowsItsDifficulty) {
  const std::pair<Difficolta, double> righe[] = {
      {Difficolta::Easy, 0.25}, {Difficolta::Medium, 0.35}, {Difficolta::Hard, 0.5}};
  // At a share of 0.5 the standard deviation over 2000 rounds is about 0.011, so the 0.03
  // tolerance below is a little under three deviations.
  constexpr int kRound = 2000;
  for (const auto& [d, atteso] : righe) {
    SCOPED_TRACE(NomeDifficolta(d));
    // Reseeded for each difficulty, so a row's figures don't depend on the rows run before it.
    engine::Random::InitState(17);
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    int contro = 0, pari = 0, perse = 0;
    for (int k = 0; k < kRound; ++k) {
      const RPSType b = t->RispostaCPU(RPSType::ROCK);
      contro += b == RPSType::PAPER;
      pari += b == RPSType::ROCK;
      perse += b == RPSType::SCISSOR;
    }
    EXPECT_NEAR(static_cast<double>(contro) / kRound, atteso, 0.03);
    // What is not a counter splits in two: at Easy (1 - 0.25) / 2 = 0.375 draws.
    EXPECT_NEAR(static_cast<double>(pari) / kRound, (1 - atteso) / 2, 0.03);
    // Fails if any answer was NONE, which none of the three counters would pick up.
    EXPECT_EQ(contro + pari + perse, kRound);
    // No match is played to its end here, so the scene is closed by hand, and the menu must be
    // back before the next Avvia.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

// The chosen button's highlight spins at half a turn a second, frame by frame.
TEST_F(RockPaperScissorsTest, TheChosenButtonsHighlightSpinsHalfATurnASecond) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiScelte());
  Premi(Giocatore::ROSSO, RPSType::PAPER);
  engine::GameObject& luce = *t->redPaperHighlight;
  ASSERT_TRUE(luce.activeInHierarchy());
  ASSERT_NE(luce.GetComponent<Quorvane::Vessaros::RockPaperScissors::ActiveRotation>(), nullptr);
  // Taken after the press, so only the turn made during the steps counts, whatever angle the
  // highlight started from.
  const engine::Quaternion prima = luce.transform().localRotation();
  h.Step(15);  // a quarter of a second
  // 180 degrees a second for 0.25 s is 45 degrees.
  EXPECT_NEAR(engine::Quaternion::Angle(prima, luce.transform().localRotation()), 45.0f, 0.5f);
  EXPECT_NEAR(luce.transform().localEulerAngles().x, 0.0f, 1e-3f) << "about the screen axis only";
}

TEST_F(RockPaperScissorsTest, RedWinsBetweenTwoPeopleWithRockAgainstScissors) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  Gioca([&] {
    Premi(Giocatore::ROSSO, RPSType::ROCK);
    Premi(Giocatore::BLU, RPSType::SCISSOR);
  });
  EXPECT_EQ(t->redScore, 3);
  EXPECT_EQ(t->blueScore, 0);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::RED_WIN);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "") || h.HasLog(engine::LogType::Error, "")) << Registro();
}

TEST_F(RockPaperScissorsTest, BlueWinsBetweenTwoPeopleWithPaperAgainstRock) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  Gioca([&] {
    // Blue presses first here and red first in the test above, so the result is seen not to hang
    // on the order of the presses.
    Premi(Giocatore::BLU, RPSType::PAPER);
    Premi(Giocatore::ROSSO, RPSType::ROCK);
  });
  EXPECT_EQ(t->blueScore, 3);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(c->ultimoFinePartita, Models::GameFinishedState::BLUE_WIN);
}

TEST_F(RockPaperScissorsTest, TheLastPressBeforeTheFourthSwingEndsCountsAndLaterOnesDoNot) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiScelte());
  Premi(Giocatore::ROSSO, RPSType::ROCK);
  EXPECT_EQ(t->redChoice, RPSType::ROCK);
  EXPECT_TRUE(t->redRockHighlight->activeSelf());
  // Short enough to stay inside the same choosing window, so the next press replaces the choice
  // instead of opening a new round.
  h.RunFor(0.3);
  Premi(Giocatore::ROSSO, RPSType::PAPER);
  EXPECT_EQ(t->redChoice, RPSType::PAPER);
  EXPECT_FALSE(t->redRockHighlight->activeSelf());
  EXPECT_TRUE(t->redPaperHighlight->activeSelf());
  Premi(Giocatore::BLU, RPSType::ROCK);
  ASSERT_TRUE(h.RunUntil([&] { return !t->choosingAllowed; }, 5));
  Premi(Giocatore::ROSSO, RPSType::SCISSOR);  // too late
  EXPECT_EQ(t->redChoice, RPSType::PAPER);
  // Gives the hands a couple of frames to change from the fist to the chosen shape.
  h.Step(2);
  EXPECT_TRUE(t->redPaper->activeSelf()) << "the hand shows the choice";
  EXPECT_FALSE(t->redRock->activeSelf());
  ASSERT_TRUE(h.RunUntil([&] { return t->redScore == 1; }, 5));
  EXPECT_EQ(t->blueScore, 0);
}

TEST_F(RockPaperScissorsTest, NobodyPressingIsADrawThatShowsTheNoPressMarks) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiScelte());
  ASSERT_TRUE(h.RunUntil([&] { return !t->choosingAllowed; }, 5));
  h.Step(2);
  EXPECT_TRUE(t->redNoPress[0]->activeSelf());
  EXPECT_TRUE(t->blueNoPress[0]->activeSelf());
  EXPECT_TRUE(t->redRock->activeSelf()) << "a hand that chose nothing stays a fist";
  ASSERT_TRUE(AttendiScelte()) << "the next round begins";
  EXPECT_EQ(t->redScore + t->blueScore, 0);
  // The controller keeps this second pair of scores beside redScore and blueScore, and a draw must
  // leave both pairs at zero.
  EXPECT_EQ(t->punteggioRosso + t->punteggioBlu, 0);
  EXPECT_FALSE(t->redNoPress[0]->activeSelf());
  // Only one player pressing wins the round.
  Premi(Giocatore::BLU, RPSType::SCISSOR);
  // Waits for either side to score, so a point given to red would show in the next check rather
  // than as a timeout.
  ASSERT_TRUE(h.RunUntil([&] { return Round() == 1; }, 6));
  EXPECT_EQ(t->blueScore, 1);
}

TEST_F(RockPaperScissorsTest, TheCountdownShowsThreeTwoOneAfterTheFirstThreeSwings) {
  ASSERT_NE(Avvia(false), nullptr) << Registro();
  ASSERT_TRUE(AttendiScelte());
  std::string visti;
  while (t->choosingAllowed) {
    const std::string& testo = t->countdownText->text;
    // The text stays up for many frames, so a digit is added only when it differs from the last
    // one: "3", "3", "", "2" gives "32".
    if (!testo.empty() && (visti.empty() || visti.back() != testo.back())) visti += testo;
    h.Step();
  }
  EXPECT_EQ(visti, "321");
  EXPECT_TRUE(t->countdownText->text.empty()) << "nothing after the fourth swing";
}

TEST_F(RockPaperScissorsTest, AgainstTheComputerPressingNothingAlwaysLosesAndEachDifficultyEnds) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    ASSERT_NE(Avvia(true, d), nullptr) << Registro();
    EXPECT_FALSE(t->blueButtonsPanel->activeSelf()) << "blue's buttons are hidden";
    // NONE loses to every shape and the computer always answers it with one, so no round can be
    // drawn and three rounds settle the match.
    ASSERT_TRUE(h.RunUntil([&] { return t->vinto; }, 60)) << Registro();
    EXPECT_EQ(t->blueScore, 3);
    EXPECT_EQ(t->redScore, 0);
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // Adds up over the three matches, because `c` outlives each scene.
  EXPECT_EQ(c->blueWinsCount, 3);
}

TEST_F(RockPaperScissorsTest, AgainstTheComputerRedCanWinAndBluesButtonsDoNothing) {
  ASSERT_NE(Avvia(true, Difficolta::Easy), nullptr) << Registro();
  int round = 0;
  // The limit is raised to 40 because the computer's answers are random and about three in eight
  // rounds at Easy are draws. Either side may win, so the checks after it accept both.
  Gioca([&] {
    // Red cycles its choices; a finger on blue's hidden buttons changes nothing.
    Premi(Giocatore::ROSSO, static_cast<RPSType>(round++ % 3));
    Premi(Giocatore::BLU, RPSType::ROCK);
    // Checked while the window is still open: neither the tap nor the computer has set blue's
    // choice yet.
    EXPECT_EQ(t->blueChoice, RPSType::NONE);
  }, 40);
  EXPECT_TRUE(t->redScore == 3 || t->blueScore == 3);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "") || h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<RockPaperScissorsController>;

// Joins the scene fixture to a parameter, so each broken template runs as a test of its own.
class RockPaperScissorsTemplateGuasto : public RockPaperScissorsTest,
                                        public ::testing::WithParamInterface<CasoGuasto> {};

TEST_P(RockPaperScissorsTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<RockPaperScissorsController>("07_ROCKPAPERSCISSORS", caso.guasta);
  ASSERT_NE(k, nullptr);
  // Exactly one message is expected, so a fault that is reported twice or sets off a second
  // complaint fails too.
  EXPECT_EQ(ContaLog(std::string("RockPaperScissorsController: ") + caso.messaggio), 1) << Registro();
  EXPECT_FALSE(k->canTap);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(c->scenaAttiva);
}

// Each case spoils a single field and leaves the others intact, so the message can be tied to that
// field; popping one of 12 images gives the "found 11". The case's nome becomes the test's suffix,
// which GoogleTest requires to be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Casi, RockPaperScissorsTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"SenzaMano", [](auto& k) { k.redHand = nullptr; }, "redHand is missing"},
        CasoGuasto{"UndiciImmagini", [](auto& k) { k.buttonImages.pop_back(); },
                   "buttonImages needs 12 images (two per button), found 11"},
        CasoGuasto{"TreSuoni", [](auto& k) { k.swingClips.resize(3); }, "swingClips needs 4 clips (one per swing), found 3"},
        CasoGuasto{"OscillazioneNulla", [](auto& k) { k.swingTime = 0; }, "swingTime must be above 0"},
        CasoGuasto{"CinquePunti", [](auto& k) { k.punteggioPerVincere = 5; },
                   "punteggioPerVincere must be 3 (rounds stop once a player has won three), found 5"}),
    [](const auto& info) { return std::string(info.param.nome); });

}  // namespace
