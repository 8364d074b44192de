#pragma once
// Sumo: two wrestlers face each other on a ring seen from above, red's at the bottom pushing up,
// blue's at the top pushing down. Each tap on a player's button pushes that wrestler towards the
// other and swings its arms. A wrestler whose pivot crosses the line behind it (blue above
// `limiteNord`, red below `limiteSud`) loses the round; blue's line is tested first, so when both
// are out in the same frame red takes the round. The first to `vittorieNecessarie` round wins wins
// the match (the base's `punteggioPerVincere` plays no part).
//
// A round: the shell's countdown, pushing, then a pivot over a line decides it (the whistle, the
// point; the base's `vinto` marks the round decided and `canTap` is off), 1 s later the flash, both
// wrestlers back in place and the countdown again, whose end clears `vinto`. The deciding round
// wins the match with the whistle again and the victory 1 s later. Against the computer blue taps
// by itself: every 1 - `difficolta` seconds, where `difficolta` follows how far blue's pivot is
// from red's line (remapped from 0..1 of the distance between the lines onto the setting's range,
// plus a rhythm modifier redrawn every `sogliaCambioRitmo` seconds in [-0.3, 0.15], clamped to
// the range): the further it is pushed back, the faster it taps. Blue's button then shows the
// computer's taps and takes no real finger. The score-driven strength is not used.
//
// The template (Resources/23_SUMO.json) authors the ring, the two lines, the two wrestlers (one
// half sub-template placed twice, blue's turned 180 degrees: the wrestler with its arms, points,
// pivot and body, and its button), the flash and the sounds. A template with a missing piece, two
// wrestlers of one colour, no round wins to reach, or the north line not above the south line
// (the computer's rhythm divides by their distance), is refused with an error naming the field, and
// the game closes.
#include <string>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Transform.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Sumo {

class Sumoka;

class ControllerSumo : public ControllerLivello {
 public:
  engine::Ref<Sumoka> sumokaRosso, sumokaBlu;
  int vittorieNecessarie = 3;
  engine::Ref<engine::Transform> limiteNord, limiteSud;  // the lines behind blue and behind red
  engine::Ref<engine::GameObject> flash;                 // shown when a round restarts
  ClipAudio suonoFischio;
  float difficolta = 1;         // the computer's tapping strength now
  float difficoltaMassima = 1;  // kept for the template; the game does not read them
  float difficoltaMinima = 1;
  float sogliaCambioRitmo = 3;  // seconds between draws of the rhythm modifier

  // ---- run-time ----
  engine::ResetOnCopy<float> timerCPU = 0, timerCambioRitmo = 0;
  engine::ResetOnCopy<float> distanzaTraLimiti = 0;      // north line y - south line y
  engine::ResetOnCopy<float> distanzaTraNordSumoka = 0;  // blue's pivot to the south line, last measured
  engine::ResetOnCopy<float> modificatoreDifficolta = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  // The round goes to `giocatore`.
  void Punto(Giocatore giocatore);
  void VittoriaSumo(Giocatore giocatore);
  // The next round: the flash, the wrestlers back, the countdown.
  void Resetta();

  static void Reflect(engine::Reflector<ControllerSumo>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Sumo
