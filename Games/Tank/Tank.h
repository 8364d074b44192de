#pragma once
// One tank of the duel, seen from above, nose along its up axis: a dynamic 2D body (rotation frozen:
// the code turns it) that its drive stick steers and pushes (Guida, on the physics step, capped at
// velocitaMassima), under a turret that follows the aiming stick. Holding the aiming stick fires a
// shell every sogliaSparo (the first after half an interval, so a tap shorter than that fires
// nothing). A shell of the other side entering the tank's trigger area is a hit: the controller
// takes a life, and the smoke thickens and darkens with the lives lost.
//
// The computer's tank (CPU, always blue) writes its own hidden sticks: it drives away from the
// first of red's shells within sogliaSchivataProiettile, turns off a wall ("Muro") by its normal,
// aims ahead of red along red's drive stick by 1.5 x its strength and fires without pause. Its
// strength (difficoltaCalcolata at creation, Inizializza) divides its firing interval and scales
// its speed cap.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Joystick;
class PoolSystem;

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Tank {

class ControllerTank;

class Tank : public engine::Component {
 public:
  engine::Ref<Joystick> joystick;       // drive: heading and, by its length, throttle
  engine::Ref<Joystick> joystickSparo;  // aim: the turret's direction
  int vitaIniziale = 10;
  bool CPU = false;
  engine::Ref<PoolSystem> poolSystemProiettiliAvversari;  // watched for dodging
  float sogliaSchivataProiettile = 2;
  engine::Ref<engine::Rigidbody2D> nemico;
  Giocatore giocatore = Giocatore::ROSSO;
  float accelerazione = 20;
  float velocitaMassima = 4;
  float potenzaSterzo = 0.05f;         // at most 100 x this many degrees of hull turn a step
  float potenzaGirataTorretta = 0.2f;  // share of the turret's turn toward the aim a step
  float modificatoreVolumeMotore = 0.05f;
  float lerpVolumeMotore = 1;
  float sogliaSparo = 0.8f;  // seconds between shots while firing
  engine::Color coloreFumoBianco{1, 1, 1, 0.6f}, coloreFumoNero{0.1f, 0.1f, 0.1f, 0.85f};
  ClipAudio suonoSparo, suonoColpito;
  engine::Ref<PoolSystem> poolProiettili;
  engine::Ref<ControllerTank> controllerTank;
  engine::Ref<engine::Transform> torretta, torrettaMesh, canna, posizioneDaDoveEsconoColpi, direzione;
  engine::Ref<engine::AudioSource> motore;
  engine::Ref<engine::ParticleSystem> fumo;

  // ---- run-time ----
  engine::ResetOnCopy<int> vita = 0;
  engine::ResetOnCopy<bool> isShooting = false;
  engine::ResetOnCopy<float> timerSparo = 0;
  engine::ResetOnCopy<engine::Ref<engine::GameObject>> proiettilePiuVicino;
  engine::ResetOnCopy<engine::Ref<engine::Rigidbody2D>> myRigid;
  engine::ResetOnCopy<engine::Ref<engine::Transform>> myTransform;

  // The aiming stick's handlers.
  void OnPress();
  void OnKeep();
  void OnRelease();

  void Inizializza();  // the computer's strength
  void Guida();
  void Spara();
  // The first active shell of the other side's pool, in pool order, closer than
  // sogliaSchivataProiettile in both x and y; none otherwise.
  engine::GameObject* ProiettileNelleVicinanze() const;
  void AzzeraScalaProiettili();
  void Blocca();
  // A shell hit this tank.
  void Colpito();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

  static void Reflect(engine::Reflector<Tank>& r);

 private:
  bool PuoGiocare() const;
};

}  // namespace Quorvane::Vessaros::Tank
