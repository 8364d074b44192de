#pragma once
// One spaceship of the star chase: a dynamic 2D body pushed by a continuous force of potenzaMotori
// x direzione on every physics step while its engine is on. A human's stick turns the engine on
// (OnPress), sets the direction (OnKeep, only once play has started) and off (OnRelease); the
// computer's ship flies itself (see ControllerAstronavi). The drawn ship (mesh) turns toward the
// thrust; the aura blends from coloreSfondo to coloreAurea with the speed; the engine's loop
// follows the speed. Leaving the field, it comes back on the opposite side, y first. An asteroid
// ("Palla") bounces it away with potenzaRimbalzo; the star ("Porta") scores.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class JoystickMobile;

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Astronavi {

class ControllerAstronavi;

class Astronave : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  bool CPU = false;
  float difficolta = 0;  // the computer's thrust factor toward a star
  float potenzaMotori = 10;
  float velocitaLerpRotazione = 100;
  float velocitaMinimaPerAurea = 1, velocitaMassimaPerAurea = 10;
  float potenzaRimbalzo = 5;
  engine::Color coloreAurea, coloreSfondo;
  engine::Ref<ControllerAstronavi> controller;
  engine::Ref<engine::AudioSource> rumoreMotore;
  engine::Ref<JoystickMobile> joystick;
  engine::Ref<engine::ParticleSystem> particellaMotore;
  engine::Ref<engine::Transform> mesh;
  engine::Ref<engine::SpriteRenderer> spriteAurea;
  engine::Ref<engine::TrailRenderer> trailAurea;
  ClipAudio suonoImpattoAsteroide;

  // ---- run-time ----
  engine::ResetOnCopy<float> velocita = 0;
  engine::ResetOnCopy<bool> motoreAcceso = false;
  engine::ResetOnCopy<engine::Vector2> direzione;
  engine::ResetOnCopy<engine::Ref<engine::Rigidbody2D>> rigid;

  void OnPress();
  void OnKeep();
  void OnRelease();
  // The wrap-around rule: the first edge crossed (top, bottom, right, left) takes the ship to the
  // opposite one. True when it jumped.
  bool Teletrasporta();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

  static void Reflect(engine::Reflector<Astronave>& r);

 private:
  void Motore(bool acceso);
};

}  // namespace Quorvane::Vessaros::Astronavi
