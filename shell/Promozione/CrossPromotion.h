#pragma once
// The cross-promotion panel offered at start-up on every accensioniNecessarie-th launch: one not
// yet installed app of the list, going round the eligible ones from launch to launch. An app shown
// with a marker key is never offered again. An interval of 0 or less offers nothing.
#include <optional>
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

  int accensioniNecessarie = 15;
  std::vector<GiocoMoreGames> listaGiochi;
  engine::Ref<engine::GameObject> interfaccia;
  engine::Ref<VideoStreaming> video;
  engine::Ref<engine::Text> scrittaNomeGioco;
  std::optional<GiocoMoreGames> giocoDaPubblicizzare;

  // The entries that may be offered now, in list order.
  std::vector<const GiocoMoreGames*> Idonei() const;
  void MostraAppCrossPromotion(int accensioniGiaFatte);
  void BottoneNonMiInteressaPremuto();
  void BottoneGuardaAppPremuto();

  static void Reflect(engine::Reflector<CrossPromotion>& r);
};

}  // namespace Quorvane::Vessaros
