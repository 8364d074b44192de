#pragma once
// Pinball duel: one table seen from above, red's two flippers at the bottom end, blue's two at the
// top. Gravity is split at the centre line: above y = 0 the ball falls towards blue's end, at or
// below it towards red's, so each player defends their own end by holding a flipper up with a
// finger on its quarter of the screen. A ball past a player's goal line is a point for the other
// player and restarts from the centre with a random diagonal push; the first to
// `punteggioPerVincere` wins (the base's automatic victory, so the winning point leaves the ball
// where it is). A bumper shows up `sogliaTimerBumper` seconds into the game, throws the ball about
// for its life time and comes back again as the scene binds its appear and disappear.
//
// Against the computer blue's touch areas are hidden and, at every physics step while play is on,
// the controller raises blue's flipper on the ball's side with probability `difficoltaCalcolata`
// once the ball is above `limiteCPU`, and lowers both once the ball is 0.25 below that line. The
// strength follows the score (it grows while red leads).
//
// The template (Resources/24_PINBALL.json) authors the table and its walls, the ball (kinematic
// until the countdown ends, with its shadow and trail), the goal line (`limitePorta`), the
// computer's line, the bumper and its appear and disappear bindings, and the two ends (one
// sub-template placed twice, blue's turned 180 degrees): two flippers on motor hinges and two
// touch areas whose press and release call PremiBraccio and LasciaBraccio with the flipper's index
// in `bracciPinball` (0 and 1 red's, 2 blue's at x <= 0, 3 blue's at x > 0). A template without
// four flippers in that order, with a press or release bound to another index, or without a goal
// line above the centre, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector2.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class Rigidbody2D;
}

namespace Quorvane::Vessaros::Pinball {

class BraccioPinball;

class ControllerPinball : public ControllerLivello {
 public:
  std::vector<engine::Ref<BraccioPinball>> bracciPinball;  // four: red's two, blue's at x <= 0, blue's at x > 0
  engine::Ref<engine::Rigidbody2D> pallina;  // kinematic until the countdown ends
  engine::Ref<engine::Transform> ombraPallina;
  engine::Ref<engine::Transform> limitePorta;  // its y: blue's goal line; minus its y: red's
  engine::Ref<engine::GameObject> bumper;
  float sogliaTimerBumper = 8;  // seconds until the bumper shows
  float timerBumper = 0;        // kept for the template; the game does not read it
  ClipAudio suonoPerso;
  engine::Ref<engine::Transform> limiteCPU;  // the computer flips while the ball is above it

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector2> posizionePallina;

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void FixedUpdate() override;

  // A finger on (or off) a flipper's control; `numeroBraccio` indexes bracciPinball.
  void PremiBraccio(int numeroBraccio);
  void LasciaBraccio(int numeroBraccio);
  // The bumper shows `sogliaTimerBumper` seconds from now.
  void AppariBumper();
  void Punto(Giocatore giocatore);
  // The ball back at the centre with a random diagonal velocity of speed sqrt(2).
  void ResettaPallina();

  static void Reflect(engine::Reflector<ControllerPinball>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  BraccioPinball* Braccio(int numeroBraccio) const;
};

}  // namespace Quorvane::Vessaros::Pinball
