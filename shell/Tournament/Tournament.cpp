/*
 * Plays a series of drawn two-player games and keeps each winner. Choosing an opponent draws the
 * games in ResetTournament; against the CPU the difficulty screen comes next, then the interval
 * screen, after which PlayNextGame starts the current game. Score records the winner and
 * ReturnToLobby shows the interval or, at the end, the result. No position is stored: GameIndex
 * derives it from chosenGames and score, so these two must stay in step. A position past the last
 * game ends the series through ForceQuit, and TournamentAbort is the screen on which the player
 * can end it.
 */
#include "shell/Tournament/Tournament.h"

#include <algorithm>
#include <numeric>

#include "PeltoFramework/Base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Slider.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/BottoneGioco.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Tournament/TournamentInterval.h"
#include "shell/Tournament/TournamentResult.h"

namespace Quorvane::Vessaros {

using Quorvane::Shared::Log;

namespace {

std::string Unisci(const std::vector<Gioco>& giochi) {
  std::string out;
  for (size_t i = 0; i < giochi.size(); ++i) out += (i ? ", " : "") + giochi[i].id;
  return out;
}

}  // namespace

void Tournament::Awake() {
  if (!CreaSingleton()) return;
  // A count of 0 or less is only logged here; ResetTournament refuses to start a series with it.
  if (numberOfGames <= 0) Log::Error("Tournament: numberOfGames must be positive, not " + std::to_string(numberOfGames));
}

void Tournament::Mostra(const engine::Ref<engine::GameObject>& o, bool stato) {
  if (auto* g = o.get()) g->SetActive(stato);
}

void Tournament::NascondiSchermate() {
  Mostra(startScreen, false);
  Mostra(difficultyScreen, false);
  if (auto* s = interScreen.get()) s->gameObject().SetActive(false);
  if (auto* s = resultScreen.get()) s->gameObject().SetActive(false);
}

// ---- the draw ----

std::vector<Gioco> Tournament::Candidati() const {
  // Without a controller or its game list the result is empty, which ResetTournament reports as an
  // error. The loop skips one-player games, those outside the release, those with no resource
  // under their id, and the excluded ids.
  std::vector<Gioco> out;
  Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr;
  Menus::BottoneGiocoContainer* lista = c ? c->gameButtonsContainer.get() : nullptr;
  if (!lista) return out;
  for (const Gioco& g : lista->games) {
    if (g.isSingle || !g.includeInRelease || !engine::Resources::Exists(g.id)) continue;
    if (std::find(excludedGames.begin(), excludedGames.end(), g.id) != excludedGames.end()) continue;
    out.push_back(g);
  }
  return out;
}

std::vector<Gioco> Tournament::GetGameList() const { return Sorteggia(Candidati(), numberOfGames); }

std::vector<Gioco> Tournament::Sorteggia(const std::vector<Gioco>& candidati, int numberOfGames) {
  // Each candidate gets a random key and the order is sorted by it: keys 0.7, 0.1, 0.4 for A, B, C
  // give B, C, A, and a series of two takes B and C.
  std::vector<float> chiavi(candidati.size());
  for (float& k : chiavi) k = engine::Random::value();
  std::vector<size_t> ordine(candidati.size());
  std::iota(ordine.begin(), ordine.end(), size_t{0});
  std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return chiavi[a] < chiavi[b]; });
  std::vector<Gioco> out;
  const size_t voluti = static_cast<size_t>(std::max(0, numberOfGames));
  for (size_t i = 0; i < ordine.size() && out.size() < voluti; ++i) out.push_back(candidati[ordine[i]]);
  // A short list repeats itself from its first entry; an empty one has nothing to repeat.
  for (size_t i = 0, n = out.size(); n > 0 && out.size() < voluti; ++i) out.push_back(out[i % n]);
  return out;
}

// Counts the chosen games from the front that already have a winner, which is also the index of
// the game to play next: 0 at the start, 2 after two of five, and chosenGames.size() when all are
// done.
int Tournament::GameIndex() const {
  int i = 0;
  while (i < static_cast<int>(chosenGames.size()) && score.count(chosenGames[static_cast<size_t>(i)].id)) ++i;
  return i;
}

