#pragma once
// One footballer: a dynamic 2D body pushed by a force while its team's stick is held, the force
// larger the further it is from the ball; its speed is capped at `velocitaMassima` times its slot
// factor each physics step. A defender never crosses into the other half (it is put back on the
// line 1 from the centre), a goalkeeper stays in its box on the goal line. The drawn body turns to
// its last run direction, the run clip plays faster with the speed, and another footballer's
// trigger ("TestaSerpente") entering it shoves it straight away.
#include <memory>
#include <string>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Animation;
class AnimationClip;
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Calcio {

class SquadraCalcio;

class GiocatoreCalcio : public engine::Component {
 public:
  enum class Ruolo : int { Attaccante = 0, Difensore = 1, Portiere = 2 };

  float modificatorePotenzaGiocatore = 1;  // its slot's factor, set by the team
  Ruolo ruolo = Ruolo::Attaccante;
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<SquadraCalcio> squadra;
  float velocitaCorsa = 40;     // run force per unit of input
  float lerpRotazione = 12;     // how fast the body turns to the run direction
  float velocitaMassima = 20;   // speed cap before the slot factor
  float potenzaSpallata = 10;   // impulse of a shoulder push
  engine::Ref<engine::Transform> mesh;  // the turning body
  engine::Ref<engine::Animation> animazione;
  std::shared_ptr<engine::AnimationClip> animazioneIdle, animazioneCorsa;
  engine::Color coloreRosso{0.898f, 0.224f, 0.208f, 1}, coloreBlu{0.118f, 0.533f, 0.898f, 1};
  engine::Ref<engine::SpriteRenderer> maglietta, scarpaDX, scarpaSX;  // tinted in the side's colour

  // ---- run-time ----
  engine::ResetOnCopy<engine::Rigidbody2D*> corpo = nullptr;
  engine::ResetOnCopy<float> velocitaAttuale = 0;
  engine::ResetOnCopy<engine::Vector2> direzione;
  engine::ResetOnCopy<bool> isRunning = false;
  engine::ResetOnCopy<engine::Vector3> posizioneIniziale;
  engine::ResetOnCopy<engine::Vector2> areaPortiereMin, areaPortiereMax;  // the goalkeeper's box

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  void Corri(engine::Vector2 direction);
  void Fermati();
  void Resetta();
  float DistanzaPalla() const;
  // Tints the shirt and shoes in the side's colour.
  void CambiaMagliette();

  static void Reflect(engine::Reflector<GiocatoreCalcio>& r);

 private:
  engine::Vector2 VersoPorta() const { return {0, giocatore == Giocatore::ROSSO ? 1.0f : -1.0f}; }
};

}  // namespace Quorvane::Vessaros::Calcio
