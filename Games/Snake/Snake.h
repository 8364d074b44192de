#pragma once
// One snake of the duel; the component sits on the head, a trigger circle tagged "TestaSerpente"
// that its code moves. The head crawls on along its up axis at modificatoreVelocita, turning
// toward direzione (its player's stick) at velocitaLerp, and wraps round the field's edges with the
// controller's margin. Every sogliaSecondiNuovoPezzo a body piece from poolCorpo joins the tail,
// each piece replaying the path of the one before it (SeguiCatenaFisso); the first piece, the
// neck, is authored and follows the head. Whatever the head enters ends the round (once a round):
// the other head is a draw, anything else a point for the other player.
//
// The computer's snake (blue, against the computer) decides a goal direction every so often (its
// setting's sogliaAzione range): away from red with some randomness at Easy, against red's heading
// with some randomness at Medium, straight against red's heading at Hard; it steers toward it by
// a tenth a physics step and shows it on its hidden stick.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class JoystickMobile;
class PoolSystem;

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Snake {

class ControllerSnake;

class Snake : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Vector2 direzione;
  float modificatoreVelocita = 3;
  float velocitaLerp = 5;
  engine::Ref<engine::ParticleSystem> particellaFumo;
  engine::Ref<JoystickMobile> joystick;
  ClipAudio suonoHiss, suonoHissLow, suonoPuff;
  engine::Ref<engine::SpriteRenderer> testa, primoPezzo;
  engine::Ref<PoolSystem> poolCorpo;
  float sogliaSecondiNuovoPezzo = 0.5f;
  std::vector<engine::Ref<engine::GameObject>> listaPezziAggiunti;  // from the neck
  int livelloSprite = 0;
  engine::Ref<ControllerSnake> controllerLivello;
  float sogliaSecondiCambioDirezione = 0.01f;

  // ---- run-time ----
  engine::ResetOnCopy<bool> colluso = false;
  engine::ResetOnCopy<float> timerNuovoPezzo = 0, timerCambioDirezione = 0;
  engine::ResetOnCopy<engine::Vector2> wantedDirezione;
  engine::ResetOnCopy<engine::Vector3> posizioneIniziale;
  engine::ResetOnCopy<engine::Quaternion> rotazioneIniziale;
  engine::ResetOnCopy<int> livelloSpriteIniziale = 0;

  void OnJoystickMoved();
  void AggiungiPezzo();
  void FadeOut();
  void Fermo();
  void Avvia();
  void SvuotaCoda();
  void Resetta();
  void CompariPrimiPezzi();
  // The computer's goal direction by its setting, with `casuale` the random part (z ignored).
  engine::Vector2 DirezioneVoluta(engine::Vector3 casuale) const;
  // The wrap-around rule on a position, with the controller's edges and margin.
  engine::Vector3 Teletrasporta(engine::Vector3 p) const;

  void Awake() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Snake>& r);

 private:
  bool Computer() const;
};

}  // namespace Quorvane::Vessaros::Snake
