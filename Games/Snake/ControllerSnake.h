#pragma once
// Snake duel: two snakes crawl without stopping on a field that wraps round at its edges, each
// turned by the on-screen stick of its player's half, both growing a piece every
// sogliaSecondiNuovoPezzo. A head that touches anything ends the round: the other head is a draw,
// anything else (either snake's body) a point for the other player. The snakes stop, the loser
// (or both) fades from the tail, and after a pause that follows blue's length both start again
// short from their places. A clock ticks each second of play. The first to punteggioPerVincere
// wins. Against the computer blue steers by its setting (see Snake).
//
// Wiring: the snake is one sub-template placed twice (blue at the north end, turned 180 degrees):
// the head with its Snake, the neck (its first piece, following the head) and the pool of body
// pieces; each player's JoystickMobile calls its snake's OnJoystickMoved as it moves.
//
// The template (Resources/53_SNAKE.json) authors the field's four edges, the snakes, their pools,
// sounds and tuning. A template without a snake, a snake without its stick, its pool or its neck,
// with a growth interval not above 0, without one of the four edges, with a decision range that is
// not a range of positive seconds, or with a target score below 1, is refused with an error naming
// the field, and the game closes.
#include <string>

#include "Games/Snake/Snake.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Snake {

class ControllerSnake : public ControllerLivello {
 public:
  ClipAudio suonoTempo;
  engine::Vector2 sogliaAzioneEasy{0.6f, 1.2f}, sogliaAzioneMedium{0.3f, 0.6f}, sogliaAzioneHard{0.1f, 0.2f};
  float larghezzaTeletrasporto = 1;
  engine::Ref<engine::Transform> limiteDestro, limiteSinistro, limiteAlto, limiteBasso;
  engine::Ref<Snake> serpenteRosso, serpenteBlu;

  // ---- run-time ----
  engine::ResetOnCopy<float> timerSuono = 0;
  engine::ResetOnCopy<bool> tic = false;

  void Awake() override;
  void Inizializza() override;
  void FixedUpdate() override;
  // A round ended: `giocatore` scored, or nobody with `pareggio`.
  void Punto(Giocatore giocatore, bool pareggio);
  void Resetta();
  // The computer's seconds between decisions at the current setting.
  engine::Vector2 SogliaAzione() const;

  static void Reflect(engine::Reflector<ControllerSnake>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Snake
