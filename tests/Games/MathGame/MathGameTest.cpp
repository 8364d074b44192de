// The arithmetic race played through its real template by scripted fingers (red's finger id 0,
// blue's id 1, on the 720 x 1280 headless screen), and its question and option generation over
// the authored ranges and over ranges that leave little or nothing to draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Games/MathGame/MathController.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;
using namespace Quorvane::Vessaros::MathGame;

namespace {

// Question and options from one set of ranges, on a logic of its own.
struct CasoIntervalli {
  // Ends up in the generated test's name, so it must hold letters and digits only and be unique
  // among the rows.
  const char* nome;
  // A pair such as {7, 8} leaves exactly one value to draw, and an equal pair such as {7, 7}
  // leaves none.
  engine::Vector2Int compito, divisione;  // as in force: [min, max)
  // Also sets how far a wrong answer may lie from a result above 10: at 0.1 a result of 57 allows
  // int(5.7) + 2 = 7 either way.
  float percentuale;                      // fraction of the result
  float divisioni;                        // fraction of the multiplication-or-division questions
};

class MathGameOpzioni : public ::testing::TestWithParam<CasoIntervalli> {};

// The logic sits alone on a bare object and gets just the four settings of the row, with no
// controller or game scene. Many draws from one logic also show whether a question leaves anything
// behind that spoils the next.
TEST_P(MathGameOpzioni, AlwaysThreeDistinctAnswersAndAValidQuestion) {
  const CasoIntervalli& caso = GetParam();
  engine::TestHarness h{engine::HarnessOptions{.echoLog = false}};
  engine::GameObject* g = engine::GameObject::Create("Logica");
  auto& l = g->AddComponent<MathGameLogic>();
  l.definedRange = caso.compito;
  l.definedDivisionRange = caso.divisione;
  l.answerRangePercentage = caso.percentuale;
  l.divisionChance = caso.divisioni;
  // A fixed seed makes a failing draw come back at the same iteration on the next run.
  engine::Random::InitState(9);
  for (int i = 0; i < 2000; ++i) {
    l.DefineNextOperation();
    const int c = l.correctAnswer;
    // Holds even for the rows with nothing positive to draw. The assert leaves the test at once,
    // as the checks on the answers below take a positive result for granted.
    ASSERT_GT(c, 0) << l.mathQuestion;
    switch (l.operators) {
      case MathGameLogic::MathOperators::addition: EXPECT_EQ(c, l.firstValue + l.secondValue); break;
      case MathGameLogic::MathOperators::subtraction: EXPECT_EQ(c, l.firstValue - l.secondValue); break;
      case MathGameLogic::MathOperators::multiplication: EXPECT_EQ(c, l.firstValue * l.secondValue); break;
      // The divisor is asserted first because % by zero is undefined. The remainder check matters
      // as well: 7 / 2 would give 3 and pass the quotient check alone.
      case MathGameLogic::MathOperators::division:
        ASSERT_NE(l.secondValue, 0);
        EXPECT_EQ(l.firstValue % l.secondValue, 0) << l.mathQuestion;
        EXPECT_EQ(c, l.firstValue / l.secondValue);
        break;
    }
    // Size and set are checked together: {12, 12, 13} has three entries but collapses to two in
    // the set. The count that follows makes sure the result itself is among them once.
    ASSERT_EQ(l.answersList.size(), 3u) << l.mathQuestion;
    EXPECT_EQ(std::set<int>(l.answersList.begin(), l.answersList.end()).size(), 3u) << l.mathQuestion;
    EXPECT_EQ(std::count(l.answersList.begin(), l.answersList.end(), c), 1);
    for (int v : l.answersList) {
      // Small results have a fixed band instead of a percentage, one below to two above: a result
      // of 1 allows 0 to 3, so zero may appear as a wrong answer.
      if (c <= 10) {
        EXPECT_GE(v, c - 1);
        EXPECT_LE(v, c + 2);
      } else {
        // The cast drops the fraction: for 45 at 0.1 the limit is 4 + 2 = 6, so 39 to 51. At
        // percentage 0 it is 2, still wide enough for two wrong neighbours.
        EXPECT_LE(std::abs(v - c), std::max(2, static_cast<int>(c * caso.percentuale) + 2)) << l.mathQuestion;
      }
    }
  }
  engine::Destroy(g);
}

INSTANTIATE_TEST_SUITE_P(
    Intervalli, MathGameOpzioni,
    ::testing::Values(CasoIntervalli{"AuthoredEasy", {1, 11}, {1, 21}, 0.1f, 0.5f},
                      CasoIntervalli{"AuthoredMedium", {2, 21}, {2, 61}, 0.1f, 0.5f},
                      CasoIntervalli{"AuthoredHard", {5, 41}, {2, 121}, 0.1f, 0.5f},
                      // A band too narrow for three values above 10: widened to the neighbours.
                      CasoIntervalli{"NoPercentage", {20, 60}, {2, 61}, 0, 0.5f},
                      // Nothing positive to draw: the bounded retries fall back.
                      CasoIntervalli{"OnlyZero", {0, 1}, {0, 1}, 0.1f, 0.5f},
                      CasoIntervalli{"OnlyNegative", {-5, -1}, {-5, -1}, 0.1f, 1},
                      CasoIntervalli{"OneValue", {7, 8}, {7, 7}, 0.1f, 1}),
    [](const ::testing::TestParamInfo<CasoIntervalli>& i) { return std::string(i.param.nome); });

class MathGameTest : public ShellTest {
 protected:
  // Hides the base class's function of the same name, hence the qualified call inside. Returns
  // null when the game does not start or has no active scene, so callers assert on it. The pointer
  // belongs to the scene and must not be used once the menu is back.
  MathController* Avvia(bool cpu, Difficolta d = Difficolta::Easy) {
    ShellTest::Avvia("08_MATHGAME", cpu, d);
    if (!AttendiGioco()) return nullptr;
    engine::GameObject* g = c->scenaAttiva.get();
    return g ? g->GetComponent<MathController>() : nullptr;
  }
  // The buttons come from the animation group, in its own order, as plain pointers that the scene
  // still owns.
  std::vector<ButtonAnswerHandler*> Bottoni(const MathController& k, Giocatore g) const {
    std::vector<ButtonAnswerHandler*> out;
    const auto& gruppo = g == Giocatore::ROSSO ? k.animationController->redAnswersToAnimate : k.animationController->blueAnswersToAnimate;
    for (const auto& b : gruppo->buttonObjects) out.push_back(b.get());
    return out;
  }
  // Asks the game's canvas camera where the button is now, so a tap hits it even if the layout or
  // the camera changes.
  engine::Vector2 Pixel(const MathController& k, const ButtonAnswerHandler& b) const {
    const engine::Vector3 p = k.canvasCamera->WorldToScreenPoint(b.transform().position());
    return {p.x, p.y};
  }
  // The player's button that shows the result, or one that does not.
  ButtonAnswerHandler* Scegli(const MathController& k, Giocatore g, bool giusta) const {
    // Buttons are matched by the text they show, not by their index in answersList, because red's
    // may stand in reverse order. With 12 right and buttons 11, 12, 14, asking for a right one
    // gives 12 and for a wrong one gives 11, the first that differs.
    const std::string r = std::to_string(k.mathGameLogic->correctAnswer);
    for (ButtonAnswerHandler* b : Bottoni(k, g))
      if ((b->defaultAnswerText->text == r) == giusta) return b;
    return nullptr;
  }
  // The wait stops for a new question or for a win, and the last test turns the win into false.
  // False can therefore also mean that 20 seconds passed, and callers have to check the score or
  // vinto afterwards.
  bool AttendiDomanda(const MathController& k) {
    return h.RunUntil([&] { return k.animationController->canAnswer || k.vinto; }, 20) && !k.vinto;
  }
};

// Red makes all the taps in both games. A wrong answer gives the point to the opponent, so blue
// can win the second game without touching the screen.
TEST_F(MathGameTest, RedWinsByRightAnswersAndBlueByRedsWrongOnes) {
  for (bool rossoGiusto : {true, false}) {
    SCOPED_TRACE(rossoGiusto ? "red right" : "red wrong");
    MathController* k = Avvia(false);
    ASSERT_NE(k, nullptr) << Registro();
    int risposte = 0;
    while (AttendiDomanda(*k)) {
      ButtonAnswerHandler* b = Scegli(*k, Giocatore::ROSSO, rossoGiusto);
      ASSERT_NE(b, nullptr);
      h.Tap(0, Pixel(*k, *b));
      ++risposte;
      EXPECT_FALSE(k->animationController->canAnswer) << "the first answer closes the round";
      // Bounds the loop: if points stopped counting, questions would keep coming and the test
      // would never end.
      ASSERT_LE(risposte, k->punteggioPerVincere);
    }
    // Tells a real win from a timed-out wait, which also ends the loop but with fewer answers.
    EXPECT_EQ(risposte, k->punteggioPerVincere);
    EXPECT_EQ(rossoGiusto ? k->punteggioRosso : k->punteggioBlu, k->punteggioPerVincere);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    EXPECT_EQ(c->ultimoFinePartita,
              rossoGiusto ? Models::GameFinishedState::RED_WIN : Models::GameFinishedState::BLUE_WIN);
    EXPECT_TRUE(engine::FindObjectsOfType<ButtonAnswerHandler>(true).empty()) << "the game is gone";
  }
}

// Also asks for Hard without the computer, to show that the setting does not reach the ranges when
// two people play.
TEST_F(MathGameTest, BetweenTwoPeopleAHeldSecondPressIsNotASecondAnswer) {
  MathController* k = Avvia(false, Difficolta::Hard);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiDomanda(*k));
  EXPECT_EQ(k->mathGameLogic->definedRange, (engine::Vector2Int{2, 21})) << "the medium ranges whatever the setting";
  // Both buttons are right answers, so nothing but the order of the presses can decide who scores.
  ButtonAnswerHandler* blu = Scegli(*k, Giocatore::BLU, true);
  ButtonAnswerHandler* rosso = Scegli(*k, Giocatore::ROSSO, true);
  // Blue goes down first and is still held when red's whole tap lands. The release comes last, so
  // the round is already closed when blue's press completes.
  h.FingerDown(1, Pixel(*k, *blu));
  h.Step();
  h.Tap(0, Pixel(*k, *rosso));
  h.FingerUp(1);
  h.Step(2);
  // The held press completing as an answer of its own, as a tap that had already begun does.
  blu->SelectAnwers();
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 0) << "blue's press came after red's answer";
  // A late answer must leave no mark on the button either, which the score alone would not show.
  EXPECT_FALSE(blu->correctAnswerFrame->activeSelf());
}

