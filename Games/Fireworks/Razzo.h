#pragma once
// A wheel's one rocket.
//
// It waits in the wheel's socket, turning with the wheel; fired (Parti), it flies along its up
// axis at `velocitaRazzo`, each frame swinging its rotation towards its wheel's fixed base (its
// straight ahead) by the fraction dt x `velocitaCorrezione`. What it meets once initialised:
// a dragon's head (tag "TestaSerpente") makes the dragon laugh and the rocket explode; an area
// tagged "Porta" is flown through; the power-up (tag "Palla") is taken and sends the rocket's own
// dragon out, and the rocket flies on; anything else (a wall, a dragon's body, the other rocket)
// explodes it. An explosion plays its burst and sound, waits 0.3 s of real time, hides the rocket
// and has its wheel reload.
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Fireworks {

class GirandolaRazzi;

class Razzo : public engine::Component {
 public:
  float velocitaRazzo = 12;       // units per second
  float velocitaCorrezione = 10;  // share of the turn towards straight ahead per second
  Giocatore giocatore = Giocatore::ROSSO;
  engine::Ref<engine::Transform> myTransform;  // its own object when unset
  engine::Ref<engine::ParticleSystem> particelleEsplosione, particelleFuoco;
  engine::Ref<engine::GameObject> mesh;              // the visible body, scaled on x as it appears
  engine::Ref<engine::SpriteRenderer> spriteRazzo;   // takes the player's colour
  std::vector<ClipAudio> suoniEsplosione;
  ClipAudio suonoPartenza;
  engine::Ref<GirandolaRazzi> girandola;

  // ---- run-time ----
  engine::ResetOnCopy<bool> isEsplodendo = false, isPartito = false, inizializzato = false, bloccato = false;

  void Inizializza(Giocatore g);
  void Spawna();
  void Pronto();
  void Parti();
  void Esplodi();
  engine::Routine EsplodiCoroutine();

  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<Razzo>& r);

 private:
  engine::Transform& Corpo() const;
};

}  // namespace Quorvane::Vessaros::Fireworks
