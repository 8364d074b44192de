#pragma once
// One crab. A finger held on its player's touch area pulls it: each frame it heads for a point that
// steps towards the finger (at most `velocita` a frame), kept inside `boxMovimento`, and runs there
// at `velocitaLerp`; its claws lean the way it last moved. Every move, or stand, also offers the
// game a steer of the ball in flight.
#include <string>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Libreria/Box.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Tocco;

namespace engine {
class Animation;
class AnimationClip;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::CrabbyVolley {

class ControllerCrabbyVolley;

class Granchio : public engine::Component {
 public:
  enum class Stato : int { Idle = 0, Corri = 1 };

  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<ControllerCrabbyVolley> controller;
  engine::Ref<engine::Animation> animazione;
  std::shared_ptr<engine::AnimationClip> animazioneCorsa, animazioneIdle;
  float velocita = 0.5f;
  float velocitaLerp = 100;
  float sogliaMovimento = 0.1f;
  float velocitaRotazioneChele = 10;
  engine::Ref<engine::SpriteRenderer> corpo, chelaDx, chelaSx;
  engine::Ref<engine::Transform> braccioSx, braccioDx;
  engine::Ref<engine::Transform> rotazioneCheleDestra, rotazioneCheleSinistra;
  Box boxMovimento;
  engine::Color coloreRosso, coloreBlu;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> posizioneVoluta;
  engine::ResetOnCopy<std::string> nomeAnimazione, nomeAnimazioneIdle, nomeAnimazioneCorsa;
  engine::ResetOnCopy<Stato> stato = Stato::Idle, oldStato = Stato::Idle;
  engine::ResetOnCopy<engine::Vector2> direzioneJoystick;
  engine::ResetOnCopy<engine::Vector3> posizioneIniziale;

  void Awake() override;
  void Update() override;

  void OnKeep(Tocco* tocco);
  void OnRelease(Tocco* tocco);
  void Muovi(engine::Vector2 direzione);
  void Ferma();
  void Resetta();
  void CambiaStato(Stato s);
  void Colora();

  static void Reflect(engine::Reflector<Granchio>& r);

 private:
  bool PuoMuovere() const;
};

}  // namespace Quorvane::Vessaros::CrabbyVolley
