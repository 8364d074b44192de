#pragma once
// The tournament: a series of two-player games drawn from the main menu's list, played one after
// the other by two people or by one person against the computer at one difficulty.
//
// The winner of each decided game is kept under the game's id; the game index is how many of the
// drawn games, from the first, have a result. A tie (or a game left early) records nothing, so the
// same game is offered again. Between games the interval screen shows the tally and the next game;
// when the index reaches numberOfGames the result screen follows. Any step that would read past
// the drawn series ends it through ForceQuit, with an error naming the step.
//
// Only catalogue entries in the release whose template exists are drawn, so a series never
// offers a game that cannot be played; when no candidate remains the series is refused.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Menus/MenuSelettoreDifficolta.h"

namespace Quorvane::Vessaros {

class TournamentInterval;
class TournamentResult;

class Tournament : public Singleton<Tournament> {
 public:
  int numberOfGames = 3;
  engine::Ref<engine::GameObject> startScreen;       // two players or against the computer
  engine::Ref<engine::GameObject> difficultyScreen;  // holds the series' difficulty panel
  engine::Ref<TournamentInterval> interScreen;
  engine::Ref<TournamentResult> resultScreen;
  engine::Ref<engine::GameObject> abortScreenPrefab;  // template of the abort screen (kept inactive)
  std::vector<std::string> excludedGames;             // ids a series never draws
  std::vector<Gioco> chosenGames;
  bool isPlayingTournament = false;
  bool againstCPU = false;
  std::map<std::string, Giocatore> score;  // winner by game id
  Difficolta difficulty = Difficolta::Easy;

  // The one live tournament, without the missing-singleton warning; null when there is none.
  static Tournament* Attivo() { return IsCreato() ? Instance() : nullptr; }

  // ---- called by the shell ----
  // Records the winner of the game at the index (only while a series runs; never for a tie).
  void Score(Giocatore giocatore);
  // The menu is back after a game: the interval screen, or the result screen after the last game.
  void ReturnToLobby();
  // A player leaves a running game: the abort screen asks first; `abortCallback` (may be empty)
  // runs when the series is abandoned.
  void OpenAbortScreen(std::function<void()> abortCallback);

  // ---- bound to the screens' buttons ----
  void EnableStartScreen(bool state);
  void SetPlayerVsPlayer();
  void SetPlayerVsCPU();
  void PlayNextGame();
  void BackFromInterval();
  void ReturnToMainMenu();
  void SetDifficulty(Difficolta d);
  // The main menu's tournament button: the start screen.
  void ApriTorneo() { EnableStartScreen(true); }

  const std::map<std::string, Giocatore>& GetScore() const { return score; }
  void AbortTournament();
  void UpdateIntervalScreen();
  void ForceQuit(const std::string& caller);

  // Draws a new series; false (and an error logged) when no game can be drawn.
  bool ResetTournament(bool vsCPU);
  std::vector<Gioco> GetGameList() const;
  // The draw over `candidati`: each gets a uniform random key, they are sorted by it (catalogue
  // order between equal keys), the first numberOfGames are taken and a short list repeats itself.
  static std::vector<Gioco> Sorteggia(const std::vector<Gioco>& candidati, int numberOfGames);
  // The drawn games, from the first, that have a result.
  int GameIndex() const;
  // Their winners in series order.
  std::vector<Giocatore> RealScore() const;
  // The games a series may draw: the two-player list's entries in the release whose template
  // exists, in catalogue order.
  std::vector<Gioco> Candidati() const;

  void Awake() override;
  static void Reflect(engine::Reflector<Tournament>& r);

 private:
  static void Mostra(const engine::Ref<engine::GameObject>& o, bool stato);
  void NascondiSchermate();
};

// The confirmation shown before a series is abandoned: the results so far as markers, abandon or
// go on.
class TournamentAbort : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> redBars, blueBars;  // one marker per game and colour
  engine::Ref<engine::GameObject> canvas;                          // the screen's root
  engine::Event<> onAbort;

  static engine::Ref<TournamentAbort> instance;  // the open abort screen

  void Abort();
  void Resume();
  void AddListener(std::function<void()> listener);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  static void Reflect(engine::Reflector<TournamentAbort>& r);
};

// The series' difficulty panel: the difficulty slider of the play-mode road, whose choice is kept
// for every game of the series.
class TournamentDifficulty : public Menus::MenuSelettoreDifficolta {
 public:
  void SetTournamentDifficulty();
  void Back();
  void OnSliderChanged(float valore) override;
  static void Reflect(engine::Reflector<TournamentDifficulty>& r);
};

}  // namespace Quorvane::Vessaros
