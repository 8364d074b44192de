#pragma once
// Robot arena: two robots drive around a metal arena seen from above, each steered with the
// on-screen stick of its player's half. The arena alternates pauses (everything off) and rounds
// whose length is drawn in [durataRoundMinima, durataRoundMassima]: at the start of a round a
// random pattern of spinning floor blades comes up at five places, and laser turrets (from the
// left corners) and cannon turrets (from the right corners) switch on diagonally across the
// floor; at its end they all retract within 1 s. Blades and beams wear a robot's health down
// while it stays in them (1 point a physics step, with a short grace after each hit); a shell
// takes 10 at once, grace or not. A robot driving into the other one head on shoves it and takes
// its steering away for a moment. Each robot starts with 100 health, shown as its score; the
// first at 0 loses. The game has no time limit: it ends when a robot runs out of health.
//
// Against the computer blue drives itself (Robot.Muovi, the call its stick makes): in a round it
// heads for the nearest of the five safe zones (those without a blade), at Easy for random spots
// instead; in a pause for the centre.
//
// Wiring: the robot is one sub-template placed twice (blue turned 180 degrees); each player's
// JoystickMobile raises its keep event every frame with the direction, bound to Robot.Muovi.
// Against the computer blue's stick is hidden (controlliGiocatoreCPU).
//
// The template (Resources/48_ROBOT.json) authors the arena, the five blade places and the five
// safe zones on them (upper left, upper right, lower right, lower left, centre), the four turret
// places and the six heading objects, the three pools (blades, laser turrets, cannon turrets with
// their shell template), the robots and the tuning. A template without a robot, a pool, a place
// or a heading, with other than five safe zones, with a round or pause length that is not above 0
// or whose range is upside down, with a robot whose health, speed cap or steering is not above 0,
// with a blade whose spin rate is not above 0, or with a cannon whose interval between shots is
// not above 0, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Robot/LamaRotante.h"
#include "Games/Robot/TorrettaCannone.h"
#include "Games/Robot/TorrettaLaser.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

class PoolSystem;

namespace Quorvane::Vessaros::Robot {

class Robot;

class ControllerRobotArena : public ControllerLivello {
 public:
  // One of the five places a robot can flee to; sicura while no blade stands on it this round.
  struct SafeZone {
    bool sicura = true;
    engine::Ref<engine::Transform> posizione;
    static void Reflect(engine::Reflector<SafeZone>& r);
  };

  float durataRoundMinima = 3.5f, durataRoundMassima = 6;
  float durataPausaMinima = 2, durataPausaMassima = 3;
  engine::Ref<Robot> robotRosso, robotBlu;
  engine::Ref<PoolSystem> poolLameRotanti, poolLaser, poolCannoni;
  engine::Ref<engine::Transform> posizioneLamaRotanteAltoSinistra, posizioneLamaRotanteAltoDestra,
      posizioneLamaRotanteBassoSinistra, posizioneLamaRotanteBassoDestra, posizioneLamaRotanteCentrale;
  engine::Ref<engine::Transform> posizioneTorrettaAltoSinistra, posizioneTorrettaAltoDestra,
      posizioneTorrettaBassoSinistra, posizioneTorrettaBassoDestra;
  engine::Ref<engine::Transform> rotazioneTorrettaLookUp, rotazioneTorrettaLookDown, rotazioneTorrettaLookDownRight,
      rotazioneTorrettaLookUpRight, rotazioneTorrettaLookUpLeft, rotazioneTorrettaLookDownLeft;
  std::vector<SafeZone> listaSafeZone;  // upper left, upper right, lower right, lower left, centre

  // ---- run-time ----
  engine::ResetOnCopy<bool> roundAttivo = false, isFinendoRound = false;
  engine::ResetOnCopy<float> timerRound = 0, sogliaRound = 0, timerPausaRound = 0, sogliaPausaRound = 0;

  void Awake() override;
  void Update() override;

  void IniziaRound();
  // Starts the closing routine (hazards retract, 1 s later the pause begins) unless one runs.
  void FinisciRound();
  void RendiTutteLeAreeSicure();
  // A random pattern each; the forms with a draw place that pattern (blades 0..5, lasers and
  // cannons 0..3; see the tables in the source).
  void SpawnaLameRotanti();
  void SpawnaLameRotanti(int estrazione);
  void SpawnaLaser();
  void SpawnaLaser(int estrazione);
  void SpawnaCannoni();
  void SpawnaCannoni(int estrazione);
  LamaRotante* CreaLama(LamaRotante::TipoLamaRotante tipo);
  TorrettaLaser* CreaLaser(TorrettaLaser::TipoLaser tipo);
  TorrettaCannone* CreaCannone(TorrettaLaser::TipoLaser tipo);
  engine::Vector3 PosizioneLama(LamaRotante::TipoLamaRotante tipo) const;
  // The turret place of a kind: lasers from the left corners, cannons from the right ones; the
  // world origin for a kind outside the six.
  engine::Vector3 PosizioneLaser(TorrettaLaser::TipoLaser tipo) const;
  // The heading of a kind (identity for a kind outside the six).
  engine::Quaternion RotazioneTorretta(TorrettaLaser::TipoLaser tipo) const;
  std::vector<LamaRotante*> PrendiLameRotantiAttive() const;
  std::vector<TorrettaLaser*> PrendiLaserAttivi() const;
  std::vector<TorrettaCannone*> PrendiCannoniAttivi() const;

  static void Reflect(engine::Reflector<ControllerRobotArena>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine ChiudiRound();
  // The zone a blade of that kind stands on (listaSafeZone's order differs from the kinds').
  SafeZone* ZonaDi(LamaRotante::TipoLamaRotante tipo);
};

}  // namespace Quorvane::Vessaros::Robot
