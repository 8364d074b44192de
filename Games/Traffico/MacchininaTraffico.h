#pragma once
// One toy car of the traffic game, facing the oncoming traffic. Its player's stick pushes it
// (OnJoystickKeep, on the physics step: a force of the stick times velocitaMovimento, per axis
// times modificatoreDirezione); the drawn car tilts toward its steering pose and the engine's
// pitch follows the stick. Traffic ("Proiettile") hits cost a life, with viteMassime lives the
// car darkens and smokes more at each, and the hit after the last life makes it explode; after a
// hit it is protected for tempoInvincibile s. The other car ("Palla") bumps it away and takes its
// input for tempoImbizzarrito s. Entering an off-road area ("Porta") makes it fall. An explosion
// or a fall freezes the road and gives the other player the win 1 s after it has played out.
//
// Against the computer the blue car drives itself: each physics step it flees the nearest vehicle
// closer than 5 units, else it heads for the middle of the road, re-aiming there every
// frequenzaCPU s (frequenzaCPUMinima at zero strength, 0 at full strength).
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/math/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class JoystickMobile;

namespace engine {
class AudioSource;
class ParticleSystem;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Traffico {

class ControllerTraffico;

class MacchininaTraffico : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  bool CPU = false;
  engine::Color colore{1, 1, 1, 1};
  float velocitaMovimento = 20;
  engine::Vector2 modificatoreDirezione{1, 1};
  float potenzaRimbalzo = 300;
  float velocitaLerpSterzo = 8;
  int viteMassime = 2;
  float tempoInvincibile = 0.5f;
  float tempoImbizzarrito = 0.4f;
  float frequenzaCPUMinima = 2;
  float velocitaCaduta = 0.6f;  // seconds
  engine::Curve curvaAnimazioneCaduta;
  std::vector<float> emissioneParticelleFumo;  // by damage level; entry 3 undamaged
  std::vector<engine::Color> coloriParticelleFumo;
  engine::Ref<JoystickMobile> joystick;
  engine::Ref<engine::Rigidbody2D> myRigid;
  engine::Ref<engine::Transform> mesh, rotazioneMeshSu, rotazioneMeshGiu;
  engine::Ref<engine::SpriteRenderer> meshMacchinina;
  ClipAudio suonoSplash, suonoDanno, suonoEsplosione, suonoImpatto;
  engine::Ref<engine::AudioSource> motore;
  engine::Ref<engine::ParticleSystem> particelleFumo, particelleSpruzzo, particelleEsplosione, particelleDanno;
  engine::Ref<ControllerTraffico> controller;

  // ---- run-time ----
  engine::ResetOnCopy<float> frequenzaCPU = 0.5f;
  engine::ResetOnCopy<int> vite = 0;
  engine::ResetOnCopy<std::vector<engine::Color>> colori;  // body colour by lives left
  engine::ResetOnCopy<bool> invincibile = false;
  engine::ResetOnCopy<float> timerInivincibile = 0;
  engine::ResetOnCopy<bool> isCadendo = false, isEsplodendo = false, isImbizzarrito = false;
  engine::ResetOnCopy<bool> canMove = false, canTap = false;
  engine::ResetOnCopy<float> sterzo = 0;
  engine::ResetOnCopy<float> timerCPU = 0;
  engine::ResetOnCopy<engine::Vector2> direzione, posizioneDaRaggiungere;
  engine::ResetOnCopy<Tween::Ptr> tweenMotore;

  // The stick's keep event: pushes the car while it may move and takes input.
  void OnJoystickKeep(engine::Vector2 direzioneJoystick);
  // One push: the force (d.x x velocitaMovimento x modificatoreDirezione.x, likewise y).
  void ApplicaMovimento(engine::Vector2 d);
  // Lives, colours and smoke at creation.
  void Prepara();
  // End of the countdown: input on, the computer's re-aim interval from its strength.
  void Inizializza();
  // No input, no motion; the engine fades out over 1 s.
  void Blocca();
  void Cadi();
  void Esplodi();
  // A life lost: sound and sparks, the darker colour and thicker smoke, the protection.
  void Danno();
  // The protection after a hit, timed only while the car takes input.
  void AggiornaProtezione(float dt);
  // The computer's decision for one step: flee, re-aim at the middle, or push on.
  void PassoCPU(float dt);

  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<MacchininaTraffico>& r);

 private:
  void Rimbalza(engine::Collision2D& collision);
  engine::Routine Imbizzarrisci(engine::Vector2 d);
  engine::Routine Caduta();
  engine::Routine Esplosione();
  engine::Vector3 PosaSterzo() const;
  void ImpostaFumo(size_t livello);
};

}  // namespace Quorvane::Vessaros::Traffico