std::vector<Giocatore> Tournament::RealScore() const {
  std::vector<Giocatore> out;
  const int n = GameIndex();
  // score.at can't throw here: every id below GameIndex was just found in score.
  for (int i = 0; i < n; ++i) out.push_back(score.at(chosenGames[static_cast<size_t>(i)].id));
  return out;
}

// ---- starting a series ----

bool Tournament::ResetTournament(bool vsCPU) {
  // The draw comes before any change, so a failed one leaves the old games and score in place and
  // the start screen as it was; only isPlayingTournament is cleared.
  std::vector<Gioco> giochi = numberOfGames > 0 ? GetGameList() : std::vector<Gioco>{};
  if (giochi.empty()) {
    Log::Error("Tournament: no game can be drawn for a series (every two-player game is excluded or not playable)");
    isPlayingTournament = false;
    return false;
  }
  isPlayingTournament = true;
  if (auto* s = interScreen.get()) s->ResetScore();
  if (auto* s = resultScreen.get()) s->ResetResult();
  againstCPU = vsCPU;
  score.clear();
  chosenGames = std::move(giochi);
  Mostra(startScreen, false);
  return true;
}

void Tournament::EnableStartScreen(bool state) { Mostra(startScreen, state); }

void Tournament::SetPlayerVsPlayer() {
  if (!ResetTournament(false)) return;
  UpdateIntervalScreen();
}

void Tournament::SetPlayerVsCPU() {
  if (!ResetTournament(true)) return;
  const int indice = GameIndex();
  if (indice >= static_cast<int>(chosenGames.size())) {
    ForceQuit("SetPlayerVsCPU()");
    return;
  }
  // The first game's scene is selected before the difficulty screen shows; SetTournamentDifficulty
  // then leads on to the interval screen.
  if (Controller* c = Controller::Instance()) c->SelezionaScena(chosenGames[static_cast<size_t>(indice)]);
  Mostra(difficultyScreen, true);
}

void Tournament::SetDifficulty(Difficolta d) {
  if (isPlayingTournament) difficulty = d;
}

// ---- between games ----

void Tournament::PlayNextGame() {
  const int indice = GameIndex();
  if (indice >= static_cast<int>(chosenGames.size())) {
    ForceQuit("PlayNextGame()");
    return;
  }
  if (auto* s = interScreen.get()) s->UpdateWithoutAnimating(RealScore());
  Controller* c = Controller::Instance();
  if (!c) return;
  // The mode calls below are not told which game to play, so the scene must be selected first.
  c->SelezionaScena(chosenGames[static_cast<size_t>(indice)]);
  if (againstCPU) c->GiocoPlayerVSCPU(difficulty);
  else c->GiocoPlayerVSPlayer();
}

void Tournament::Score(Giocatore giocatore) {
  if (!isPlayingTournament) return;
  // The index is taken before the write, because storing the winner under this game's id moves
  // GameIndex on. Call Score once per game: a second call would credit the following one.
  const int indice = GameIndex();
  Log::Info("Just finished game " + std::to_string(indice) + ", winner is " + NomeGiocatore(giocatore));
  if (indice < static_cast<int>(chosenGames.size())) score[chosenGames[static_cast<size_t>(indice)].id] = giocatore;
  else ForceQuit("Score(Giocatore)");
}

void Tournament::ReturnToLobby() {
  if (!isPlayingTournament) return;
  const int indice = GameIndex();
  if (static_cast<int>(chosenGames.size()) < indice) {
    ForceQuit("ReturnToLobby()");
    return;
  }
  if (indice == 0) Log::Info("Starting tournament with games " + Unisci(chosenGames) + "'.");
  // With numberOfGames 5, winners one to four lead back to the interval screen and the fifth to
  // the result; the other screen is hidden each time.
  if (indice == numberOfGames) {
    if (auto* s = resultScreen.get()) s->UpdateResult(RealScore());
    if (auto* s = interScreen.get()) s->gameObject().SetActive(false);
  } else {
    if (indice < static_cast<int>(chosenGames.size()))
      if (auto* s = interScreen.get()) s->UpdateDescription(chosenGames, indice, RealScore());
    if (auto* s = resultScreen.get()) s->gameObject().SetActive(false);
  }
  if (TournamentAbort* a = TournamentAbort::instance.get()) a->Resume();
}

