#include "shell/Promozione/CrossPromotion.h"

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/ui/Text.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

std::vector<const GiocoMoreGames*> CrossPromotion::Idonei() const {
  const bool sorellaAmmessa = GiocoMoreGames::CrossPromoNembrio();
  const std::string sorella = engine::Settings::Get(kSettingPacchettoSorella);
  std::vector<const GiocoMoreGames*> out;
  for (const GiocoMoreGames& g : listaGiochi) {
    if (!g.chiavePromozione.empty() && engine::Prefs().HasKey(g.chiavePromozione)) continue;
    if (engine::Device::IsPackageInstalled(g.bundleId)) continue;
    if (!g.ControllaSeRequisitiOK()) continue;
    if (!sorellaAmmessa && !sorella.empty() && g.bundleId == sorella) continue;
    out.push_back(&g);
  }
  return out;
}

void CrossPromotion::MostraAppCrossPromotion(int accensioniGiaFatte) {
  const int n = accensioniNecessarie;
  if (n <= 0 || accensioniGiaFatte % n != 0) return;
  const std::vector<const GiocoMoreGames*> idonei = Idonei();
  if (idonei.empty()) return;
  const GiocoMoreGames& g = *idonei[static_cast<size_t>(accensioniGiaFatte / n) % idonei.size()];
  if (auto* i = interfaccia.get()) TransizioneExtensionMethod::Appari(i);
  if (auto* t = scrittaNomeGioco.get()) t->text = g.titoloGioco;
  if (auto* v = video.get()) {
    v->ApplicaThumbnail(g.thumbnail);
    if (auto* p = v->videoPlayer.get()) p->clip = g.videoClip;
  }
  if (!g.chiavePromozione.empty()) {
    engine::Prefs().SetInt(g.chiavePromozione, 1);
    engine::Prefs().Save();
  }
  giocoDaPubblicizzare = g;
}

void CrossPromotion::BottoneNonMiInteressaPremuto() {
  if (auto* i = interfaccia.get()) TransizioneExtensionMethod::Scompari(i, true);
}

void CrossPromotion::BottoneGuardaAppPremuto() {
  if (giocoDaPubblicizzare && !giocoDaPubblicizzare->LinkNegozio().empty())
    engine::Application::OpenURL(giocoDaPubblicizzare->LinkNegozio());
  if (auto* i = interfaccia.get()) TransizioneExtensionMethod::Scompari(i, true);
}

void CrossPromotion::Reflect(engine::Reflector<CrossPromotion>& r) {
  ENGINE_FIELDS(r, accensioniNecessarie, listaGiochi, interfaccia, video, scrittaNomeGioco);
  r.Method("BottoneNonMiInteressaPremuto", &CrossPromotion::BottoneNonMiInteressaPremuto)
      .Method("BottoneGuardaAppPremuto", &CrossPromotion::BottoneGuardaAppPremuto);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::CrossPromotion, engine::Component)
