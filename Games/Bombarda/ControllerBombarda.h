#pragma once
// The cannon and castle duel.
//
// Each player has a castle along their edge of the screen and a cannon in front of it that
// swings from side to side by itself. Every wave sends one soldier out of each castle, at mirrored
// x, and the soldiers march straight across the field to the other castle, where each blow of
// their swords costs that castle one life (the scores hold the lives, `vitaIniziale` each). A
// finger held on the cannon stops its swing and charges it; lifting the finger fires a ball along
// the cannon's line of fire that lands on a line chosen by the charge, from the player's own
// castle line (no charge) to the enemy's (full charge), and its blast destroys the enemy soldiers
// around the landing point. Over the first `tempoPerDifficoltaMassima` seconds waves come faster,
// soldiers march faster and the cannons swing faster, the same for both sides. The first castle
// without lives loses. Against the computer blue's cannon fires by itself whenever its line of
// fire crosses a red soldier, with an aim error and a reload pause that shrink with its strength.
//
// The template (Resources/29_BOMBARDA.json) authors the field's corners (their y are blue's and
// red's castle lines), the two halves (one sub-template, Bombarda/Meta, placed twice, blue's
// turned 180 degrees: castle, battlements, cannon with its swing, squash, shaker, charging hum,
// touch area and the pools of its balls, soldiers and dust), the ramp and the screen's shaker. A
// template with a missing piece, castle lines that are not apart (top above bottom), a ramp
// length or a charging speed that is not above 0 (the computer would wait for ever), fewer than
// one life, battlements without broken pictures or soldiers without helmet pictures is refused
// with an error naming the field, and the game closes.
#include <string>

#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"

class Shaker;

namespace Quorvane::Vessaros::Bombarda {

class Bombarda;

class ControllerBombarda : public ControllerLivello {
 public:
  float velocitaSoldatiMinima = 9;   // seconds of a soldier's march at the start of the ramp
  float velocitaSoldatiMassima = 5;  // at its end
  float velocitaSoldati = 9;         // the current march time
  float sogliaSpawn = 1;             // seconds to the next wave
  int vitaIniziale = 20;             // lives of each castle
  float tempoPerDifficoltaMassima = 30;  // seconds of the ramp; above 0
  engine::Curve curvaAumentoDifficolta = engine::Curve::Linear(0, 0, 1, 1);  // ramp value over ramp time 0..1
  engine::Vector2 intervalloTempoSpawn{2, 1};           // wave interval (start, end of the ramp)
  engine::Vector2 intervalloVelocitaPendolo{0.3f, 0.6f};  // swings per second (start, end)
  engine::Ref<engine::Transform> puntoCampoAltoSinistra, puntoCampoBassoDestra;  // y: blue's and red's castle lines
  engine::Ref<Bombarda> giocatoreRosso, giocatoreBlu;
  engine::Ref<Shaker> shaker;  // the screen's

  // ---- run-time ----
  engine::ResetOnCopy<float> tempoGiocoNormalizzato = 0, difficoltaGiocoNormalizzato = 0;
  engine::ResetOnCopy<float> timerSpawn = 0, timer = 0;

  void Awake() override;
  void Update() override;

  // One wave: a soldier out of each castle, at x and -x.
  void SpawnaSoldati();
  Bombarda* PrendiGiocatoreInverso(const Bombarda* bombarda) const;
  // Blue's and red's castle lines.
  float LineaAlta() const;
  float LineaBassa() const;

  static void Reflect(engine::Reflector<ControllerBombarda>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Bombarda