void Tournament::UpdateIntervalScreen() {
  const int indice = GameIndex();
  if (indice >= static_cast<int>(chosenGames.size())) {
    ForceQuit("UpdateIntervalScreen()");
    return;
  }
  if (auto* s = interScreen.get()) s->UpdateDescription(chosenGames, indice, RealScore());
}

// ---- leaving ----

void Tournament::BackFromInterval() {
  // With no winner yet there is nothing to lose, so the player returns to the start screen without
  // being asked; choosing an opponent there draws a new series.
  if (!score.empty()) {
    OpenAbortScreen(nullptr);
    return;
  }
  Mostra(startScreen, true);
  if (auto* s = interScreen.get()) s->gameObject().SetActive(false);
}

void Tournament::OpenAbortScreen(std::function<void()> abortCallback) {
  engine::GameObject* modello = abortScreenPrefab.get();
  if (!modello) {
    Log::Error("Tournament: no abort screen template");
    return;
  }
  // At most one abort screen is open: a further request only adds its callback to it.
  if (TournamentAbort* aperta = TournamentAbort::instance.get()) {
    if (abortCallback) aperta->AddListener(std::move(abortCallback));
    return;
  }
  engine::GameObject* copia = engine::Instantiate(*modello, modello->transform().parent());
  copia->name = modello->name;
  TournamentAbort* a = copia->GetComponentInChildren<TournamentAbort>(true);
  copia->SetActive(true);
  if (a && abortCallback) a->AddListener(std::move(abortCallback));
}

// chosenGames and score are kept; the next successful ResetTournament replaces them.
void Tournament::AbortTournament() {
  isPlayingTournament = false;
  NascondiSchermate();
}

void Tournament::ReturnToMainMenu() {
  isPlayingTournament = false;
  Mostra(startScreen, false);
}

void Tournament::ForceQuit(const std::string& caller) {
  std::string punteggio;
  for (Giocatore g : RealScore()) punteggio += std::string(NomeGiocatore(g)) + " ";
  const std::string margine(12, ' ');
  Log::Error("Tournament forced to quit from " + caller + "\\n\n" + margine + "Number of games: " +
             std::to_string(chosenGames.size()) + "\\n\n" + margine + "Game Index: " + std::to_string(GameIndex()) +
             "\\n\n" + margine + "Games: " + Unisci(chosenGames) + "\\n\n" + margine + "Current Score: " + punteggio);
  // The screens and the flag are cleared here too, because Abort, which does the same through
  // AbortTournament, runs only when an abort screen is open.
  NascondiSchermate();
  isPlayingTournament = false;
  if (TournamentAbort* a = TournamentAbort::instance.get()) a->Abort();
}

void Tournament::Reflect(engine::Reflector<Tournament>& r) {
  ENGINE_FIELDS(r, numberOfGames, startScreen, difficultyScreen, interScreen, resultScreen, abortScreenPrefab,
                excludedGames, isPlayingTournament, againstCPU, difficulty);
  r.Method("EnableStartScreen", &Tournament::EnableStartScreen)
      .Method("ApriTorneo", &Tournament::ApriTorneo)
      .Method("SetPlayerVsPlayer", &Tournament::SetPlayerVsPlayer)
      .Method("SetPlayerVsCPU", &Tournament::SetPlayerVsCPU)
      .Method("PlayNextGame", &Tournament::PlayNextGame)
      .Method("BackFromInterval", &Tournament::BackFromInterval)
      .Method("ReturnToMainMenu", &Tournament::ReturnToMainMenu)
      .Method("AbortTournament", &Tournament::AbortTournament)
      .Method("UpdateIntervalScreen", &Tournament::UpdateIntervalScreen);
}

