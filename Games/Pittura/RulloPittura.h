#pragma once
// One player's paint roller. Its stick (Muovi, bound to the stick's keep event) turns the roller
// toward the stick's way at velocitaGirata and pushes it along its heading with a force of
// constant size (the stick's length only scrolls the drawn roller's texture); a zero stick does
// nothing, and letting go (OnRelease) stops the scroll. The paint it leaves is a blob of its
// colour that only the canvas's camera sees. Power-ups: speed (more force, less drag, a higher
// cap for durataVelocita s), enlargement (scaled up for durataIngrandimento s) and the bomb
// (a burst of paint around it); picking up an active kind again only restarts its time.
// Against the computer, blue's roller has its cap scaled by the computer's strength and heads for
// the power-up, wanders inside the power-up box, or comes back to the middle, deciding again
// every 0.5 s to 1.5 s (sooner when stronger).
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Comportamenti/LimitaVelocita.h"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class Collider2D;
}  // namespace engine

namespace Quorvane::Vessaros::Pittura {

class ControllerPittura;

class RulloPittura : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaMovimento = 900;
  float velocitaGirata = 6;
  float velocitaRotazioneTexture = 1;
  engine::Ref<ControllerPittura> controller;
  engine::Ref<engine::Rigidbody2D> myRigid;
  engine::Ref<engine::Transform> meshRullo;
  engine::Ref<engine::SpriteRenderer> spriteRullo;
  engine::Ref<LimitaVelocita> scriptLimitaVelocita;
  engine::Ref<engine::ParticleSystem> particelleVelocita, particelleBomba;
  float durataVelocita = 5;
  float durataIngrandimento = 5;
  float scalaIngrandimento = 1.6f;
  float velocitaDurantePowerUp = 1400;
  float linearDragDurantePowerUp = 2;
  float velocitaMassimaDurantePowerUp = 9;

  // ---- run-time ----
  engine::ResetOnCopy<bool> powerUpVelocita = false, powerUpIngrandimento = false;
  engine::ResetOnCopy<float> timerVelocita = 0, timerIngrandimento = 0;
  engine::ResetOnCopy<float> velocitaMovimentoAttuale = 0, dragIniziale = 0, velocitaMassimaIniziale = 0, scalaIniziale = 1;
  engine::ResetOnCopy<engine::Vector2> direzioneRandom;
  engine::ResetOnCopy<float> timerCPU = 0;
  engine::ResetOnCopy<float> velocitaTexture = 0;  // the drawn roller's scroll
  engine::ResetOnCopy<bool> inizializzato = false;

  void Muovi(engine::Vector2 direzione);
  void OnRelease();
  void Inizializza();
  void MettiPowerUpVelocita();
  void TogliPowerUpVelocita();
  void MettiPowerUpIngrandimento();
  void TogliPowerUpIngrandimento();
  void PowerUpBomba();
  bool IsCPU() const;
  // One frame of the computer's steering.
  void PassoCPU(float dt);

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  static void Reflect(engine::Reflector<RulloPittura>& r);

 private:
  bool avviato_ = false;
};

}  // namespace Quorvane::Vessaros::Pittura