// Sets the result by hand and deals the options again within one open question, so no particular
// draw is needed to reach each side of the limit.
TEST_F(MathGameTest, OptionsUpToTenShareTheOrderAndAboveTenRedsAreReversed) {
  MathController* k = Avvia(false);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiDomanda(*k));
  MathGameLogic& l = *k->mathGameLogic;
  // 10 and 11 sit on the two sides of the change; 57 is well beyond it.
  for (int risultato : {10, 11, 57}) {
    SCOPED_TRACE(risultato);
    l.correctAnswer = risultato;
    l.DefineAndShuffleAnswer();
    for (size_t i = 0; i < 3; ++i) {
      const std::string blu = l.bluePlayerAnswersText[i]->text;
      // Above ten, blue's places 0, 1, 2 match red's 2, 1, 0, so the middle option is the same for
      // both.
      const std::string rosso = l.redPlayerAnswersText[risultato <= 10 ? i : 2 - i]->text;
      EXPECT_EQ(blu, rosso);
      // Blue's order is that of the list itself, so the reversal is on red's side.
      EXPECT_EQ(blu, std::to_string(l.answersList[i]));
    }
  }
}

struct CasoCPU {
  const char* nome;
  // Divided by 100 before it reaches the controller, which works with a fraction.
  float probabilita;  // percent
  bool giusta;
};

