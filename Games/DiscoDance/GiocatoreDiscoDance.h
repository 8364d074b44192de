#pragma once
// One dancer of the dance-off, with its two pads and its tomatoes.
//
// Its sprites take its own colour when it is created. A miss, or a note that ran past, throws a
// tomato at it from that side (when the tomato pool has one free) and shakes that side's pad. Its
// animation state machine has the bool "IsIdle" and the triggers "Balla", "SetIdle" and
// "PrendiVerdura"; its speed follows the rhythm.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine
class PoolSystem;

namespace Quorvane::Vessaros::DiscoDance {

class ControllerDiscoDance;
class PedanaDiscoDance;

class GiocatoreDiscoDance : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Color coloreRosso{0.898f, 0.2235f, 0.2078f, 1}, coloreBlu{0.1176f, 0.5333f, 0.898f, 1};
  engine::Ref<ControllerDiscoDance> controller;  // set by the game at creation
  engine::Ref<PedanaDiscoDance> pedanaDestra, pedanaSinistra;
  engine::Ref<engine::Animator> animatorBallerino;
  std::vector<engine::Ref<engine::SpriteRenderer>> spriteDaColorare;
  engine::Ref<PoolSystem> poolPomodori;
  engine::Ref<engine::Transform> puntoPartenzaPomodoroSinistra, puntoPartenzaPomodoroDestra, puntoArrivoPomodoro;
  float velocitaPomodoro = 0.4f;  // seconds of a tomato's flight
  engine::Curve curvaAnimazionePomodoro;
  ClipAudio suonoSberla;

  void Awake() override;

  void Colora();
  void Inizializza();
  void PrendiDanno(Direzione d);
  void LanciaPomodoro(Direzione d);
  engine::Routine LanciaPomodoroCoroutine(engine::Ref<engine::GameObject> pomodoro);

  static void Reflect(engine::Reflector<GiocatoreDiscoDance>& r);
};

}  // namespace Quorvane::Vessaros::DiscoDance
