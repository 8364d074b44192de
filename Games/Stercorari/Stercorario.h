#pragma once
// A dung beetle. It reads its player's stick every frame: the body turns toward the stick and the
// beetle walks where its body faces, at velocitaMovimento times the stick's deflection (times
// velocitaRidotta while it touches the ball); its head looks away from the ball, at most
// angoloRotazioneTestaMassimo degrees off the body. Against the computer blue writes its own
// (hidden) stick: toward the goal of the waypoint area it stands in, at the computer's strength,
// with spells of wandering off in a random direction now and then.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "PeltoFramework/Base/Giocatore.h"

class JoystickMobile;

namespace engine {
class Animator;
class AudioSource;
class Rigidbody2D;
}  // namespace engine

namespace Quorvane::Vessaros::Stercorari {

class ControllerStercorari;

class Stercorario : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaMovimento = 3;
  float velocitaLerpRotazione = 8;
  float scartoDistanzaLetame = 0.1f;
  float velocitaRidotta = 0.8f;
  float sogliaFermo = 0.1f;
  float velocitaMassimaPassi = 4, volumePassiMassimo = 0.5f;
  float angoloRotazioneTestaMassimo = 12;
  float velocitaRotazioneTesta = 6;
  engine::Vector2 intervalloDurataFollia{0.5f, 1.5f}, intervalloFrequenzaFollia{3, 8};
  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Transform> mesh, testa;
  engine::Ref<ControllerStercorari> controller;
  engine::Ref<engine::AudioSource> suonoPassi;
  engine::Ref<JoystickMobile> joystick;
  engine::Ref<engine::Rigidbody2D> myRigid;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isToccandoSterco = false, isWalking = false, isFolle = false;
  engine::ResetOnCopy<float> velocitaIniziale = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneIniziale, posizioneDaRaggiungere, direzioneCPU;
  engine::ResetOnCopy<engine::Quaternion> rotazioneIniziale;
  engine::ResetOnCopy<float> timerFollia = 0;

  void Resetta();
  bool IsCPU() const;

  void Awake() override;
  void Update() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  static void Reflect(engine::Reflector<Stercorario>& r);

 private:
  engine::Routine Follia();
  float Forza() const;
};

}  // namespace Quorvane::Vessaros::Stercorari
