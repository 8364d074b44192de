#pragma once
// A penguin on the ice floe. Holding its player's stick walks it slowly (velocity = stick x
// step time x velocitaCamminata, the stick keeping on the physics step); letting go while it
// moves launches it into a slide along its way at velocitaScivolata (capped at
// velocitaMassimaScivolata), on a slippery surface, with a trail. It catches the edible fish it
// touches (tag "Palla"); sliding into the hole (a trigger tagged "TestaSerpente") drops it in, and
// it walks back from its own edge of the screen. Against the computer, blue picks the nearest
// fish after a wait set by the strength and slides at it (a little off at low strength), first
// stepping sideways while the way to it would cross the hole.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

class JoystickMobile;

namespace engine {
class Animator;
class AudioSource;
class CircleCollider2D;
class PhysicsMaterial2D;
class Rigidbody2D;
class SpriteRenderer;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Pinguini {

class ControllerPinguini;
class PescePinguni;

class Pinguino : public engine::Component {
 public:
  enum class Stato { Camminata = 0, Scivolata = 1 };

  Giocatore giocatore = Giocatore::ROSSO;
  engine::Color coloreRosso{0.898f, 0.224f, 0.208f, 1}, coloreBlu{0.118f, 0.533f, 0.898f, 1};
  std::vector<engine::Ref<engine::SpriteRenderer>> partiDaColorare;
  float velocitaCamminata = 100;
  float velocitaCamminataCPU = 1;
  float velocitaScivolata = 340;
  float sogliaFermo = 0.1f;
  float velocitaLerpRotazione = 20;
  float velocitaMassimaCamminata = 10, velocitaMassimaScivolata = 10;
  engine::LayerMask layerBuco;
  engine::Ref<ControllerPinguini> controller;
  engine::Ref<JoystickMobile> joystick;
  engine::Ref<engine::Transform> pernoRotazione, pernoScia;
  engine::Ref<engine::TrailRenderer> scia;
  engine::Ref<engine::CircleCollider2D> collisore, myCollider;
  std::shared_ptr<engine::PhysicsMaterial2D> materialeScivolata, materialeCamminata;
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::AudioSource> audioCamminata, audioScivolata;
  std::vector<ClipAudio> suoniRimbalzo, suoniPescePreso, suoniSplash, suoniCaduta;
  engine::Ref<engine::Transform> ombra, corpo;

  // ---- run-time ----
  engine::ResetOnCopy<Stato> stato = Stato::Camminata;
  engine::ResetOnCopy<bool> isFermo = true, wasFermo = true, canTap = false, CPU = false;
  engine::ResetOnCopy<engine::Ref<PescePinguni>> bersaglioCPU;
  engine::ResetOnCopy<float> sogliaAzioneCPU = 0, timerAzioneCPU = 0;
  engine::ResetOnCopy<bool> isAggiustandoPosizione = false, isCadendo = false, isRinascendo = false;
  engine::ResetOnCopy<engine::Vector3> posizionePartenza;
  engine::ResetOnCopy<float> velocitaIstantanea = 0;
  // A sidestep that the floe's edge holds still gives up its fish: the computer does not take that
  // fish again while it is the nearest (it waits for another one, or for a catch).
  engine::ResetOnCopy<engine::Ref<PescePinguni>> pesceAbbandonato;
  engine::ResetOnCopy<float> timerBloccato = 0;
  engine::ResetOnCopy<engine::Vector3> posizionePassoPrecedente;

  // ---- the stick (bound in the template) ----
  void OnJoystickPress();
  void OnJoystickKeep(engine::Vector2 direzione);
  void OnJoystickRelease();

  void Inizializza(bool cpu);
  void Blocca();
  void Cadi();
  void Rinasci();
  void SetStato(Stato nuovo);
  void SetFermo(bool valore);
  void TogliBersaglio();
  void InseguiBersaglio();
  void CalcolaSogliaAzioneCPU();
  void Colora();
  void FadeInCamminata(float durata);
  void FadeOutCamminata(float durata);
  void FadeInScivolata(float durata);
  void FadeOutScivolata(float durata);
  bool IsModalitaScivolata() const { return stato == Stato::Scivolata; }
  bool IsModalitaCamminata() const { return stato == Stato::Camminata; }

  void Awake() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  static void Reflect(engine::Reflector<Pinguino>& r);

 private:
  engine::Rigidbody2D* Corpo() const;
  engine::Vector2 Velocita() const;
  void PassoCPU();
  void Gira(engine::Vector2 verso);
  void Dissolvi(engine::ResetOnCopy<Tween::Ptr>& fade, engine::ResetOnCopy<Tween::Ptr>& opposto,
                engine::AudioSource* sorgente, float volume, float durata);
  engine::Routine CadiCo();
  engine::Routine RinasciCo();
  engine::ResetOnCopy<Tween::Ptr> fadeInCamminata, fadeOutCamminata, fadeInScivolata, fadeOutScivolata;
};

}  // namespace Quorvane::Vessaros::Pinguini
