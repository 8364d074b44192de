#pragma once
// A cannon turret of the robot arena, taken from the controller's pool at a corner with its
// heading. 0.5 s after Accendi it fires a shell every sogliaSparo seconds along its heading, with
// a squash of its barrel, until Spegni; 0.5 s later it leaves through its exit transition back to
// the pool. Each shell is a new copy of prefabProiettile that destroys itself on a hit or after
// its life, so a long game keeps no spent shells.
#include "PeltoFramework/Base/AudioManager.h"
#include "Games/Robot/TorrettaLaser.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class SquashStretch;

namespace Quorvane::Vessaros::Robot {

class ControllerRobotArena;

class TorrettaCannone : public engine::Component {
 public:
  float sogliaSparo = 1.2f;  // seconds between shots
  engine::Ref<engine::GameObject> prefabProiettile;
  engine::Ref<SquashStretch> squash;
  engine::Ref<engine::Transform> boccaCannone;
  ClipAudio suonoCannone;
  engine::Ref<ControllerRobotArena> controller;

  // ---- run-time ----
  engine::ResetOnCopy<TorrettaLaser::TipoLaser> tipo = TorrettaLaser::TipoLaser::DiagonaleAltoDestra;
  engine::ResetOnCopy<float> timerSparo = 0;
  engine::ResetOnCopy<bool> isAcceso = false, isAnimando = false;

  void Inizializza(ControllerRobotArena* controllerArena, TorrettaLaser::TipoLaser tipoCannone);
  void Accendi();
  void Spegni();
  // One shell from the muzzle, along the turret's heading; returns it.
  engine::GameObject* Spara();

  void Update() override;
  static void Reflect(engine::Reflector<TorrettaCannone>& r);

 private:
  engine::Routine AccendiCo();
  engine::Routine SpegniCo();
};

}  // namespace Quorvane::Vessaros::Robot
