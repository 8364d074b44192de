#pragma once
// The tournament series as the game road sees it: whether one is being played, the score of a
// finished game, the return to its screens and the abort screen of the exit button.
#include <functional>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros {

class Tournament : public Singleton<Tournament> {
 public:
  bool isPlayingTournament = false;

  // Counts a game won by `giocatore`, only while a tournament is being played.
  void Score(Giocatore giocatore);
  // During a tournament, the interval screen (or the result screen after the last game).
  void ReturnToLobby();
  // Asks the players to confirm leaving; `azione` runs when they do.
  void OpenAbortScreen(std::function<void()> azione);

  // The one live tournament, without the missing-singleton warning; null when there is none.
  static Tournament* Attivo() { return IsCreato() ? Instance() : nullptr; }

  static void Reflect(engine::Reflector<Tournament>& r);

  int vittorieRosso = 0, vittorieBlu = 0;
};

}  // namespace Quorvane::Vessaros
