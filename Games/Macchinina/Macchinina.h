#pragma once
// A top-down race car. Its world stick (`joystick`, a Joystick in its player's half) gives the
// heading the driver wants and, by its length, the throttle: each physics step the nose turns
// the fraction potenzaSterzo of the way toward the stick, and a force of accelerazione times the
// stick's length pushes along the nose; the speed is capped at velocitaMassima. A car that lets
// go keeps its heading and coasts on its body's drag.
//
// It counts the numbered checkpoints it passes in order (a lap when it comes back to 0 after the
// last one) and the waypoints; against the computer the blue car drives itself by writing its own
// hidden stick toward waypointDaRaggiungere, at a speed cap scaled once by the computer's
// strength. Off the track (outside the trigger tagged "Porta") only the engine sound changes.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Joystick.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Macchinina {

class ControllerMacchinine;

class Macchinina : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> myRigid;
  engine::Ref<engine::Transform> myTransform;
  engine::Ref<Joystick> joystick;
  bool CPU = false;
  Giocatore giocatore = Giocatore::ROSSO;
  float accelerazione = 40;     // driving force at full stick
  float velocitaMassima = 8;    // speed cap (scaled for the computer car)
  float potenzaSterzo = 0.1f;   // 0..1 of the turn toward the stick per physics step
  float modificatoreVolumeMotore = 0.05f;
  float lerpVolumeMotore = 1;
  int waypointDaRaggiungere = 0;  // the computer car's first target
  engine::Ref<ControllerMacchinine> controllerMacchinine;
  engine::Ref<engine::AudioSource> motore, motoreSterrato;

  // ---- run-time ----
  engine::ResetOnCopy<bool> sterrato = false;
  engine::ResetOnCopy<int> ultimoCheckPointToccato = 0;
  engine::ResetOnCopy<int> ultimoWaypointToccato = 0;
  engine::ResetOnCopy<float> velocitaMassimaIniziale = 0;

  // Applies the computer's strength: the speed cap becomes velocitaMassima x difficoltaCalcolata.
  void Inizializza();
  // One physics step of driving: steering toward the stick, the push along the nose.
  void Guida();
  // Stops the car where it is: no velocity, a kinematic body.
  void Blocca();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Macchinina>& r);

 private:
  void CheckPoint(int numero);
  void Waypoint(int numero);
  void Motore(float dt);
  // Track areas ("Porta") the car stands in: it is off the track when none.
  engine::ResetOnCopy<int> areePista_ = 0;
};

}  // namespace Quorvane::Vessaros::Macchinina
