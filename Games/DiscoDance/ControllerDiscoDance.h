#pragma once
// The rhythm dance-off: one song.
//
// Two speakers send notes in pairs: every note from a speaker is one red note travelling down to
// red's dancer and one blue note travelling up to blue's. Each dancer has a pad under each
// speaker; tapping a pad while an own note is within its reach takes the furthest one along and
// scores 1, tapping with none in reach costs 1 (never below 0) and throws a tomato, and a note
// that runs past only throws a tomato. The rhythm rises from 0 to 1 while the song plays and
// raises the note speed, the note density (the wave table of CreaNota), the music's pitch and the
// dancers' speed. When the song ends the higher score wins, 2 s later, through this game's own
// Vittoria; a tie plays the song again at the rhythm reached. Against the computer blue's pads
// decide once on each note in reach, with the computer's strength (elastic by the score, before
// every wave) as their chance.
//
// The template (Resources/32_DISCODANCE.json) authors the song, the two speakers with their four
// note pools, the four pads, the two dancers with their tomatoes, the glittering floor and the six
// ranges (the value at rhythm 0, the value at rhythm 1). A template with a missing piece, a pad
// of the wrong owner, wave intervals or note speeds that are not positive, or a note pool too
// small to hold every note of its colour that can be in flight at once (a note a pool adds later
// is in no speaker's list and would never move), is refused with an error naming the field, and
// the game closes.
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "shell/Livello/ControllerLivello.h"

namespace engine {
class AudioSource;
}
class SpriteGroup;

namespace Quorvane::Vessaros::DiscoDance {

class Altoparlante;
class GiocatoreDiscoDance;

class ControllerDiscoDance : public ControllerLivello {
 public:
  float ritmo = 0;                 // the rhythm, 0 to 1
  float velocitaAumentoRitmo = 10;  // rise of the rhythm per second of play
  float velocitaNote = 10;         // units per second; follows the rhythm
  float intervalloSpawnNote = 1;   // seconds between note waves; follows the rhythm
  float coordinataNotaPersa = 20;  // a blue note above +this, a red note below -this, is lost
  engine::Vector2 limitiVelocitaNote{4, 9}, limitiVelocitaBallerino{1, 1.6f}, limitiPitchMusica{1, 1.25f},
      limitiTempoLuccichio{1, 4}, limitiScalaAltoparlante{1, 2.5f}, limitiIntervalloSpawnNote{0.8f, 0.3f};
  engine::Ref<engine::AudioSource> musica;
  engine::Ref<SpriteGroup> pavimento;
  engine::Ref<GiocatoreDiscoDance> giocatoreRosso, giocatoreBlu;
  engine::Ref<Altoparlante> altoparlanteDestra, altoparlanteSinistra;

  // ---- run-time ----
  engine::ResetOnCopy<int> poolInizializzati = 0;  // note pools ready so far (of 4)
  engine::ResetOnCopy<bool> tuttiPoolInizializzati = false;
  engine::ResetOnCopy<float> deltaTime = 0;  // this frame's time step, for the speakers
  engine::ResetOnCopy<float> tempoLuccichio = 0, modificatoreLuccichio = 1, velocitaScalaAltoparlanti = 1;
  engine::ResetOnCopy<float> timerSpawnNote = 0;
  engine::ResetOnCopy<bool> isCanzoneFinita = false;  // the song has ended and is being judged
  engine::ResetOnCopy<int> round = 0;                 // note waves so far

  // The base's Vittoria stays reachable beside this game's own.
  using ControllerLivello::Vittoria;

  void Awake() override;
  void Start() override;
  void Inizializza() override;
  void Update() override;

  void ImpostaRitmo(float valore);
  void AggiornaRitmo();
  void PoolInizializzato();
  void CreaNota();
  void Punto(Giocatore g);
  void Errore(Giocatore g);
  void FineCanzone();
  engine::Routine FineCanzoneCoroutine();
  // Ends the game with that winner: straight to the shell, then no more taps.
  void Vittoria(Giocatore giocatore);

  static void Reflect(engine::Reflector<ControllerDiscoDance>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  // A speaker chosen by one draw: the left one below 0.5.
  Altoparlante* LatoACaso() const;
  void Balla(bool balla);
};

}  // namespace Quorvane::Vessaros::DiscoDance