// ---- the abort screen ----

engine::Ref<TournamentAbort> TournamentAbort::instance;

void TournamentAbort::Awake() { instance = engine::Ref<TournamentAbort>(this); }

void TournamentAbort::OnDestroy() {
  // Only the holder clears the shared reference, or a late destruction would wipe the one to a
  // newer screen.
  if (instance.get() == this) instance.reset();
}

void TournamentAbort::Start() {
  Tournament* t = Tournament::Attivo();
  if (!t) return;
  const std::vector<Giocatore> reale = t->RealScore();
  // One pair of bars per finished game: a win for ROSSO and then one for the other side turn on
  // redBars[0] and blueBars[1] and turn off blueBars[0] and redBars[1]. Bars past the finished
  // games keep their state, and either list may be shorter than the score.
  for (size_t i = 0; i < reale.size(); ++i) {
    const bool rosso = reale[i] == Giocatore::ROSSO;
    if (i < redBars.size())
      if (auto* g = redBars[i].get()) g->SetActive(rosso);
    if (i < blueBars.size())
      if (auto* g = blueBars[i].get()) g->SetActive(!rosso);
  }
}

void TournamentAbort::Abort() {
  // The series ends before the listeners run, so they already find isPlayingTournament false.
  if (Tournament* t = Tournament::Attivo()) t->AbortTournament();
  if (Controller* c = Controller::IsCreato() ? Controller::Instance() : nullptr) c->StopCooldown();
  onAbort.Invoke();
  // Released before Destroy, so a request made afterwards opens a new screen instead of joining
  // this one.
  if (instance.get() == this) instance.reset();
  engine::Destroy(canvas ? canvas.get() : &gameObject());
}

// Closes the screen and leaves the series as it is; the onAbort listeners don't run.
void TournamentAbort::Resume() {
  if (instance.get() == this) instance.reset();
  engine::Destroy(canvas ? canvas.get() : &gameObject());
}

void TournamentAbort::AddListener(std::function<void()> listener) { onAbort.AddListener(this, std::move(listener)); }

void TournamentAbort::Reflect(engine::Reflector<TournamentAbort>& r) {
  ENGINE_FIELDS(r, redBars, blueBars, canvas, onAbort);
  r.Method("Abort", &TournamentAbort::Abort).Method("Resume", &TournamentAbort::Resume);
}

// ---- the series' difficulty ----

void TournamentDifficulty::OnSliderChanged(float) {
  // The value is read from the slider, not from the argument, and 0.5 stands in without a slider.
  // The choice stays pending in this panel until SetTournamentDifficulty passes it on.
  const float valore = slider ? slider->value() : 0.5f;
  difficoltaSelezionata = DifficoltaPerValore(valore);
  valoreVoluto = DetentePerValore(valore);
}

void TournamentDifficulty::SetTournamentDifficulty() {
  Tournament* t = Tournament::Attivo();
  if (!t) return;
  t->SetDifficulty(difficoltaSelezionata);
  gameObject().SetActive(false);
  t->UpdateIntervalScreen();
}

// Returns to the start screen without passing on a difficulty. The drawn series stays marked as
// playing until another opponent choice replaces it or the player leaves.
void TournamentDifficulty::Back() {
  if (Menus::ControllerMenu::IsCreato()) {
    Menus::ControllerMenu* cm = Menus::ControllerMenu::Instance();
    cm->ImpostaMenuAperto(nullptr);
    cm->SetSfondoAttivo(true);
  }
  gameObject().SetActive(false);
  if (Tournament* t = Tournament::Attivo()) t->EnableStartScreen(true);
}

void TournamentDifficulty::Reflect(engine::Reflector<TournamentDifficulty>& r) {
  r.Method("SetTournamentDifficulty", &TournamentDifficulty::SetTournamentDifficulty)
      .Method("Back", &TournamentDifficulty::Back)
      .Method("OnSliderChanged", &TournamentDifficulty::OnSliderChanged);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tournament, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TournamentAbort, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TournamentDifficulty, Quorvane::Vessaros::Menus::MenuSelettoreDifficolta)
