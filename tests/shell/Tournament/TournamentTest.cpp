// The tournament series on the real "Gioco" scene: the draw and its exclusions, the index with
// repeats and ties, the end of a series whose bookkeeping went wrong, abort and resume.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Random.h"
#include "engine/scene/Resources.h"
#include "shell/Menus/BottoneGioco.h"
#include "shell/Tournament/Tournament.h"
#include "tests/shell/ShellTestUtil.h"

namespace shelltest {
namespace {

// Entries with nothing but an id, G0 to G(n-1). That is enough for Sorteggia, which is handed its
// candidates directly.
std::vector<Gioco> Finti(int n) {
  std::vector<Gioco> out;
  for (int i = 0; i < n; ++i) {
    Gioco g;
    g.id = "G" + std::to_string(i);
    out.push_back(g);
  }
  return out;
}

// Keeps order and repeats, so a caller can compare whole sequences or put the ids in a set to
// count distinct ones.
std::vector<std::string> Ids(const std::vector<Gioco>& giochi) {
  std::vector<std::string> out;
  for (const Gioco& g : giochi) out.push_back(g.id);
  return out;
}

class TournamentTest : public ShellTest {
 protected:
  // Fixes the series length and clears the exclusions, so the tests do not depend on what the
  // scene has authored for them.
  TournamentTest() {
    t = Tournament::Attivo();
    t->numberOfGames = 5;
    t->excludedGames.clear();
  }
  // A series over the given ids, as if drawn.
  void Serie(const std::vector<std::string>& ids) {
    // Writes the state directly and skips the draw, so the ids need not be in the catalogue.
    // Results are kept by id, so clearing the score is what puts the series back at its first
    // game.
    t->isPlayingTournament = true;
    t->score.clear();
    t->chosenGames.clear();
    for (const auto& id : ids) {
      Gioco g;
      g.id = id;
      t->chosenGames.push_back(g);
    }
  }
  // An abort screen template like the authored one.
  void ModelloAbort() {
    auto* m = engine::GameObject::Create("Abort");
    // Switched off before the component is added, so that the template itself does not come alive
    // as an open screen.
    m->SetActive(false);
    m->AddComponent<TournamentAbort>();
    t->abortScreenPrefab = engine::Ref<engine::GameObject>(m);
  }
  Tournament* t = nullptr;
};

TEST_F(TournamentTest, ADrawTakesDistinctGamesInAnOrderThatChangesFromDrawToDraw) {
  const auto candidati = Finti(20);
  std::set<std::vector<std::string>> serie;
  // Fixed seeds make the four draws repeatable from run to run.
  for (uint32_t seme = 1; seme <= 4; ++seme) {
    engine::Random::InitState(seme);
    const auto ids = Ids(Tournament::Sorteggia(candidati, 5));
    ASSERT_EQ(ids.size(), 5u);
    // A set drops repeats, so a size of 5 proves that the five ids differ.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 5u);
    serie.insert(ids);
  }
  // Whole sequences are stored, so two draws of the same games in another order count as
  // different. One difference among the four seeds is enough.
  EXPECT_GT(serie.size(), 1u);
}

TEST_F(TournamentTest, AShortListRepeatsFromItsStartAndThreeResultsEndAFiveGameSeries) {
  const auto ids = Ids(Tournament::Sorteggia(Finti(3), 5));
  ASSERT_EQ(ids.size(), 5u);
  // Three candidates have to fill five places: after one of each, place 3 repeats place 0 and
  // place 4 repeats place 1.
  EXPECT_EQ(ids[3], ids[0]);
  EXPECT_EQ(ids[4], ids[1]);
  EXPECT_EQ(std::set<std::string>(ids.begin(), ids.begin() + 3).size(), 3u);

  Serie(ids);
  t->Score(Giocatore::ROSSO);
  t->Score(Giocatore::BLU);
  EXPECT_EQ(t->GameIndex(), 2);
  // The third result decides the last undecided id. Places 3 and 4 hold ids that already have a
  // result, so the index goes from 2 straight to 5, the end of the series.
  t->Score(Giocatore::ROSSO);
  // Results are kept by id: the repeats of A and B count as decided.
  EXPECT_EQ(t->GameIndex(), 5);
  // Three stored results are read out over five places: red, blue, red, then the first two again
  // for the repeats.
  EXPECT_EQ(t->RealScore(), (std::vector<Giocatore>{Giocatore::ROSSO, Giocatore::BLU, Giocatore::ROSSO,
                                                    Giocatore::ROSSO, Giocatore::BLU}));
  // The number in the log counts from zero, so game 2 is the third one.
  EXPECT_TRUE(h.HasLog("Just finished game 2, winner is ROSSO"));
}

TEST_F(TournamentTest, ExcludedAndUnplayableEntriesAreNeverDrawn) {
  const auto tutti = Ids(t->Candidati());
  // Two or more are needed so that the first and the last candidate, excluded below, are different
  // entries.
  ASSERT_GE(tutti.size(), 2u);  // the release has two-player games with templates
  for (const Gioco& g : c->gameButtonsContainer->games) {
    const bool giocabile = g.includeInRelease && !g.isSingle && engine::Resources::Exists(g.id);
    // Comparing the count with exactly 1 also catches an entry that is listed twice.
    EXPECT_EQ(std::count(tutti.begin(), tutti.end(), g.id), giocabile ? 1 : 0) << g.id;
  }
  t->excludedGames = {tutti.front(), tutti.back()};
  // One draw could miss an excluded game by chance, so several seeds are tried.
  for (uint32_t seme = 1; seme <= 6; ++seme) {
    engine::Random::InitState(seme);
    for (const auto& id : Ids(t->GetGameList())) {
      EXPECT_NE(id, tutti.front());
      EXPECT_NE(id, tutti.back());
    }
  }
}

TEST_F(TournamentTest, WithNoCandidateTheSeriesIsRefusedAndLogged) {
  // Excluding every candidate leaves nothing to draw, and both ways of starting a series must then
  // leave it not playing.
  t->excludedGames = Ids(t->Candidati());
  EXPECT_TRUE(t->GetGameList().empty());
  t->SetPlayerVsPlayer();
  EXPECT_FALSE(t->isPlayingTournament);
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Tournament: no game can be drawn"));
  t->SetPlayerVsCPU();
  EXPECT_FALSE(t->isPlayingTournament);
}

TEST_F(TournamentTest, ATieRecordsNothingSoTheSameGameIsOfferedAgain) {
  Serie({"A", "B", "C"});
  t->Score(Giocatore::BLU);
  ASSERT_EQ(t->GameIndex(), 1);
  // A tie never reaches Score: the shell calls only ReturnToLobby.
  t->ReturnToLobby();
  EXPECT_EQ(t->GameIndex(), 1);
  EXPECT_TRUE(t->isPlayingTournament);
  // The index is still 1 after the tie, so this result is stored under B.
  t->Score(Giocatore::ROSSO);
  EXPECT_EQ(t->GetScore().at("B"), Giocatore::ROSSO);
}

TEST_F(TournamentTest, ReadingPastTheSeriesEndsItWithTheFiveLineError) {
  Serie({"A", "B"});
  t->Score(Giocatore::ROSSO);
  t->Score(Giocatore::BLU);
  // Two games with two results put the index at 2, while the last valid place is 1. There is no
  // game to start, so the series ends and logs its state.
  t->PlayNextGame();
  EXPECT_FALSE(t->isPlayingTournament);
  // The text must match to the character: each of the first four lines ends with a written
  // backslash and n followed by a real line break, the next ones start with twelve spaces, and a
  // space follows the last result.
  const std::string atteso =
      "Tournament forced to quit from PlayNextGame()\\n\n"
      "            Number of games: 2\\n\n"
      "            Game Index: 2\\n\n"
      "            Games: A, B\\n\n"
      "            Current Score: ROSSO BLU ";
  bool trovato = false;
  for (const auto& m : h.logs()) trovato |= m.type == engine::LogType::Error && m.message == atteso;
  EXPECT_TRUE(trovato) << Registro();

  struct Caso {
    const char* chiamante;
    std::function<void(Tournament*)> passo;
  };
  const Caso casi[] = {
      {"Score(Giocatore)", [](Tournament* x) { x->Score(Giocatore::ROSSO); }},
      {"UpdateIntervalScreen()", [](Tournament* x) { x->UpdateIntervalScreen(); }},
  };
  // Each step ends the series, so it is set up again for every case. One game with one stored
  // result puts the index at 1, just past the end.
  for (const Caso& k : casi) {
    Serie({"A"});
    t->score["A"] = Giocatore::BLU;
    k.passo(t);
    EXPECT_FALSE(t->isPlayingTournament) << k.chiamante;
    // Only the start of the message is given, as far as the name of the caller, which is the part
    // that differs between the cases.
    EXPECT_TRUE(h.HasLog(engine::LogType::Error, std::string("Tournament forced to quit from ") + k.chiamante));
  }
}

TEST_F(TournamentTest, LeavingAGameAsksFirstResumingKeepsTheSeriesAbandoningEndsItThroughTheShell) {
  ModelloAbort();
  Serie({"A", "B", "C"});
  int lasciato = 0;
  // The callback stands for leaving the game. It must not run when the players resume, and must
  // run exactly once when they abandon.
  t->OpenAbortScreen([&] { ++lasciato; });
  h.Step();
  ASSERT_TRUE(TournamentAbort::instance);
  TournamentAbort::instance->Resume();
  h.Step();
  EXPECT_FALSE(TournamentAbort::instance);
  EXPECT_TRUE(t->isPlayingTournament);
  EXPECT_EQ(lasciato, 0);

  t->OpenAbortScreen([&] { ++lasciato; });
  h.Step();
  ASSERT_TRUE(TournamentAbort::instance);
  TournamentAbort::instance->Abort();
  h.Step();
  EXPECT_FALSE(TournamentAbort::instance);
  EXPECT_FALSE(t->isPlayingTournament);
  EXPECT_EQ(lasciato, 1);
}

TEST_F(TournamentTest, BackBeforeAnyResultReturnsToTheStartScreenAfterOneItAsks) {
  ModelloAbort();
  auto* inizio = engine::GameObject::Create("Inizio");
  // Starts switched off, so finding it active later proves that going back has opened it.
  inizio->SetActive(false);
  t->startScreen = engine::Ref<engine::GameObject>(inizio);
  Serie({"A", "B", "C"});
  t->BackFromInterval();
  h.Step();
  EXPECT_TRUE(inizio->activeSelf());
  EXPECT_FALSE(TournamentAbort::instance);
  // A single stored result is all that changes between the two calls, and it turns a plain return
  // into a question.
  t->score["A"] = Giocatore::ROSSO;
  t->BackFromInterval();
  h.Step();
  EXPECT_TRUE(TournamentAbort::instance);
}

TEST_F(TournamentTest, TheAbortScreenShowsTheResultsSoFar) {
  auto* m = engine::GameObject::Create("Abort");
  m->SetActive(false);
  auto& a = m->AddComponent<TournamentAbort>();
  for (int i = 0; i < 3; ++i) {
    for (auto* lista : {&a.redBars, &a.blueBars}) {
      auto* marca = engine::GameObject::Create("M");
      // The marks are children of the template, so a copy of the template carries its own marks
      // along.
      marca->transform().SetParent(&m->transform());
      lista->push_back(engine::Ref<engine::GameObject>(marca));
    }
  }
  t->abortScreenPrefab = engine::Ref<engine::GameObject>(m);
  Serie({"A", "B", "C"});
  t->score["A"] = Giocatore::ROSSO;
  t->score["B"] = Giocatore::BLU;
  // No callback is needed, because this test neither resumes nor abandons.
  t->OpenAbortScreen(nullptr);
  h.Step();
  TournamentAbort* aperta = TournamentAbort::instance.get();
  ASSERT_NE(aperta, nullptr);
  // For each decided game the winner's mark stays on and the other one goes off: red won game 0,
  // blue won game 1.
  EXPECT_TRUE(aperta->redBars[0]->activeSelf());
  EXPECT_FALSE(aperta->blueBars[0]->activeSelf());
  EXPECT_FALSE(aperta->redBars[1]->activeSelf());
  EXPECT_TRUE(aperta->blueBars[1]->activeSelf());
  EXPECT_TRUE(aperta->redBars[2]->activeSelf());  // later games keep their authored state
  EXPECT_TRUE(aperta->blueBars[2]->activeSelf());
}

}  // namespace
}  // namespace shelltest
