#pragma once
// One player's cannon and castle.
//
// The cannon swings (its Pendolo) until a finger presses it (OnPress); while held it charges by
// `velocitaRiempimentoCannone` a second up to 1, squashing, shaking and humming higher; the
// release fires a ball from the muzzle to the landing point of the charge (CalcolaPuntoDiArrivo)
// and the swing resumes 0.35 s later. Its soldiers come from its own pool; a blow on its castle
// (PrendiDanno) costs a life, flashes the castle and breaks a battlement. Played by the computer
// (`cpu`, blue against the computer) it samples its line of fire each frame and, at the first red
// soldier within `raggioCircleCast`, charges for a landing near it and fires, then pauses.
#include <optional>
#include <string>
#include <vector>

#include "Games/Bombarda/SoldatoMedievale.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "PeltoFramework/Tween/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"

class Pendolo;
class PoolSystem;
class Shaker;
class SquashStretch;

namespace engine {
class AudioSource;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Bombarda {

class ControllerBombarda;

class Bombarda : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  float velocitaRiempimentoCannone = 0.3f;  // charge a second; above 0
  int risoluzioneRaycast = 45;               // sample points along the line of fire
  float velocitaPalla = 0.5f;                // seconds of a ball's flight
  float lunghezzaRaggio = 15;                // length of the line of fire
  float raggioCircleCast = 1.5f;             // how near its line of fire the computer sees a soldier
  engine::Color coloreBlu{0.118f, 0.533f, 0.898f, 1}, coloreRosso{0.898f, 0.224f, 0.208f, 1};
  engine::Vector2 intervalloShake{0, 0.4f};          // the cannon's shake at charge 0 and 1
  engine::Vector2 intervalloPitchCannone{0.8f, 1.6f};  // the hum's pitch at charge 0 and 1
  engine::Ref<engine::SpriteRenderer> sfondoCastello;
  engine::Color coloreDannoCastello = engine::Color::white();
  std::vector<engine::Ref<engine::SpriteRenderer>> listaMerletti;
  std::vector<std::shared_ptr<engine::Sprite>> spriteMerlettiRotti;
  ClipAudio suonoCannone;
  std::vector<ClipAudio> suonoPuff, suoniSpada;
  engine::Ref<Shaker> shakerCannone;
  engine::Ref<ControllerBombarda> controller;
  engine::Ref<PoolSystem> poolPalle, poolSoldati, poolPolverone;
  engine::Ref<engine::GameObject> boccaCannone;  // its up axis is the line of fire
  engine::Ref<engine::ParticleSystem> particellePolverone;  // the dust template's particles
  engine::Ref<engine::AudioSource> suonoCaricamento;        // the looping hum, muted while not charging
  engine::Ref<Pendolo> pendolo;
  engine::Ref<SquashStretch> squash;
  int layerMaskSoldati = 0;  // kept for authored data
  engine::Ref<engine::SpriteRenderer> pedana;  // kept for authored data
  engine::Ref<engine::GameObject> meshCannone, targetCPU;  // kept for authored data

  // ---- run-time ----
  engine::ResetOnCopy<bool> premuto = false, cpu = false, isSparandoCPU = false, isSparando = false;
  engine::ResetOnCopy<float> riempimentoCannone = 0, timerPremuto = 0;
  engine::ResetOnCopy<Tween::Ptr> tweenDanno;
  engine::ResetOnCopy<engine::Color> coloreSfondoCastelloIniziale;
  engine::ResetOnCopy<std::optional<RandomizerNonRipete>> randomizerMerletti;  // over every battlement
  engine::ResetOnCopy<int> vitaIniziale = 0;
  // The computer's last shot: the charge it aimed for (for tests and tuning).
  engine::ResetOnCopy<float> riempimentoNecessarioCPU = 0;

  void Inizializza();
  void OnPress();
  void OnRelease();
  void Premi();
  void Rilascia();
  void Spara();
  engine::Routine SparaCoroutine();
  engine::Routine SparaCPU(engine::Vector3 posizione, float riempimentoNecessario);
  // Where a ball fired with the current charge lands.
  engine::Vector3 CalcolaPuntoDiArrivo(bool gizmos = false) const;
  void SpawnaSoldato(engine::Vector3 posizioneSpawn);
  void PrendiDanno();
  void Polverone(engine::Vector3 posizione);
  // An active enemy soldier within raggioCircleCast of the point (the enemy pool in order), or none.
  engine::GameObject* SoldatoAvversarioTrovato(engine::Vector3 posizione) const;
  bool IsSoldatoAvversario(const engine::GameObject* oggetto) const;
  // The point i of the sampled line of fire.
  engine::Vector3 PuntoRaggio(int i) const;
  bool cpuAttivo() const { return cpu; }

  void Start() override;
  void Update() override;

  static void Reflect(engine::Reflector<Bombarda>& r);

 private:
  bool PuoGiocare() const;
  void PassoCPU();
};

}  // namespace Quorvane::Vessaros::Bombarda
