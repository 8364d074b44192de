// The tournament's screens in the real "Gioco" scene: the series winner, the crowns after each
// game, the interval and result animations on the harness's fixed frame time, and a series played
// through the shell with a tie, the result screen and an abandoned game.
#include <gtest/gtest.h>

#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/Tournament/Tournament.h"
#include "shell/Tournament/TournamentInterval.h"
#include "shell/Tournament/TournamentResult.h"
#include "tests/shell/ShellTestUtil.h"

namespace shelltest {
namespace {

// Short names for the two players, so that the score tables below read as one row for each series.
constexpr Giocatore R = Giocatore::ROSSO, B = Giocatore::BLU;

// Reads x alone, which stands for the whole scale only as long as the figure is scaled evenly on
// its axes.
float Scala(const engine::GameObject* g) { return g->transform().localScale().x; }

// The base constructor has already loaded the scene and run one frame, so the tournament can be
// looked up while this fixture is being built. The pointers are borrowed from that scene and hold
// for one test, since gtest builds a new fixture for each.
class TournamentScreensTest : public ShellTest {
 protected:
  // The tournament must exist by now, as it is dereferenced at once. The two screens may come back
  // null, so the first test that uses each one asserts it before going on.
  TournamentScreensTest() {
    t = Tournament::Attivo();
    interval = t->interScreen.get();
    result = t->resultScreen.get();
  }
  // Gives n copies of one entry, which is enough for the interval because it needs a list and the
  // title of the next game. The lookup is dereferenced unchecked, so 04_TRIS has to stay in the
  // catalogue.
  std::vector<Gioco> Giochi(int n) {
    std::vector<Gioco> out;
    for (int i = 0; i < n; ++i) out.push_back(*Catalogo::Trova("04_TRIS"));
    return out;
  }
  Tournament* t = nullptr;
  TournamentInterval* interval = nullptr;
  TournamentResult* result = nullptr;
};

TEST(TournamentWinner, RedNeedsMoreThanHalfTheGamesALevelTallyGoesToBlue) {
  struct Caso {
    std::vector<Giocatore> score;
    Giocatore vincitore;
  };
  // Red wins only with more than half of the games: {R, B} is 1 of 2 and goes to blue, while {R,
  // R, R, B} is 3 of 4 and goes to red. Order plays no part, only the tally.
  const Caso casi[] = {
      {{R, R, B}, R}, {{B, R, B}, B}, {{R, B}, B}, {{R, R, B, B}, B},
      {{R, R, R, B}, R}, {{R, B, R, B, R}, R}, {{B, R, B, R, B}, B}, {{R}, R},
  };
  // The message gives the length of the series, which narrows a failure down to a few rows of the
  // table.
  for (const Caso& k : casi) EXPECT_EQ(TournamentResult::Vincitore(k.score), k.vincitore) << k.score.size();
}

TEST(TournamentCrowns, ALevelTallyTakesTheOtherCrownOneAheadAfterAnEvenStartGivesOne) {
  using E = TournamentInterval::EsitoCorona;
  struct Caso {
    std::vector<Giocatore> score;
    E esito;
  };
  // What counts is the tally before and after the last game. {R, B, R, B, R} goes from 2-2 to 3-2,
  // so the winner's crown appears; {R, B} goes from 1-0 to 1-1, so the other crown goes. {R, R}
  // and {R, R, B} leave red ahead as before, so nothing changes.
  const Caso casi[] = {
      {{B}, E::CompareVincitore},           {{R}, E::CompareVincitore},
      {{R, R}, E::Nessuno},                 {{R, B}, E::SparisceAltro},
      {{R, B, R, B}, E::SparisceAltro},     {{R, B, R, B, R}, E::CompareVincitore},
      {{R, R, B}, E::Nessuno},              {{R, R, R}, E::Nessuno},
  };
  for (const Caso& k : casi) EXPECT_EQ(TournamentInterval::Corone(k.score), k.esito) << k.score.size();
}

TEST_F(TournamentScreensTest, TheIntervalAnimatesTheLastResultAfterASecond) {
  ASSERT_NE(interval, nullptr);
  interval->ResetScore();
  // The arguments are the series, the index of the next game and the results so far. With one
  // result the next index is 1, and the animated bar is number 0, that of the game just finished.
  interval->UpdateDescription(Giochi(3), 1, {B});
  EXPECT_TRUE(interval->gameObject().activeSelf());
  EXPECT_EQ(interval->nextGameTitle->GetComponent<engine::Text>()->text, "Tic-tac-toe");
  // 0.9 s is still inside the one-second wait, so the bar must not have moved yet.
  h.RunFor(0.9);
  EXPECT_FLOAT_EQ(interval->blueBars[0]->fillAmount, 0);
  h.RunFor(3);
  EXPECT_FLOAT_EQ(interval->blueBars[0]->fillAmount, 1);
  EXPECT_FLOAT_EQ(interval->redBars[0]->fillAmount, 0);
  // The expected values are read from the end of the authored curves, so retuning a curve in the
  // scene does not break this test.
  EXPECT_FLOAT_EQ(Scala(interval->blueBody.get()), interval->bodyScaleCurve.Evaluate(1));
  EXPECT_FLOAT_EQ(Scala(interval->blueCrown.get()), interval->crownAppearCurve.Evaluate(1));
  EXPECT_FLOAT_EQ(Scala(interval->redCrown.get()), 0);
  EXPECT_EQ(interval->redScoreText->text, "0");
  EXPECT_EQ(interval->blueScoreText->text, "1");

  // Red levels: the tally is even, so blue's crown goes and red's figure takes the draw curve.
  interval->UpdateDescription(Giochi(3), 2, {B, R});
  // ResetScore is not called before this second update, because the test also checks that the
  // first bar stays full. Red won game 1, so its mark goes to bar 1 and not to red's first free
  // bar.
  h.RunFor(3);
  EXPECT_FLOAT_EQ(interval->redBars[1]->fillAmount, 1);
  EXPECT_FLOAT_EQ(Scala(interval->redBody.get()), interval->bodyScaleDrawCurve.Evaluate(1));
  EXPECT_FLOAT_EQ(Scala(interval->blueCrown.get()), interval->crownDisappearCurve.Evaluate(1));
  EXPECT_FLOAT_EQ(interval->blueBars[0]->fillAmount, 1);  // bars stay between games
}

TEST_F(TournamentScreensTest, PlayDuringTheAnimationSetsItsEndAtOnceAndStopsIt) {
  interval->ResetScore();
  interval->UpdateDescription(Giochi(3), 1, {R});
  // 1.2 s is the one-second wait plus 0.2 s of animation, which catches the bar part of the way. A
  // change to either time can push this sample out of the open range checked below.
  h.RunFor(1.2);
  const float aMeta = interval->redBars[0]->fillAmount;
  EXPECT_GT(aMeta, 0);
  EXPECT_LT(aMeta, 1);
  interval->UpdateWithoutAnimating({R});
  EXPECT_FLOAT_EQ(interval->redBars[0]->fillAmount, 1);
  EXPECT_FLOAT_EQ(Scala(interval->redBody.get()), interval->bodyScaleCurve.Evaluate(1));
  EXPECT_FLOAT_EQ(Scala(interval->redCrown.get()), interval->crownAppearCurve.Evaluate(1));
  EXPECT_EQ(interval->redScoreText->text, "1");
  // The end values are already in place, so an animation still running towards them could go
  // unnoticed. A scale of 2 is a mark that such an animation would overwrite within the next two
  // seconds.
  interval->redBody->transform().SetLocalScale({2, 2, 2});
  h.RunFor(2);
  EXPECT_FLOAT_EQ(Scala(interval->redBody.get()), 2);  // nothing animates any more
}

TEST_F(TournamentScreensTest, TheResultFillsTheBarsBringsTheWinnerToTheMiddleAndCrownsIt) {
  ASSERT_NE(result, nullptr);
  result->ResetResult();
  // Taken after ResetResult and before the animation moves anything, so it is the authored place
  // that the second reset must bring back.
  const engine::Vector3 inizioRosso = result->redParent->transform().position();
  // One win against two: the bars to fill are red 0, blue 1 and blue 2, and blue is the figure
  // that moves to the middle.
  result->UpdateResult({R, B, B});
  h.RunFor(1.5);
  EXPECT_LT(result->blueBars[2]->fillAmount, 1);  // one bar after the other
  h.RunFor(8);
  EXPECT_FLOAT_EQ(result->redBars[0]->fillAmount, 1);
  EXPECT_FLOAT_EQ(result->blueBars[1]->fillAmount, 1);
  EXPECT_FLOAT_EQ(result->blueBars[2]->fillAmount, 1);
  EXPECT_FLOAT_EQ(result->redBars[1]->fillAmount, 0);
  EXPECT_EQ(result->redScoreText->text, "1");
  EXPECT_EQ(result->blueScoreText->text, "2");
  const engine::Vector3 incontro = result->finalBodyPosition->transform().position();
  // World positions are compared by distance with a small tolerance, since moving through parent
  // transforms can leave rounding errors.
  EXPECT_NEAR((result->blueParent->transform().position() - incontro).magnitude(), 0, 1e-3);
  EXPECT_FLOAT_EQ(Scala(result->redParent.get()), 0);
  EXPECT_FLOAT_EQ(Scala(result->trophyBlue.get()), result->trophyScaleCurve.Evaluate(1));
  EXPECT_FLOAT_EQ(Scala(result->trophyRed.get()), 0);
  EXPECT_FLOAT_EQ(result->crown->anchoredPosition().y, result->crownPosition.y);
  EXPECT_NEAR(result->crown->localEulerAngles().z, result->crownRotationCurve.Evaluate(1), 1e-3);

  // A new series starts from the authored layout again.
  result->ResetResult();
  EXPECT_NEAR((result->redParent->transform().position() - inizioRosso).magnitude(), 0, 1e-3);
  EXPECT_FLOAT_EQ(Scala(result->redParent.get()), 1);
  EXPECT_FLOAT_EQ(Scala(result->trophyBlue.get()), 0);
  EXPECT_FLOAT_EQ(result->crown->anchoredPosition().y, 0);
}

TEST_F(TournamentScreensTest, ATieOffersTheSameGameAgainAndTheLastResultShowsTheResultScreen) {
  t->excludedGames.clear();
  // Every candidate but one is excluded, so the draw can give nothing but 04_TRIS whatever the
  // random state is.
  for (const Gioco& g : t->Candidati())
    if (g.id != "04_TRIS") t->excludedGames.push_back(g.id);
  t->SetPlayerVsPlayer();
  ASSERT_TRUE(t->isPlayingTournament);
  ASSERT_EQ(t->chosenGames.size(), 3u);  // one candidate, repeated
  EXPECT_TRUE(interval->gameObject().activeSelf());

  t->PlayNextGame();
  ASSERT_TRUE(AttendiGioco()) << Registro();
  // No winner means a tie. The game closes as usual, but the index stays at 0 and the interval
  // comes back to offer the same game.
  c->Vittoria(std::nullopt);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_EQ(t->GameIndex(), 0);
  EXPECT_TRUE(interval->gameObject().activeSelf());
  EXPECT_TRUE(h.HasLog("Starting tournament with games 04_TRIS, 04_TRIS, 04_TRIS'."));

  t->PlayNextGame();
  ASSERT_TRUE(AttendiGioco());
  c->Vittoria(Giocatore::ROSSO);
  ASSERT_TRUE(AttendiMenu()) << Registro();
  // Kept by id: the one decided game stands for all three.
  EXPECT_EQ(t->GameIndex(), 3);
  EXPECT_TRUE(result->gameObject().activeSelf());
  EXPECT_FALSE(interval->gameObject().activeSelf());
  result->ReturnToMainMenu();
  EXPECT_FALSE(t->isPlayingTournament);
  EXPECT_FALSE(result->gameObject().activeSelf());
}

TEST_F(TournamentScreensTest, LeavingTheStartScreenAfterANewTournamentEndsTheSeries) {
  t->SetPlayerVsPlayer();
  // The start screen opens while the old series still counts as being played; it is leaving that
  // screen that ends it.
  result->StartNewTournament();
  ASSERT_TRUE(t->startScreen->activeSelf());
  ASSERT_TRUE(t->isPlayingTournament);
  // The button is found by its path in the scene and pressed, so the test covers the authored
  // wiring as well. Renaming an object on that path makes the lookup return null.
  auto* indietro = engine::GameObject::Find("Menu/Torneo/Inizio/Carta/Chiudi");
  ASSERT_NE(indietro, nullptr);
  indietro->GetComponent<engine::Button>()->Press();
  EXPECT_FALSE(t->startScreen->activeSelf());
  // The main list opens its play-mode panels again.
  EXPECT_FALSE(t->isPlayingTournament);
}

TEST_F(TournamentScreensTest, LeavingARunningGameAsksAndAbandoningClosesItThroughTheShell) {
  t->SetPlayerVsPlayer();
  t->PlayNextGame();
  ASSERT_TRUE(AttendiGioco()) << Registro();
  h.RunFor(4);  // past the countdown
  c->ChiudiScena();
  h.Step();
  ASSERT_TRUE(TournamentAbort::instance);
  EXPECT_TRUE(static_cast<bool>(c->scenaAttiva));  // the game goes on until they decide
  TournamentAbort::instance->Resume();
  // One frame lets the screen go away before the next close asks again.
  h.Step();
  EXPECT_TRUE(t->isPlayingTournament);
  c->ChiudiScena();
  h.Step();
  ASSERT_TRUE(TournamentAbort::instance);
  TournamentAbort::instance->Abort();
  // Abandoning takes the normal closing path of the shell, which lasts several frames, so the end
  // state may be read only once the menu is back.
  ASSERT_TRUE(AttendiMenu()) << Registro();
  EXPECT_FALSE(t->isPlayingTournament);
  EXPECT_FALSE(static_cast<bool>(c->scenaAttiva));
  EXPECT_FALSE(interval->gameObject().activeSelf());
  EXPECT_TRUE(t->GetScore().empty());
}

}  // namespace
}  // namespace shelltest
