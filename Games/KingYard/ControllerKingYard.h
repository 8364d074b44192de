#pragma once
// King of the yard: a garden on a split screen, each half's camera following one player's
// character (red below, blue above, its camera turned to face it). A crown lies in the yard;
// whoever touches it first wears it and scores one point for every full second worn. Touching
// the wearer steals the crown and knocks the wearer back (no second theft for tempoInvincibilita
// seconds). Mud slows a character, an energy drink that turns up at one of its spots every
// tempoEnergyDrink seconds without one speeds it up, and a lawnmower roaming areaTagliaerba
// flings away whoever it meets. The first to punteggioPerVincere points wins.
//
// Each character is the cops-and-robbers runner steered by its player's stick (keep on the
// physics step bound to Personaggio.Corri, release to Personaggio.Fermati). The runners wait for
// the countdown; against the computer blue's stick is hidden and its PersonaggioCPU steers it.
//
// Cameras: each TelecameraFollow keeps its centre inside areaClampGiardino, which the template
// shrinks once by the half-extents of a camera view: a marker pinned to the right edge of red's
// camera (AncoraAiBordi, at its creation) hands itself to CalcolaAreaGiardinoClampata, its local
// x being the view's half width; the cameras stay put until then.
//
// The template (Resources/56_KINGYARD.json) authors the yard, the two boxes with their corner
// objects, the mud, crown, drink and mower trigger areas (each with its PowerUpYard), the drink
// spots, the two cameras and the tuning. A template without a character or runner, with no drink
// spot, with a computer that tries no direction, with a mower leg or a speed cap that is not above
// 0, or with the boxes' corners missing is refused with an error naming the field, and the game
// closes.
#include <string>
#include <vector>

#include "Games/KingYard/GiocatoreKingYard.h"
#include "PeltoFramework/Libreria/Box.h"
#include "PeltoFramework/Libreria/RandomizerNonRipete.h"
#include "shell/Livello/ControllerLivello.h"

class Transizione;

namespace engine {
class Camera;
}

namespace Quorvane::Vessaros::KingYard {

class ControllerKingYard : public ControllerLivello {
 public:
  float velocitaMovimentoTagliaerba = 0.4f;  // seconds per unit of the mower's travel
  float tempoEnergyDrink = 10;
  float tempoInvincibilita = 1;
  engine::Ref<Transizione> corona;  // lying in the yard
  engine::Ref<engine::Transform> audioListener;
  engine::Ref<GiocatoreKingYard> giocatoreRosso, giocatoreBlu;
  Box areaClampGiardino, areaTagliaerba;
  bool areaRicalcolata = false;
  engine::Ref<engine::Camera> telecamera;
  engine::Ref<engine::Transform> tagliaErba;
  engine::Ref<Transizione> energyDrink;
  engine::Ref<engine::Transform> divisore;
  std::vector<engine::Ref<engine::Transform>> posizioniEnergyDrink;

  // ---- run-time ----
  RandomizerNonRipete randomizerPosizioniEnergyDrink{0, 1};
  engine::ResetOnCopy<bool> isEnergyDrinkAttivo = false;
  engine::ResetOnCopy<float> timerEnergyDrink = 0, timerInvincibilita = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;
  void FixedUpdate() override;

  void Tagliaerba();  // one leg of the mower
  void PrendiEnergyDrink();
  void BloccaTutto();
  float PrendiDistanzaGiocatori() const;
  GiocatoreKingYard* PrendiGiocatoreInverso(Giocatore giocatore) const;
  void CalcolaAreaGiardinoClampata(engine::Ref<engine::Transform> raggioTransform);

  static void Reflect(engine::Reflector<ControllerKingYard>& r);

 private:
  std::string ErroreTemplate() const;
  void Furto();
};

}  // namespace Quorvane::Vessaros::KingYard
