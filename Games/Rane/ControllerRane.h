#pragma once
// The frogs on turning lily pads.
//
// Two frogs sit on lily pads that turn with them, the turning reversing at every jump. A touch of
// the player's half makes the frog jump straight ahead: onto a pad along its path, or into the
// water, which costs a point (never below 0). Insects appear at fixed spots: a fly touched scores
// 1, a dragonfly (one spawn in five) 5. The first to `punteggioPerVincere` wins. Against the
// computer blue's frog decides at intervals set by the difficulty (valoreSogliaCPU).
//
// Every sogliaSpawnMinima to sogliaSpawnMassima seconds, from the game's creation on, a spot drawn
// without repetition gets an insect unless it is taken; more than moscheMassimeContemporaneamente
// insects out stop the spawns (so one more than the cap can be out).
//
// The template (Resources/41_RANE.json) authors the pond with its pads, the insect spots and their
// two pools, the two frogs (one sub-template placed twice, blue's turned 180 degrees) with their
// spawn points and touch areas, and the computer's intervals. A template without insect spots or
// pools, with a spawn pause that is not positive or upside down, or with an interval of the
// computer's that is not positive (timers keep the remainder of a division by them), is refused
// with an error naming the field, and the game closes.
#include <optional>
#include <string>
#include <vector>

#include "Games/Rane/Rana.h"
#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "shell/Livello/ControllerLivello.h"

class PoolSystem;

namespace Quorvane::Vessaros::Rane {

class ControllerRane : public ControllerLivello {
 public:
  // One insect spot: the insect in it (or none), the spot, whether it is taken.
  struct PosizioneMosca {
    engine::Ref<engine::GameObject> mosca;
    engine::Ref<engine::GameObject> posizione;
    bool occupata = false;
    explicit PosizioneMosca(engine::GameObject* spot) : posizione(spot) {}
  };

  float sogliaSpawnMinima = 3, sogliaSpawnMassima = 6;  // seconds between insect spawns
  int moscheMassimeContemporaneamente = 5;
  ValoreDifficolta valoreSogliaCPU;  // the computer's decision interval by setting, seconds
  engine::Ref<Rana> ranaBlu, ranaRossa;
  std::vector<engine::Ref<engine::GameObject>> posizioniSpawnMosca;
  engine::Ref<PoolSystem> poolMosche, poolLibellule;

  // ---- run-time ----
  engine::ResetOnCopy<std::vector<PosizioneMosca>> posizioniMosca;  // one per spot, same order
  engine::ResetOnCopy<float> timerSpawn = 0, sogliaSpawn = 0;
  engine::ResetOnCopy<std::optional<RandomizerNonRipete>> randomizzatore;  // over the spots, built at creation

  void Awake() override;
  void Update() override;

  void CompariMosca();
  int ContaMosche() const;
  void SvuotaPosizioniLibere();
  void SpawnaMosca(PosizioneMosca& posizione);
  void ImpostaSogliaSpawn();

  static void Reflect(engine::Reflector<ControllerRane>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Rane
