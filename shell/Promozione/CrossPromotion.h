#pragma once
// The cross-promotion panel offered at start-up on every accensioniNecessarie-th launch: one not
// yet installed app of the list, going round the eligible ones from launch to launch. An app shown
// with a marker key is never offered again. An interval of 0 or less offers nothing.
//
// The panel is also the resource template "CrossPromotion", which a menu button creates on demand
// (IstanziaRisorsa): a copy that starts with its panel already shown and no app offered yet fills
// it with the first eligible app (the first of the list when none is), storing no marker key.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "shell/Promozione/GiocoMoreGames.h"

class VideoStreaming;
namespace engine {
class Text;
}

namespace Quorvane::Vessaros {

class CrossPromotion : public engine::Component {
 public:
  // The package id of the sibling product, offered only while the remote switch is on.
  static constexpr const char* kSettingPacchettoSorella = "promo.siblingPackage";
  // The sibling's package id while the setting is absent.
  static constexpr const char* kPacchettoSorellaPredefinito = "com.quorvane.nembrio";

  int accensioniNecessarie = 15;
  std::vector<std::shared_ptr<GiocoMoreGames>> listaGiochi;
  engine::Ref<engine::GameObject> interfaccia;
  engine::Ref<VideoStreaming> video;
  engine::Ref<engine::Text> scrittaNomeGioco;
  std::shared_ptr<const GiocoMoreGames> giocoDaPubblicizzare;

  // The entries that may be offered now, in list order.
  std::vector<const GiocoMoreGames*> Idonei() const;
  void MostraAppCrossPromotion(int accensioniGiaFatte);
  void BottoneNonMiInteressaPremuto();
  void BottoneGuardaAppPremuto();

  void Start() override;
  static void Reflect(engine::Reflector<CrossPromotion>& r);

 private:
  // Fills the panel with `g` and remembers it.
  void Mostra(const GiocoMoreGames& g);
};

}  // namespace Quorvane::Vessaros
