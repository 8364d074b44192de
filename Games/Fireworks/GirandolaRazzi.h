#pragma once
// A player's spinning wheel with its one rocket, in front of the player's wall.
//
// The spinning part turns by dt x `velocitaGirandola` degrees a frame (the game sets the speed,
// the same for both wheels). A tap on the touch area (Premi) fires the rocket from wherever the
// wheel has turned it, when input is on and the rocket is ready; the rocket is reloaded 1 s after
// creation and 0.25 s after each explosion (real time). Against the computer blue's wheel has no
// touch area: whenever its rocket points within about 25.8 degrees of straight ahead it waits
// U(0, 1) x (1 - strength) s and fires with the chance strength - 0.3. The wheel also owns the
// player's dragon, sent out by a rocket that takes the power-up.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class Transizione;

namespace Quorvane::Vessaros::Fireworks {

class ControllerFireworks;
class DragoCinese;
class Razzo;

class GirandolaRazzi : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaGirandola = 0;  // degrees per second, copied from the game each frame
  engine::Ref<engine::GameObject> touchable;  // the object of the touch area
  engine::Ref<DragoCinese> drago;
  engine::Ref<ControllerFireworks> controllerFireworks;
  engine::Ref<engine::GameObject> girandola;   // the spinning part
  engine::Ref<engine::GameObject> container;   // parent of the rocket in flight
  engine::Ref<engine::Transform> incavo;       // the socket on the spinning part
  engine::Ref<Transizione> spriteDanno;        // the damage picture
  engine::Ref<Razzo> razzo;
  ClipAudio suonoColpito;
  engine::Ref<engine::Transform> posizioneDragoSpawn, posizioneDragoDisattivato;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isRazzoDisponibile = false, isCreandoRazzo = false, isDragoAttivo = false, cpu = false,
                            isSparando = false;
  engine::ResetOnCopy<engine::RoutineHandle> coroutineCPU;

  void Premi();
  void InizializzaCPU();
  void CreaRazzo(float delay);
  engine::Routine CPUPremiCoroutine();
  void InterrompiCoroutine();
  engine::Routine CreaRazzoCoroutine(float delay);
  void SpawnaDrago();
  void DragoScomparso() { isDragoAttivo = false; }
  void MuroColpito();
  GirandolaRazzi* Avversario() const;
  // The dot product of the rocket's and the wheel's up axes (1: straight ahead).
  float Allineamento() const;

  void Awake() override;
  void Update() override;

  static void Reflect(engine::Reflector<GirandolaRazzi>& r);
};

}  // namespace Quorvane::Vessaros::Fireworks
