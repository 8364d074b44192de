#pragma once
// The money tug game.
//
// Coins and, more rarely, banknotes appear on a table between red's safe (bottom) and blue's
// (top), one every `sogliaSpawn` seconds while at most three are on the table. Any finger that
// presses a piece of money hooks a claw into it and pulls; the piece moves toward the mean of all
// the pulls on it, so several fingers, of one player or of both, play tug of war over it. Money
// that touches a safe scores for that safe's owner, whoever pulled it: a coin 1 point, a banknote
// 3. A banknote pulled by two or more claws stretches, and stretched too far it tears and is lost
// to both. The first to `punteggioPerVincere` wins. Against the computer blue hooks claws of its
// own into new money, at most as many at once as its setting allows and after a reaction time
// drawn from its setting's range, and always pulls toward the top of the table (0, 10).
//
// The template (Resources/27_RUBASOLDI.json) authors the camera, the table with its touch area,
// the coin and banknote templates (each with its touch receiver, trigger area and follow speed)
// and the torn banknote, the claw pool, the side markers of new money, the two safes (one
// sub-template, Rubasoldi/Cassaforte, placed twice, blue's turned 180 degrees), the spawn
// particles, the computer's limits and reaction ranges, and the sounds. A template with a missing
// piece, money that takes fewer than three fingers, fewer claws than every finger the money can
// take plus the computer's largest claw limit, a reaction range upside down, a negative claw
// limit or no target score is refused with an error naming the field, and the game closes.
#include <memory>
#include <string>
#include <vector>

#include "Games/Rubasoldi/Trascinabile.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"
#include "toolkit/Tocco/Tocco.h"

class PoolSystem;

namespace engine {
class Camera;
class ParticleSystem;
}  // namespace engine

namespace Quorvane::Vessaros::Rubasoldi {

class Cassaforte;
class RampinoRubasoldi;

class ControllerRubasoldi : public ControllerLivello {
 public:
  // Declared for authored data; no rule uses it.
  struct CoppiaToccoOggetto {
    ToccoTenuto tocco;
    engine::Ref<engine::GameObject> oggetto;
  };

  int rampiniMassimiEasyModeCPU = 1, rampiniMassimiMediumModeCPU = 2, rampiniMassimiHardModeCPU = 3;
  engine::Vector2 intervalloTempoReazioneEasyCPU{1.5f, 2.5f}, intervalloTempoReazioneMediumCPU{0.9f, 1.6f},
      intervalloTempoReazioneHardCPU{0.4f, 0.9f};
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<PoolSystem> poolRampini;
  engine::Ref<engine::GameObject> prefabMoneta, prefabBanconota;
  engine::Ref<engine::Transform> latoSinistro, latoDestro;  // the x range of new money
  engine::Ref<engine::ParticleSystem> particellaSpawn;
  float sogliaSpawn = 5;  // seconds between two pieces of money
  engine::Ref<Cassaforte> cassaforteRossa, cassaforteBlu;
  engine::Ref<engine::GameObject> containerSoldi;  // parent of all money and torn banknotes

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<ToccoTenuto>> listaTocchiPresenti;  // every human touch that holds money
  engine::ResetOnCopy<std::vector<std::shared_ptr<Trascinabile::ToccoCPU>>> listaTocchiCPUPresenti;
  engine::ResetOnCopy<std::vector<engine::Ref<RampinoRubasoldi>>> rampini;  // the claw of each pooled object
  engine::ResetOnCopy<int> moneteInGioco = 0;
  engine::ResetOnCopy<bool> isSpawning = false;
  engine::ResetOnCopy<float> timerSpawn = 0;

  void Awake() override;
  void Start() override;
  void Update() override;

  int PrendiRampiniMassimiCPU() const;
  engine::Vector2 PrendiIntervalloTempoReazioneCPU() const;
  void PrendiRampini();
  void AggiungiTocco(Tocco* tocco);
  void AggiungiTocco(const std::shared_ptr<Trascinabile::ToccoCPU>& tocco);
  void RimuoviTocco(Tocco* tocco);
  void RimuoviTocco(const std::shared_ptr<Trascinabile::ToccoCPU>& tocco);
  RampinoRubasoldi* TrovaRampinoConToccoAssociato(const Tocco* tocco) const;
  RampinoRubasoldi* TrovaRampinoConToccoAssociato(const Trascinabile::ToccoCPU* tocco) const;
  void SpawnaOggetto();
  engine::Routine SpawnaOggettoCoroutine();
  // A piece was banked in the safe of `giocatore`.
  void Punto(Giocatore giocatore, int punti);
  void PrendiCPU(Trascinabile* moneta);

  static void Reflect(engine::Reflector<ControllerRubasoldi>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  RampinoRubasoldi* PrendiRampinoLibero();
};

}  // namespace Quorvane::Vessaros::Rubasoldi