// The parameter comes through WithParamInterface because the fixture is already a gtest test;
// TestWithParam would add a second test base.
class MathGameComputer : public MathGameTest, public ::testing::WithParamInterface<CasoCPU> {};

// Red never taps here, so a point on either side can come only from the computer's answer.
TEST_P(MathGameComputer, AnswersWithItsChanceAfterItsReaction) {
  const CasoCPU& caso = GetParam();
  MathController* k = Avvia(true, Difficolta::Medium);
  ASSERT_NE(k, nullptr) << Registro();
  EXPECT_TRUE(k->botPanel->activeSelf());
  // Replaces the chance of the chosen difficulty, so it has to follow the start of the game. The
  // two rows use the ends, 0 and 1, to make the outcome of a round certain.
  k->definedCorrectAnswerChance = caso.probabilita / 100;
  for (int round = 0; round < 4; ++round) {
    ASSERT_TRUE(AttendiDomanda(*k)) << Registro();
    const int rossoPrima = k->punteggioRosso, bluPrima = k->punteggioBlu;
    // Stops a tenth of a second before the shortest reaction, to leave room for the length of a
    // simulation step.
    h.RunFor(k->baseBotReaction.x - 0.1);
    EXPECT_EQ(k->punteggioBlu + k->punteggioRosso, rossoPrima + bluPrima) << "not before its reaction time";
    // Watches the sum of both scores, since a wrong answer from the computer raises red's and not
    // its own.
    ASSERT_TRUE(h.RunUntil([&] { return k->punteggioBlu + k->punteggioRosso > rossoPrima + bluPrima; }, 5));
    EXPECT_EQ(k->punteggioBlu - bluPrima, caso.giusta ? 1 : 0);
    EXPECT_EQ(k->punteggioRosso - rossoPrima, caso.giusta ? 0 : 1) << "a wrong answer scores for red";
  }
}

