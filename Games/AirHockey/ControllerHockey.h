#pragma once
// Air hockey on the split portrait screen: red drags the lower paddle, blue the upper one, each
// inside its own half, and a sliding puck scores in the other player's goal. The first to
// `punteggioPerVincere` goals wins.
//
// After a goal both paddles stop; 1 s later the puck is served from the next serve position (the
// serves alternate whoever scored, blue's first), the paddles go back to their start positions and
// play resumes at once. Against the computer blue's paddle follows the puck by itself at a pace
// set by the computer's strength, which starts at the top of the difficulty's range and falls with
// every hard paddle hit of the rally; every goal restores it.
//
// The template (Resources/18_AIRHOCKEY.json) authors the five field limits (top y, right x,
// bottom y, left x, centre-line y, in that order; the centre line is expected at y = 0), the two
// serve and two start positions, the paddles, the puck and the goals (triggers tagged "Porta").
// A template with a missing limit, position or piece, or a rally length or winning score not
// above 0, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Transform.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::AirHockey {

class HockeyPaddle;
class Puck;

class ControllerHockey : public ControllerLivello {
 public:
  static constexpr int kLimiti = 5;
  enum IndiceLimite { Alto = 0, Destra = 1, Basso = 2, Sinistra = 3, Centro = 4 };

  Giocatore turno = Giocatore::ROSSO;  // whose serve position the puck was last put at
  std::vector<engine::Ref<engine::Transform>> limitiCampo;  // top, right, bottom, left, centre line
  engine::Ref<engine::Transform> posizioneTurnoGiocatoreRosso, posizioneTurnoGiocatoreBlu;  // serves
  engine::Ref<engine::Transform> posizionePaddleRossoIniziale, posizionePaddleBluIniziale;  // after a goal
  ClipAudio suonoFischio;  // played on a goal
  engine::Ref<Puck> puck;
  int collisioniMatch = 0;                      // hard paddle hits in the current rally
  int collisioniMatchPerDifficoltaMinima = 10;  // hits over which the strength falls to the range bottom
  engine::Ref<HockeyPaddle> paddleRosso, paddleBlu;

  void Awake() override;

  // A goal for `giocatore`: the paddles stop, the whistle plays, the point is added and, unless
  // it won the game, Resetta follows 1 s later.
  void Punto(Giocatore giocatore);
  // The restart after a goal (see the top of this file).
  void Resetta();
  // One hard paddle hit of the rally: the computer weakens.
  void PuckCollisione();

  // The authored value of a limit (the y of top, bottom and centre, the x of right and left).
  float Limite(IndiceLimite quale) const;

  static void Reflect(engine::Reflector<ControllerHockey>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  void DifficoltaMassima();
};

}  // namespace Quorvane::Vessaros::AirHockey
