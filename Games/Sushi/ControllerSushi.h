#pragma once
// The sushi-plate chopsticks.
//
// A round plate spins between the players with four pieces on it. Each player's chopsticks pinch
// at a fixed spot over the rim: a tap closes them, and a piece caught there flies to the player's
// mouth and scores 1, or 3 for an onigiri; a pinch that catches nothing costs
// `puntiInMenoPerErrore` (never below 0). When the four pieces are eaten the plate stops, is
// filled again and spins at a slightly varied speed. The first to `punteggioPerVincere` wins at
// once. Against the computer blue pinches, as a piece comes towards its spot at full spin, with
// the chance `difficoltaCPU` (its strength when the game starts), and pinches blindly every
// `sogliaErroreCPU` seconds of its setting.
//
// The template (Resources/34_SUSHI.json) authors the plate with its spin and speed blur, the four
// places of the pieces and the piece's template, the two chopsticks (one sub-template placed
// twice, blue's turned 180 degrees) with their markers, mouths, labels, miss flash and touch
// areas, the trigger that offers the computer its pinch, the sounds and the camera. A template
// without exactly four places, a piece template or a pair of chopsticks, with the blur's range
// upside down, or with a pause of the computer's that is not positive, is refused with an error
// naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Sushi/BacchetteSushi.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

class Rotazione;

namespace Quorvane::Vessaros::Sushi {

class BlurRadialeSushi;

class ControllerSushi : public ControllerLivello {
 public:
  static constexpr int kPezzi = 4;

  float velocitaRotazione = -6;   // the plate's spin, Rotazione units (x 100 degrees per second)
  int puntiInMenoPerErrore = 2;   // points an empty pinch costs
  float difficoltaCPU = 0.2f;     // the computer's chance to pinch, set once at creation
  ValoreDifficolta sogliaErroreCPU;  // seconds between the computer's blind pinches, by setting
  engine::Ref<BacchetteSushi> giocatoreBlu, giocatoreRosso;
  engine::Ref<Rotazione> scriptRotazione;  // the plate's spin
  std::vector<ClipAudio> suoniErrore, suoniPreso, suoniPresoOnigiri, suoniChomp;
  engine::Ref<engine::GameObject> telecamera;
  std::vector<engine::Ref<engine::Transform>> posizioniInizialiPezzi;  // exactly four
  engine::Ref<engine::GameObject> prefabSashimi;
  engine::Ref<engine::GameObject> cerchioInMezzo, cerchioInMezzoBordo;  // the dish in the middle
  engine::Ref<BlurRadialeSushi> blur;

  // ---- run-time ----
  engine::ResetOnCopy<int> numeroPezziInGioco = 0;
  engine::ResetOnCopy<float> sogliaErroreCPURicavata = 0;
  engine::ResetOnCopy<float> timerErroreCPU = 0;
  engine::ResetOnCopy<std::vector<engine::Ref<engine::GameObject>>> pezziInCampo;  // one slot per place
  engine::ResetOnCopy<bool> isCreatingPezzi = false;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  engine::Routine InizializzaCoroutine();
  // An empty pinch of the player.
  void Mancato(Giocatore giocatore);
  // A caught piece has reached the player's mouth.
  void TogliPezzo(Giocatore giocatore, bool isOnigiri);
  void PezziFiniti();
  engine::Routine PezziFinitiCoroutine();
  void CreaPezzi();
  engine::Routine CreaPezziCoroutine();
  // The plate's spin now.
  float VelocitaPiatto() const;
  void SetVelocitaPiatto(float valore);

  static void Reflect(engine::Reflector<ControllerSushi>& r);

 private:
  std::string ErroreTemplate() const;
  Tween::Ptr TweenVelocitaPiatto(float da, float a, float tempo);
};

}  // namespace Quorvane::Vessaros::Sushi
