#pragma once
// One mouse on the kitchen floor.
//
// A mouse that is not running spins on the spot (`velocitaGirata` degrees a second, clockwise);
// while its player holds a finger on their half (OnPress until OnRelease) it runs straight ahead
// at `velocitaMovimento`, so the player steers by letting go when it points the right way. It
// eats the cheese it touches (a point). A paw's damage trigger stuns it for 3 s: it stops, its
// body turns kinematic so nothing pushes it, it neither spins nor hears presses; afterwards it
// spins again until pressed. A paw's solid shape only blocks it.
//
// The computer's mouse (blue against the computer) decides every `frequenzaCPU` seconds, from
// `intervalloFrequenzaCPU.x` at strength 0 to `.y` at strength 1: it runs when a danger (a
// collider on `layerPericolo`) is over it; otherwise it runs only when nothing dangerous lies two
// units ahead, the cheese is out and it faces the cheese within `sogliaAngoloDotProduct` plus half
// its inverse strength (of the dot product's distance from -1); else it keeps spinning.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class Tocco;

namespace engine {
class Animator;
class AudioSource;
class Collider2D;
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Topolini {

class ControllerTopolini;

class Topolino : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaGirata = 180;  // degrees per second
  float velocitaMovimento = 5;
  float volumeSuonoCorsa = 0.3f;
  float velocitaLerpAudio = 0.2f;  // seconds
  float raggioCollisione = 0.6f;   // radius of the danger test
  float sogliaAngoloDotProduct = 0.1f;
  int layerPericolo = 0;
  engine::Vector2 intervalloFrequenzaCPU{0.5f, 0.1f};  // seconds at strength 0 and 1
  engine::Ref<ControllerTopolini> controller;
  ClipAudio suonoFormaggio, suonoPreso;
  engine::Ref<engine::AudioSource> suonoWindUp;
  engine::Ref<engine::Rigidbody2D> myRigid;
  engine::Ref<engine::Transform> myTrans;
  engine::Ref<engine::ParticleSystem> gocceSudore, stelline;
  engine::Ref<engine::Animator> animator;  // bool "IsFermo"

  // ---- run-time ----
  engine::ResetOnCopy<float> frequenzaCPU = 0, timerCPU = 0;
  engine::ResetOnCopy<bool> isFermo = true, wasFermo = true, isStunnato = false;
  engine::ResetOnCopy<float> direzioneGirata = -1;
  engine::ResetOnCopy<engine::Ref<engine::Collider2D>> colliderTrovato, colliderTrovatoGoing;

  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  void OnPress(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void Ferma();
  bool RaggiungiPosizione(engine::Vector3 posizione) const;
  bool IsSottoZampa();
  bool IsGoingSottoZampa();
  void CalcolaFrequenzaCPU();
  void PrendiDanno();
  void Stunna();
  engine::Routine StunnaCoroutine();
  void Blocca();
  void Sblocca();

  static void Reflect(engine::Reflector<Topolino>& r);

 private:
  void DecidiCPU();
};

}  // namespace Quorvane::Vessaros::Topolini
