#pragma once
// Cops and robbers: a night-time chase in a yard among obstacles and potted plants, each player
// steering a character with the on-screen stick in their own half of the screen.
//
// In every match one character is the guard, whose torch beam slows the thief, and the other the
// thief, who collects the coins (1 point) and banknotes (3 points) that turn up at the spawn
// points, one every sogliaSpawnMoneta seconds, while the seconds counter runs down from
// durataPartita. A match ends at time-out, or 1 s after the thief touches the guard. The roles then
// swap; from the second match on, a match that ends with different totals ends the game in
// favour of the higher total, and equal totals start another match with the roles swapped again.
// Scores add up over all matches; the guard never scores.
//
// Wiring (the pattern of the steering games): each character is one sub-template placed twice
// (blue turned 180 degrees); each player's JoystickMobile, in its half of the screen, raises its
// keep event on the physics step with the direction, bound to the runner's Personaggio.Corri, and
// its release to Personaggio.Fermati. Against the computer blue's stick is hidden
// (controlliGiocatoreCPU) and blue's PersonaggioGuardieLadri calls the same Corri itself.
//
// The template (Resources/50_GUARDIELADRI.json) authors the yard (walls and obstacles on the
// layer of the computer thief's side rays), the shadows that turn away from the guard's torch
// (triggers tagged "Proiettile" on the LookAt objects of `ostacoli`), the spawn points, the coin
// and banknote pools, the cover, the counter, the two sticks and the tuning. A template without a
// character, with a speed cap that is not above 0, with a match length or pickup interval below 1
// s, without spawn points or without a pool is refused with an error naming the field, and the
// game closes.
#include <string>
#include <vector>

#include "Games/GuardieLadri/PersonaggioGuardieLadri.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

class LookAt;
class PoolSystem;

namespace engine {
class TextMesh;
}

namespace Quorvane::Vessaros::GuardieLadri {

class ControllerGuardieLadri : public ControllerLivello {
 public:
  int durataPartita = 45;     // seconds per match
  int sogliaSpawnMoneta = 5;  // seconds between pickups
  engine::Ref<PersonaggioGuardieLadri> personaggioRosso, personaggioBlu;
  engine::Ref<engine::Transform> fader;  // full-screen cover: open at scale 0, closed at 7
  engine::Ref<PoolSystem> poolMonete, poolBanconote;
  engine::Ref<engine::TextMesh> scrittaSecondi;
  std::vector<engine::Ref<engine::Transform>> postiSpawnMoneta;
  std::vector<engine::Ref<LookAt>> ostacoli;  // shadows that turn away from the guard's torch
  ClipAudio suonoCatturato;

  // ---- run-time ----
  engine::ResetOnCopy<int> timerMatch = 0;  // seconds left
  engine::ResetOnCopy<bool> matchInCorso = false;
  engine::ResetOnCopy<std::vector<bool>> postiSpawnMonetaOccupati;
  engine::ResetOnCopy<float> timerAggiornamento = 0;
  engine::ResetOnCopy<int> secondiSpawnMoneta = 0, moneteSpawnate = 0, quandoEsceLaBanconota = 0;
  engine::ResetOnCopy<int> match = 0;  // matches started
  RandomizerNonRipete randomizzatorePosizione{0, 1};

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  void IniziaMatch();
  void FineMatch(float tempoAttesa);
  engine::Routine MatchFinito(bool ultimoMatch, float tempoAttesa);
  // The thief touched the guard: the match ends 1 s later. False (and nothing happens) when no
  // match is running, so one capture counts once.
  bool GiocatoreCatturato(Giocatore giocatore);
  // The computer thief's targets: the nearest active pickup (banknotes looked at first, a later
  // one taking over only when strictly nearer), or the first active banknote other than the one
  // given. None when there is none.
  engine::GameObject* PrendiMonetaPiuVicina(engine::Vector3 posizione) const;
  engine::GameObject* PrendiNuovaMoneta(engine::GameObject* monetaDaEscludere) const;
  void ImpostaOstacoli(engine::Transform* target);

  static void Reflect(engine::Reflector<ControllerGuardieLadri>& r);

 private:
  std::string ErroreTemplate() const;
  void MostraSecondi();
  void SpawnaMoneta();
  void PerOgniSoldo(const std::function<void(engine::GameObject&)>& fai) const;
};

}  // namespace Quorvane::Vessaros::GuardieLadri
