#pragma once
// One minigame opened straight from the command line, for players and scripted runs alike:
//   ludoverra --game ID                          two people
//   ludoverra --game ID --vs-cpu Easy|Medium|Hard against the computer (blue)
//   ludoverra --game ID --difficulty Easy|Medium|Hard   a single-player game (Medium when not given)
//   ludoverra --list-games                       one line per catalogue entry
// The "Gioco" scene is opened and the entry started as its play-mode panel would; the run is over
// once the game has ended and the shell has closed it.
#include <optional>
#include <ostream>
#include <string>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/GameObject.h"
#include "shared/Models/GameFinishedState.h"

namespace Quorvane::Vessaros {

class Controller;

// "Easy", "Medium", "Hard"; false for anything else.
bool LeggiDifficolta(const std::string& testo, Difficolta& out);

// One tab-separated line per catalogue entry: id, "playable" or "hidden", "single" or "two", and
// the English name. False and *error when the catalogue cannot be read.
bool ElencoGiochi(std::ostream& out, std::string& error);

struct RichiestaPartita {
  std::string id;
  std::optional<Difficolta> controCPU;   // --vs-cpu
  std::optional<Difficolta> difficolta;  // --difficulty
};

class PartitaDiretta {
 public:
  // Checks the request against the catalogue, opens "Gioco" and starts the game; false and
  // *error (nothing started) when the entry is unknown, hidden, or asked in the wrong mode.
  bool Avvia(const RichiestaPartita& richiesta, std::string& error);
  // Called once per frame: starts the game once the scene is live; true when the game has ended
  // (or was closed without an end) and the menu is back.
  bool Finita();
  // "red", "blue", "tie" or "finished" for the first game's end, whatever came after it;
  // "closed" when the player left it before an end; empty while playing, or when it closed for
  // another reason (a template refused, a game that could not be loaded).
  std::string Risultato() const;

 private:
  struct Avvio {
    std::string id;
    bool single = false;
    std::optional<Difficolta> controCPU;
    Difficolta difficolta = Difficolta::Medium;
  };
  std::optional<Avvio> inAttesa_;  // the start, until the scene's objects exist
  bool avviata_ = false;
  // The game object once it exists: the run is over when it is gone, even if a tap on the menu
  // that came back has already started another game in the same frame.
  engine::Ref<engine::GameObject> gioco_;
  bool giocoVisto_ = false;
  // What the shell reported for this game, kept as soon as it is known: starting another game
  // (taps of a script that go on after the end) clears the shell's own record.
  std::optional<Models::GameFinishedState> fine_;
  bool lasciato_ = false, rifiutato_ = false;
  void Ricorda(const Controller& c);
};

}  // namespace Quorvane::Vessaros
