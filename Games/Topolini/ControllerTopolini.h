#pragma once
// The mice, the cheese and the cat's paws.
//
// Two mice share the kitchen floor. A mouse spins on the spot until its player holds a finger on
// their half, then runs straight ahead until the finger lifts (Topolino). The cheese appears at a
// random point of `areaFormaggio` more than 4.5 units from both mice, `sogliaFormaggio` seconds
// after the last one went (also during the countdown); the mouse that touches it scores a point.
// Cat's paws come in from the sides and slam down (ZampaGatto): a mouse caught by the slam is
// stunned for 3 s. Between the countdown's end and the victory the paws come every
// `intervalloTimerZampe` seconds (a draw in that range), times 1.5 at the start falling to 0.2
// at `tempoMatchPerDifficoltaMassima` seconds of play; each entry picks one of `zampe` at random,
// trying again twice when it is busy. The first to `punteggioPerVincere` wins and both mice stop.
//
// The template (Resources/33_TOPOLINI.json) authors the floor and its walls, the paws (one
// sub-template, Topolini/Zampa, placed in four lanes), the cheese with its appear and disappear
// transitions, and the two sides (one sub-template, Topolini/Meta, placed twice, blue's turned 180
// degrees) with the mice and their touch areas. A template without a mouse, the cheese or a paw
// (or one missing a part it moves), with a ramp time that is not positive or a paw pause upside
// down, is refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "Games/Topolini/FormaggioTopolini.h"
#include "Games/Topolini/Topolino.h"
#include "Games/Topolini/ZampaGatto.h"
#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Libreria/Box.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Topolini {

class ControllerTopolini : public ControllerLivello {
 public:
  engine::Vector2 intervalloTimerZampe{1.5f, 3};  // seconds between paws (min, max)
  float tempoMatchPerDifficoltaMassima = 15;      // seconds of play to the fastest paws
  float sogliaFormaggio = 1;                      // seconds before a new cheese
  ClipAudio suonoFormaggioSpawnato;
  engine::Ref<engine::GameObject> containerZampe;
  Box areaFormaggio;
  engine::Ref<Topolino> topoRosso, topoBlu;
  std::vector<engine::Ref<ZampaGatto>> zampe;
  engine::Ref<FormaggioTopolini> formaggio;

  // ---- run-time ----
  engine::ResetOnCopy<float> progressoMatch = 0;
  engine::ResetOnCopy<float> timerZampa = 0, sogliaTimerZampa = 0;
  engine::ResetOnCopy<float> timerDifficoltaMassima = 0, timerFormaggio = 0;

  void Awake() override;
  void Inizializza() override;
  void Update() override;

  void PrendiSogliaZampa();
  bool IsFormaggioAttivo() const;
  void Punto(Giocatore giocatore);
  void EntraZampa();

  static void Reflect(engine::Reflector<ControllerTopolini>& r);

 private:
  std::string ErroreTemplate() const;
  void CompariFormaggio();
};

}  // namespace Quorvane::Vessaros::Topolini
