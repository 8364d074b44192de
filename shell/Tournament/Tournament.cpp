#include "shell/Tournament/Tournament.h"

namespace Quorvane::Vessaros {

void Tournament::Score(Giocatore giocatore) {
  if (!isPlayingTournament) return;
  (giocatore == Giocatore::ROSSO ? vittorieRosso : vittorieBlu) += 1;
}

// The series' screens are not built yet: there is nothing to return to.
void Tournament::ReturnToLobby() {}

// Without the abort screen the players' confirmation cannot be asked: the game goes on.
void Tournament::OpenAbortScreen(std::function<void()>) {}

void Tournament::Reflect(engine::Reflector<Tournament>& r) {
  ENGINE_FIELDS(r, isPlayingTournament);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Tournament, engine::Component)
