#pragma once
// A spinning floor blade of the robot arena, taken from the controller's pool at one of the five
// blade places. It comes up (Compari: 0.3 s, the blades grow over velocitaUscitaLame, then spin
// up to velocitaMassima degrees a second over velocitaInizioRotazione) and goes down (Scompari:
// it spins down, the blades shrink, then it leaves through its exit transition and goes back to
// the pool). Either call is ignored while the blade is still moving. The blades' trigger, tagged
// "Muro", grows and shrinks with them; the shadows follow at offsetOmbra and the spinning sound
// follows the spin rate.
#include <memory>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

namespace engine {
class AudioSource;
}

namespace Quorvane::Vessaros::Robot {

class ControllerRobotArena;

class LamaRotante : public engine::Component {
 public:
  enum class TipoLamaRotante { AltoSinistra = 0, AltoDestra = 1, BassoSinistra = 2, BassoDestra = 3, Centrale = 4 };

  engine::Vector3 offsetOmbra{0.15f, -0.2f, 0};
  engine::Ref<engine::Transform> ombra, ombraBullone, lame, ombraLame;
  float velocitaMassima = 540;         // degrees a second
  float velocitaUscitaLame = 0.3f;     // seconds to extend or retract the blades
  float velocitaInizioRotazione = 0.5f;  // seconds to spin up or down
  ClipAudio suonoEstrazione;
  engine::Ref<engine::AudioSource> suonoGirata;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<ControllerRobotArena>> controller;
  engine::ResetOnCopy<float> velocita = 0;
  engine::ResetOnCopy<bool> isAnimating = false;

  void Inizializza(ControllerRobotArena* controllerArena);
  void Compari();
  void Scompari();

  void Update() override;
  static void Reflect(engine::Reflector<LamaRotante>& r);

 private:
  engine::Routine CompariCo();
  engine::Routine ScompariCo();
  void ScalaLame(float scala, float tempo);
};

}  // namespace Quorvane::Vessaros::Robot
