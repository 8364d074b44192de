#pragma once
// One character of cops and robbers: its role (guard with a torch, or thief with a money sack),
// the thief's light-and-shadow state and pickups, and the computer player that steers blue.
//
// Roles. ImpostaPersonaggio puts a role on: the character goes back to its start, the arm holds
// the torch (guard) or the sack (thief), hat, sleeves and clothes change, and the runner takes the
// role's force and speed cap. Only the thief reacts to the yard: inside the guard's beam (a
// trigger tagged "Porta") and outside every shadow (triggers tagged "Proiettile") it runs at 0.4
// of its force and cap; it collects coins ("Palla", 1 point) and banknotes ("Muro", 3 points);
// touching the guard ("Player") is a capture.
//
// The computer player (blue, CPU) steers through the runner's Corri, the call a stick makes, on
// each physics step while the game accepts input:
// - as thief it flees the guard when nearer than sogliaFugaDallaGuardia; else, unlit or in a
//   shadow, it goes for the nearest pickup (banknotes first among equals); lit, once a second it
//   runs sideways out of the beam, toward whichever side ray (of length 20, an empty ray counting
//   as 20) reaches farther;
// - as guard it alternates, in periods of 0.5 to 1.5 s, between chasing red (a push of
//   difficoltaCalcolata) and wandering in a random direction.
// Its steering follows the wanted direction at 25 per second.
#include <memory>
#include <vector>

#include "Games/GuardieLadri/Personaggio.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class CopiaAttributi;

namespace engine {
class AudioSource;
class Collider2D;
class ParticleSystem;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::GuardieLadri {

class ControllerGuardieLadri;

class PersonaggioGuardieLadri : public engine::Component {
 public:
  enum class TipoGuardieLadri { Guardia = 0, Ladro = 1 };
  enum class Stato { FugaDallaGuardia = 0, FugaDalFascio = 1, RaccoltaMonete = 2 };

  TipoGuardieLadri ruolo = TipoGuardieLadri::Guardia;  // the authored role is the first match's
  engine::Ref<Personaggio> personaggio;
  bool CPU = false;  // set for blue when the game is created
  float velocitaMassimaLadro = 10, velocitaLadro = 800;
  float velocitaMassimaGuardia = 5, velocitaGuardia = 400;
  float sogliaFugaDallaGuardia = 3;
  engine::LayerMask raycastLayerMask;  // what the computer thief's side rays hit
  engine::Ref<ControllerGuardieLadri> controller;
  engine::Ref<engine::Transform> braccio;
  engine::Ref<engine::SpriteRenderer> rendererCappello, rendererBraccioDestro, rendererBraccioSinistro, rendererBusto,
      rendererGambaDestra, rendererGambaSinistra;
  std::vector<engine::Ref<engine::SpriteRenderer>> rendererManiche;
  std::shared_ptr<engine::Sprite> cappelloLadro, cappelloGuardia, manicaLadro, manicaGuardia;
  engine::Color coloreLadro, coloreGuardia;
  engine::Ref<engine::Transform> attaccoBraccioGuardia, attaccoBraccioLadro;
  engine::Ref<CopiaAttributi> scriptCopiaAttributi;
  engine::Ref<engine::Transform> fascioLuce, torcia, saccoSoldi;
  engine::Ref<engine::ParticleSystem> gocceSudore;
  engine::Ref<engine::AudioSource> tremolio;
  ClipAudio suonoMonetaPresa;
  float tempoMassimoPerRaccogliereMoneta = 5;

  // ---- run-time ----
  engine::ResetOnCopy<Stato> stato = Stato::RaccoltaMonete;
  engine::ResetOnCopy<engine::Ref<engine::GameObject>> monetaPiuVicina;
  engine::ResetOnCopy<float> timerPosizioneRandom = 0, sogliaTimerRandom = 3;
  engine::ResetOnCopy<bool> insegui = false;
  engine::ResetOnCopy<engine::Vector2> direzioneVoluta, direzioneFuga;
  engine::ResetOnCopy<float> timerDecisione = 1;
  engine::ResetOnCopy<bool> isColpitoDalFascio = false, isInOmbra = false;
  engine::ResetOnCopy<float> timerTentaDiPrendereMoneta = 0;

  // ---- roles ----
  void ImpostaPersonaggio(TipoGuardieLadri nuovoRuolo);
  void ImpostaPersonaggioGuardia() { ImpostaPersonaggio(TipoGuardieLadri::Guardia); }
  void ImpostaPersonaggioLadro() { ImpostaPersonaggio(TipoGuardieLadri::Ladro); }
  bool IsLadro() const { return ruolo == TipoGuardieLadri::Ladro; }
  bool IsGuardia() const { return ruolo == TipoGuardieLadri::Guardia; }
  TipoGuardieLadri RuoloInverso() const { return IsLadro() ? TipoGuardieLadri::Guardia : TipoGuardieLadri::Ladro; }

  // Input on or off for the whole game (the controller's canTap), with this character's runner,
  // collision shape and body (kinematic while off); the character stops.
  void SetCanTap(bool valore);

  // The thief leaves (Nascosto) or enters (Scoperto) the lit state.
  void Nascosto();
  void Scoperto();

  // ---- the computer player, one physics step of `dt` seconds ----
  void PassoCPU(float dt);
  // The chase vector of the computer guard: toward red, times the computer's strength.
  engine::Vector2 VettoreInseguimento() const;
  // The distance a side ray of the computer thief reaches (20 when it hits nothing).
  float PortataRaggio(engine::Vector2 verso) const;

  Giocatore giocatore() const;
  engine::Vector2 Posizione2D() const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(engine::Collision2D& collision) override;

  static constexpr float kLunghezzaRaggio = 20;

  static void Reflect(engine::Reflector<PersonaggioGuardieLadri>& r);

 private:
  void PassoLadroCPU(float dt);
  void PassoGuardiaCPU(float dt);
  void PrendiSoldi(engine::Collider2D& soldi, int punti);
  void ScalaOggetto(engine::Transform* t, float scala);
  void AccendiFascio();
  bool IsFascioMio(const engine::Collider2D& c) const;

  engine::ResetOnCopy<engine::Vector3> posizioneIniziale;
  engine::ResetOnCopy<engine::Vector3> posizioneLocaleFascio;
};

}  // namespace Quorvane::Vessaros::GuardieLadri
