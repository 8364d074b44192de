#pragma once
// The spinning throwing star, the puck of the game.
//
// Fingers drag it through the 2D physics (its Draggable) and fling it by letting go; a finger
// that carries it across the middle line loses it, and against the computer red's fingers cannot
// touch it in blue's half. Flying free it spins faster the faster it goes, its picture blurring
// and its shadow lifting; below `velocitaMinima` it brakes by 5 % a physics step, otherwise a
// side push (`effetto`, from a drag on the table) bends its path. Its blade cuts the canes it
// meets; entering any other trigger area (a cane, the areas outside the table) respawns it, in
// the halves in turn, starting in a random one.
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Draggable;
class SuonoInBaseAVelocita;
class Tocco;
class Touchable;

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Shuriken {

class ControllerShuriken;

class Shuriken : public engine::Component {
 public:
  engine::Ref<ControllerShuriken> controller;
  engine::Ref<engine::Rigidbody2D> myRigid;
  engine::Ref<Draggable> scriptDraggable;
  engine::Ref<Touchable> scriptTouchable;
  engine::Ref<SuonoInBaseAVelocita> scriptSuono;
  engine::Ref<engine::TrailRenderer> trail;
  engine::Ref<engine::GameObject> sprite, ombra;  // the spinning picture and its shadow
  engine::Ref<engine::SpriteRenderer> spriteNormale, spriteFast, ombraNormale, ombraFast;
  ClipAudio suonoClang, suonoPreso;
  float velocitaMinima = 3;              // below it the puck brakes and feels no push
  float velocitaMassima = 20;            // the speed of the full spin and the full shadow lift; above 0
  float velocitaRotazioneMassima = 1000;  // degrees per second at velocitaMassima; above 0

  // ---- run-time ----
  engine::ResetOnCopy<bool> isRaccolto = false, wasRaccolto = false;  // held now; in the previous frame
  engine::ResetOnCopy<float> velocita = 0, velocitaRotazione = 0;
  engine::ResetOnCopy<float> effetto = 0;  // side push along x, -200 to 200
  engine::ResetOnCopy<float> lerpSprite = 0, lerpSpriteOmbra = 0, elevazioneOmbra = 0;
  engine::ResetOnCopy<Giocatore> oldSpawnGiocatore = Giocatore::ROSSO;
  engine::ResetOnCopy<float> oldY = 0;

  void Rinasci();
  void AttivaInterazione();
  void DisattivaInterazione();
  void OnPress(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void Prendi();
  void PrendiCPU();
  void LanciaCPU(engine::Vector3 direzione);
  // Against the computer: only virtual touches while the puck is in blue's half.
  void AggiornaTocchiPermessi();

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Shuriken>& r);

 private:
  void Interazione(bool attiva);
  engine::ResetOnCopy<double> ultimaRinascita = -1;  // the physics time of the last respawn
};

}  // namespace Quorvane::Vessaros::Shuriken
