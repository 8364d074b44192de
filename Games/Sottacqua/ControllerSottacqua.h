#pragma once
// Underwater: two fish swim through a course that scrolls to the right, the camera speeding up
// with play time. Each player steers a fish with the stick of their own half (red's fish in the
// lower part of the water, blue's in the upper); the course is built ahead of the camera from
// blocks of piranhas, corals and bubbles, drawn from the easy set at first, then the medium one,
// then the hard one as the course's progress grows to 1 over secondiPerDifficoltaMassima s. A
// piranha or a coral costs lives (the scores show them); the fish whose lives run out loses.
// There is no time limit. Against the computer the blue fish heads for the gaps ahead.
//
// The template (Resources/54_SOTTACQUA.json) authors the camera under its moving holder (with the
// left edge marker, the shaker and the walls that keep the fish in the water), the two fish (one
// sub-template placed twice), the three block sets (inactive templates under "Modelli"), the
// camera speed range and curve, the lives and the computer's re-aim intervals. A template without
// its fish, camera holder, left edge, block holder or any block, with an empty block set, a block
// template without its BloccoOstacoliSottacqua, lives, a block length, a progress time or a fish
// speed cap that is not above 0, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Sottacqua/BloccoOstacoliSottacqua.h"
#include "Games/Sottacqua/PesceSottacqua.h"
#include "engine/math/Curve.h"
#include "shell/Livello/ControllerLivello.h"
#include "toolkit/Comportamenti/Muovi.h"
#include "toolkit/Comportamenti/Shaker.h"

namespace Quorvane::Vessaros::Sottacqua {

class ControllerSottacqua : public ControllerLivello {
 public:
  float velocitaMovimentoCamera = 0;
  int vitaMassima = 3;
  float distanzaBlocchi = 6;
  int numeroBlocchiConsecutiviDaCreare = 3;
  float secondiPerDifficoltaMassima = 60;
  engine::Vector2 intervalloVelocitaCamera{1, 3};
  engine::Curve curvaVelocitaCamera;
  float frequenzaControlloCPUEasy = 1, frequenzaControlloCPUMedium = 0.5f, frequenzaControlloCPUHard = 0.1f;
  engine::Ref<engine::Transform> containerBolle;
  engine::Ref<PesceSottacqua> pesceRosso, pesceBlu;
  engine::Ref<engine::Transform> containerCamera;
  engine::Ref<engine::Transform> posizioneBordoSinistro;
  engine::Ref<Shaker> shakerCamera;
  std::vector<engine::Ref<::Muovi>> listaMovimentoPirana;
  engine::Ref<engine::Transform> containerBlocchi;
  std::vector<engine::Ref<engine::GameObject>> prefabBlocchiFacili, prefabBlocchiMedi, prefabBlocchiDifficili;

  // ---- run-time ----
  engine::ResetOnCopy<float> timerGioco = 0;
  engine::ResetOnCopy<float> difficoltaPercorso = 0;
  engine::ResetOnCopy<int> blocchiCreati = 0;
  engine::ResetOnCopy<engine::Vector3> spawnerBlocchi;

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void LateUpdate() override;

  // A block of the set for the course's progress at the next free slot, and the slot moves on.
  void CreaBlocco();
  // Every piranha movement of listaMovimentoPirana gets a random phase.
  void RandomizzaPirana();

  static void Reflect(engine::Reflector<ControllerSottacqua>& r);

 private:
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Sottacqua
