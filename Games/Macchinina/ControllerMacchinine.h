#pragma once
// Car race: two top-down cars race laps around one track, each driven by its player's world stick
// in their own half of the screen (the car heads the way the finger lies from the stick's centre;
// the farther, the harder it pushes). A lap counts only when a car has passed the numbered
// checkpoints in order and comes back over the start and finish line (checkpoint 0); each lap is
// one point, shown by the shell, and the first car to punteggioPerVincere laps wins at once: both
// cars stop and the winner goes straight to the shell. Against the computer the blue car follows
// the numbered waypoints around the track, at a speed cap scaled by the strength it starts with.
//
// The template (Resources/46_MACCHININA.json) authors the track (its trigger tagged "Porta", the
// infield wall, the outer walls), the checkpoints and waypoints (numbered from 0 without gaps, in
// driving order), the two cars (one sub-template placed twice) with their engine sounds, each
// player's stick (a Touchable over its half bound to the Joystick), the lap sound and the tuning.
// A template without a car or a stick, with no lap target, a speed cap or driving force not above
// 0, fewer than two checkpoints or checkpoints not numbered 0 to n - 1 once each (no lap could
// ever end), waypoints numbered outside 0 to n - 1, or a computer's first target outside them is
// refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Macchinina/Macchinina.h"
#include "Games/Macchinina/WaypointMacchinina.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Macchinina {

class ControllerMacchinine : public ControllerLivello {
 public:
  int numeroCheckPoint = 0;  // checkpoints on the track, counted at creation
  engine::ResetOnCopy<std::vector<engine::Ref<WaypointMacchinina>>> listaWaypoint;  // entry i = waypoint i
  engine::Ref<Macchinina> macchininaBlu, macchininaRossa;
  ClipAudio suonoGiroCompletato;

  void Awake() override;
  // The number of checkpoints of the track.
  int PrendiNumeroCheckPoint() const;
  // Every waypoint of the track into listaWaypoint by its number (the last one found wins a
  // number; a missing number leaves its entry empty).
  void PrendiWaypoint();
  // A lap for `giocatore`: the sound, a point shown with the pulse, the race won at the target.
  void GiroCompletato(Giocatore giocatore);
  // Ends the race once: input off, both cars stopped, the winner handed to the shell at once.
  using ControllerLivello::Vittoria;
  void Vittoria(Giocatore giocatore);

  static void Reflect(engine::Reflector<ControllerMacchinine>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Macchinina
