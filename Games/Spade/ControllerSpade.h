#pragma once
// The sword-throwing duel.
//
// Each player has one sword at a time in their half (red below, blue above). A player grabs it
// with a finger, drags it around their half and throws it with a flick: it flies 40 units along
// the flick. A blade that reaches a target (tagged "Porta") scores one point for the sword's owner;
// two blades that meet both break. Letting go without a flick withdraws the sword. After every
// throw or withdrawal a new sword slides in. The first to `punteggioPerVincere` wins. Against the
// computer blue's sword is taken by CPU_Spada, which holds it for a time drawn from the
// difficulty's range and flicks it at one of two aiming points, and which answers a red throw at
// once four times in ten.
//
// The template (Resources/31_SPADE.json) authors the camera (size 15: the swords rest at y -13 and
// 13), the field's touch area that hands every held finger to the swords, the two sword templates
// (one half template placed twice), the four targets at the far edges, the computer's finger and
// aiming points, its holding-time ranges, the sounds and the target to win. A template with a
// missing piece, a holding range that is not 0 <= min <= max or no score to win is refused with
// an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "shell/Livello/ControllerLivello.h"

class Tocco;

namespace Quorvane::Vessaros::Spade {

class CPU_Spada;
class Spada;

class ControllerSpade : public ControllerLivello {
 public:
  engine::Vector2 intervalloSogliaPrimaDiLanciareCPUEasy{2, 3}, intervalloSogliaPrimaDiLanciareCPUMedium{1, 2},
      intervalloSogliaPrimaDiLanciareCPUHard{0.5f, 1};  // seconds of holding before a throw
  engine::Ref<engine::GameObject> containerSpade;  // parent of every sword and broken piece
  engine::Ref<engine::GameObject> telecamera;
  engine::Ref<Spada> prefabSpadaRossa, prefabSpadaBlu;
  std::vector<ClipAudio> suoniSwish, suoniClang;
  ClipAudio suonoBersaglio;
  engine::Ref<CPU_Spada> scriptCPU;

  // ---- run-time ----
  engine::Ref<Spada> spadaRossa, spadaBlu;  // each player's current sword
  engine::Ref<Spada> spadaLanciataRossa, spadaLanciataBlu;
  engine::ResetOnCopy<int> toccoRossoAttivo = 0, toccoBluAttivo = 0;
  engine::ResetOnCopy<engine::Vector3> posizioneInizialeTelecamera;

  void Awake() override;

  float PrendiSogliaPrimaDiLanciare() const;
  void CreaSpada(Giocatore g);
  void BersaglioColpito(Giocatore bersaglioColpito, engine::Transform* bersaglio);
  void ScuotiCamera(float tempoTotale);
  void SpadaLanciata();
  void LanciaSpadaRossa();
  void OnKeep(Tocco* tocco);

  static void Reflect(engine::Reflector<ControllerSpade>& r);

 private:
  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
};

}  // namespace Quorvane::Vessaros::Spade
