#pragma once
// Archery. Two archers face each other across the split screen, red at the bottom and blue at the
// top, and shoot at one shared layout of targets in the middle. Each drags on their own touch area
// to aim and draw and lets go to shoot (ArcoArchery); an arrow flies straight on through every
// target it meets, and each target destroyed is a point for its shooter. When the layout's last
// target falls, or at the first end of a flight after both players have shot every arrow the
// layout gave them, a layout drawn at random (the same one may come again) replaces it with fresh
// quivers. The first to punteggioPerVincere wins at once. Against the computer the blue bow aims
// and shoots by itself.
//
// The template (Resources/11_ARCHERY.json) authors the camera, the field, the side walls the
// computer's ray meets, the layouts under containerSchemi (each a SchemaArchery with its targets
// as children and its arrows per player), the two bows (one sub-template, Archery/Arco, placed
// twice, blue's turned 180 degrees) with their touch areas, strings, quivers and arrow pools, and
// the target sounds. Arrows fly on the layer that rays ignore and make no contact with each other,
// the walls or the touch areas. A template with a missing piece, no layout, a layout without a
// target or with fewer than one arrow a player, a bow of the wrong player, or no target score is
// refused with an error naming the field, and the game closes.
#include <string>
#include <vector>

#include "PeltoFramework/Base/AudioManager.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"

namespace Quorvane::Vessaros::Archery {

class ArcoArchery;
class SchemaArchery;

class ControllerArchery : public ControllerLivello {
 public:
  engine::Ref<engine::GameObject> containerSchemi;  // the parent of every layout
  std::vector<engine::Ref<SchemaArchery>> schemi;    // collected when the game is created
  engine::Ref<ArcoArchery> arcoRosso, arcoBlu;
  std::vector<ClipAudio> suonoBersaglio;  // one at random per destroyed target

  // ---- run-time ----
  engine::ResetOnCopy<int> bersagliInCampo = 0;  // targets of the active layout still standing
  engine::ResetOnCopy<engine::Ref<SchemaArchery>> schemaAttivo;

  void Awake() override;

  void IniziaSchema();
  void FrecciaLanciata();
  void FineSchema();
  void BersaglioDistrutto(Giocatore giocatore);
  engine::Routine CambiaSchema();
  void DisattivaSchemi();
  bool isCambiandoSchema() const { return run_.cambiando; }

  static void Reflect(engine::Reflector<ControllerArchery>& r);

 private:
  struct Run {
    bool cambiando = false;
  };
  engine::ResetOnCopy<Run> run_;

  // The first field of the template that cannot be used, or empty.
  std::string ErroreTemplate() const;
  std::string ErroreArco(const ArcoArchery* arco, const char* nome, Giocatore giocatore) const;
  engine::Routine Avvio();
};

}  // namespace Quorvane::Vessaros::Archery
