#pragma once
// Soccer: three-a-side table soccer on a pitch seen from above, red attacking upwards from the
// lower half, blue downwards. Each player steers a whole team with one on-screen joystick: the
// attacker, the defender and the goalkeeper all run the stick's way at once (the defender never
// leaves its half, the goalkeeper only slides along its goal line), shoulders push opponents
// apart, and every touch of the ball kicks it at the centre of the other goal. A match lasts
// `tempoMatch` seconds: the clock counts down at the side of the pitch and moves to the centre for
// the last ten; at time up the one with more goals wins, a level match goes on to a golden goal.
// A goal stops the ball and takes the input away for a second of real time, counts, then (unless
// it was the golden goal) puts the ball and both teams back and restarts after another second.
// Against the computer every blue footballer runs by itself (at every physics step, as the sticks
// push) at a point just above the ball, so that running into it sends it down, with an input as
// long as its strength (the score-driven strength of the base). The game reports its result
// itself, once, to the shell.
//
// The template (Resources/16_CALCIO.json) authors the pitch, its walls and posts ("Muro"), the two
// goal triggers ("Porta"), the ball, the clock's text, the two teams of three (one sub-template
// placed twice, blue's turned 180 degrees), the joysticks bound to the teams and the sounds. A
// template without two teams of three, with a team on the wrong side, or with a speed cap or a
// slot factor that is not above 0 (the run force divides by them), is refused with an error naming
// the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/GameObject.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Rigidbody2D;
class TextMesh;
}  // namespace engine

namespace Quorvane::Vessaros::Calcio {

class SquadraCalcio;

class ControllerCalcio : public ControllerLivello {
 public:
  engine::Ref<engine::GameObject> palla;
  engine::Ref<engine::TextMesh> scrittaSecondi;
  std::vector<engine::Ref<SquadraCalcio>> squadre;  // red's at 0, blue's at 1
  ClipAudio suonoFischio, suonoOvazione, suonoTriploFischio;
  int tempoMatch = 60;  // seconds

  // ---- run-time ----
  engine::ResetOnCopy<bool> isScoringGoal = false;
  engine::ResetOnCopy<engine::Rigidbody2D*> pallaRigid = nullptr;
  engine::ResetOnCopy<int> timerMatch = 0;  // seconds left
  engine::ResetOnCopy<float> timerAggiornamento = 0;
  engine::ResetOnCopy<bool> matchInCorso = false;  // the clock runs
  engine::ResetOnCopy<bool> finished = false;      // the result has been reported

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void FixedUpdate() override;

  // The match's end: once, the final whistle, the ball stopped, the winner (blue with more goals,
  // red otherwise) reported to the shell.
  void Vittoria();
  void Goal(Giocatore giocatore);
  void FermaPalla();
  void AttivaPalla();

  static void Reflect(engine::Reflector<ControllerCalcio>& r);

 private:
  std::string ErroreTemplate() const;
  void MostraSecondi();
};

}  // namespace Quorvane::Vessaros::Calcio