INSTANTIATE_TEST_SUITE_P(Probabilita, MathGameComputer,
                         ::testing::Values(CasoCPU{"AlwaysRight", 100, true}, CasoCPU{"AlwaysWrong", 0, false}),
                         [](const ::testing::TestParamInfo<CasoCPU>& i) { return std::string(i.param.nome); });

// The computer's accuracy and speed follow its setting: the real game at each difficulty, its
// answers drawn as its routine draws them, and its reaction times (up to half a second slower
// while it leads, which at 0 - 0 it does not).
TEST_F(MathGameTest, TheComputersAccuracyAndReactionFollowItsDifficulty) {
  // One row of expected values per difficulty, written out here instead of being read from the
  // controller, so a changed setting in the template shows up.
  struct Riga {
    Difficolta d;
    double giuste;            // share of right answers
    engine::Vector2 reazione;  // the authored range of the setting
  };
  const Riga righe[] = {{Difficolta::Easy, 0.60, {2.6f, 4.0f}},
                        {Difficolta::Medium, 0.75, {1.9f, 3.0f}},
                        {Difficolta::Hard, 0.90, {1.3f, 2.2f}}};
  constexpr int kRisposte = 1000;
  for (const Riga& r : righe) {
    SCOPED_TRACE(NomeDifficolta(r.d));
    // Seeding again for each row keeps its draws independent of how many the earlier rows used.
    engine::Random::InitState(29);
    MathController* k = Avvia(true, r.d);
    ASSERT_NE(k, nullptr) << Registro();
    int giuste = 0;
    // Both start outside any possible reaction, so the first draw replaces them.
    float minima = 1e9f, massima = 0;
    for (int i = 0; i < kRisposte; ++i) {
      giuste += k->CanBotAnswerCorrect();
      const float t = k->CalculateBotReaction();
      minima = std::min(minima, t);
      massima = std::max(massima, t);
    }
    // With 1000 draws at 0.60 the standard deviation is about 0.015, so 0.04 leaves room for
    // chance yet still separates 0.60 from 0.75.
    EXPECT_NEAR(static_cast<double>(giuste) / kRisposte, r.giuste, 0.04);
    // A shift that applies to both ends of the range: a factor of 0.2 would make every reaction
    // 0.1 seconds longer. It is read from the controller, as the table does not hold it.
    const float lenta = 0.5f * k->difficoltaCalcolataInversa;
    EXPECT_GE(minima, r.reazione.x + lenta - 1e-4f);
    EXPECT_LE(massima, r.reazione.y + lenta + 1e-4f);
    // Easy spans 1.4 seconds, so an even spread puts about 70 of the 1000 draws within the first
    // 0.1. A range cut short at either end would fail here while passing the two bounds above.
    EXPECT_LT(minima, r.reazione.x + lenta + 0.1f) << "the whole range is used";
    EXPECT_GT(massima, r.reazione.y + lenta - 0.1f);
    // The game is closed unfinished, and the menu must be back before the next row can start one.
    // The controller is not used after this.
    c->ChiudiScena();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
}

TEST_F(MathGameTest, ARedAnswerCancelsTheComputersPendingOne) {
  MathController* k = Avvia(true, Difficolta::Easy);
  ASSERT_NE(k, nullptr) << Registro();
  ASSERT_TRUE(AttendiDomanda(*k));
  h.Step(2);
  // Makes sure there is something to cancel; otherwise the checks after red's tap would prove
  // nothing.
  EXPECT_TRUE(k->BotInAttesa());
  h.Tap(0, Pixel(*k, *Scegli(*k, Giocatore::ROSSO, true)));
  EXPECT_FALSE(k->BotInAttesa());
  h.RunFor(1.5);
  EXPECT_EQ(k->punteggioRosso, 1);
  EXPECT_EQ(k->punteggioBlu, 0) << "the cancelled answer is never given";
}

// Seeds each game, so red's random moments and buttons repeat from run to run.
TEST_F(MathGameTest, EveryDifficultyAgainstTheComputerPlaysToAnEnd) {
  for (Difficolta d : {Difficolta::Easy, Difficolta::Medium, Difficolta::Hard}) {
    SCOPED_TRACE(NomeDifficolta(d));
    engine::Random::InitState(3);
    MathController* k = Avvia(true, d);
    ASSERT_NE(k, nullptr) << Registro();
    while (AttendiDomanda(*k)) {
      // Red answers at random, at a random moment: sometimes before the computer.
      h.RunFor(engine::Random::Range(0.5f, 3.5f));
      // The computer may have answered while red was waiting. The round is then closed, so red
      // skips the tap and goes back to wait for the next question or the end.
      if (!k->animationController->canAnswer) continue;
      auto bottoni = Bottoni(*k, Giocatore::ROSSO);
      // The integer range leaves out its upper end, so the index is 0, 1 or 2 for the three
      // buttons.
      h.Tap(0, Pixel(*k, *bottoni[static_cast<size_t>(engine::Random::Range(0, 3))]));
    }
    // The loop also ends when no question comes within 20 seconds; this accepts only a game that
    // was won.
    ASSERT_TRUE(k->vinto) << Registro();
    ASSERT_TRUE(AttendiMenu()) << Registro();
  }
  // The shell's counters carry over from game to game, so three finished games add up to 3 whoever
  // won them.
  EXPECT_EQ(c->redWinsCount + c->blueWinsCount, 3);
  EXPECT_FALSE(h.HasLog(engine::LogType::Warning, "")) << Registro();
  EXPECT_FALSE(h.HasLog(engine::LogType::Error, "")) << Registro();
}

using CasoGuasto = shelltest::CasoGuasto<MathController>;

class MathGameTemplateGuasto : public MathGameTest, public ::testing::WithParamInterface<CasoGuasto> {};

// The row's change spoils the template through AvviaGuasto, and the controller must still be
// found, since it is the one that reports the fault and closes the game.
TEST_P(MathGameTemplateGuasto, IsRefusedByNameAndTheGameCloses) {
  const CasoGuasto& caso = GetParam();
  auto* k = AvviaGuasto<MathController>("08_MATHGAME", caso.guasta);
  ASSERT_NE(k, nullptr);
  // Exactly one line: none means the fault was not noticed, two that it was reported again.
  EXPECT_EQ(ContaLog(std::string("MathController: ") + caso.messaggio), 1) << Registro();
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(c->scenaAttiva);
  EXPECT_FALSE(c->cooldown->isPlaying) << "no countdown was asked for";
}

// Each row breaks a single setting, so the message can be matched to it. Dropping one of three
// blue buttons, for example, must be reported as needing 3 and finding 2.
INSTANTIATE_TEST_SUITE_P(
    Casi, MathGameTemplateGuasto,
    ::testing::Values(
        CasoGuasto{"TaskRangeUpsideDown", [](MathController& k) { k.mathGameLogic->hardTaskRange = {9, 3}; },
                   "MathGameLogic.hardTaskRange has its minimum above its maximum"},
        CasoGuasto{"DivisionRangeUpsideDown", [](MathController& k) { k.mathGameLogic->easyDivisionRange = {5, 1}; },
                   "MathGameLogic.easyDivisionRange has its minimum above its maximum"},
        CasoGuasto{"TwoBlueButtons", [](MathController& k) { k.blueButtons.pop_back(); }, "blueButtons needs 3 buttons, found 2"},
        CasoGuasto{"ReactionUpsideDown", [](MathController& k) { k.hardBotReaction = {2, 1}; },
                   "hardBotReaction must run from 0 or more up to its maximum"},
        CasoGuasto{"NoTarget", [](MathController& k) { k.punteggioPerVincere = 0; }, "punteggioPerVincere must be above 0"},
        CasoGuasto{"NoQuestionText", [](MathController& k) { k.mathGameLogic->mathQuestionText.pop_back(); },
                   "MathGameLogic.mathQuestionText needs 2 texts, found 1"}),
    [](const ::testing::TestParamInfo<CasoGuasto>& i) { return std::string(i.param.nome); });

TEST_F(MathGameTest, MidGamePicture) {
  engine::RenderOptions ro;
  // The same size as the screen the fingers use; the fixed sample points further down depend on
  // it.
  ro.width = 720;
  ro.height = 1280;
  ASSERT_TRUE(engine::RenderSystem::Init(ro));
  MathController* k = Avvia(false);
  ASSERT_NE(k, nullptr);
  ASSERT_TRUE(AttendiDomanda(*k));
  // Red has just answered right: its button green, the effect bursting, the others dimmed.
  ButtonAnswerHandler* giusta = Scegli(*k, Giocatore::ROSSO, true);
  h.Tap(0, Pixel(*k, *giusta));
  // Long enough for the colours to change, short enough for the answered round to be still on
  // screen.
  h.RunFor(0.15);
  // The variable lets the image be written to a chosen path; without it the image goes to the
  // test's data folder.
  const char* dove = std::getenv("MATHGAME_SCREENSHOT");
  const std::string file = dove ? dove : h.dataDir() + "/mathgame.png";
  EXPECT_TRUE(engine::RenderSystem::SaveScreenshot(file));
  // Red's half in its light red below, blue's in its light blue above (the one half placed
  // twice), red's right answer green, both questions on white panels.
  const engine::PixelBuffer px = engine::RenderSystem::ReadPixels();
  // Two points near the left edge. Rows count from the bottom, so 200 falls in red's half and 1100
  // in blue's.
  const engine::Color32 rossa = px.At(30, 200), blu = px.At(30, 1100);
  EXPECT_TRUE(rossa.r > rossa.b + 30 && rossa.r > rossa.g + 30) << "red's half";
  EXPECT_TRUE(blu.b > blu.r + 50) << "blue's half";
  // Colours are judged by the gap between channels and not by exact values, so a change of shade
  // does not break the test.
  const auto verde = [](engine::Color32 c) { return c.g > c.r + 60 && c.g > c.b + 60; };
  const auto bianco = [](engine::Color32 c) { return c.r > 230 && c.g > 230 && c.b > 230; };
  const engine::Camera* cam = k->canvasCamera.get();
  EXPECT_GT(QuotaIntorno(px, giusta->transform().position(), 0.5f, verde, cam), 0.5f) << "the right answer";
  // Each panel is sampled 2.5 units to the right of its question's position, and more than 0.6 of
  // the samples must be nearly white.
  for (const auto& domanda : k->animationController->tasksToAnimate)
    EXPECT_GT(QuotaIntorno(px, domanda->position() + engine::Vector3{2.5f, 0, 0}, 0.3f, bianco, cam), 0.6f) << "a question";
  engine::RenderSystem::Shutdown();
}

}  // namespace
