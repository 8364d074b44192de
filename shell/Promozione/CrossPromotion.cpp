/*
 * Picks one app from a list, fills the promotion panel with it and opens its store page on
 * request. Idonei filters the list, and its result is used in two ways: Start fills a panel that
 * is already visible, while MostraAppCrossPromotion chooses by launch count and brings the panel
 * in. Both go through Mostra, which remembers the chosen app for the store button.
 */
#include "shell/Promozione/CrossPromotion.h"

#include "PeltoFramework/Libreria/LettoreVideo.h"
#include "PeltoFramework/Libreria/VideoStreaming.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/ui/Text.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

std::vector<const GiocoMoreGames*> CrossPromotion::Idonei() const {
  const bool sorellaAmmessa = GiocoMoreGames::CrossPromoNembrio();
  // The setting can replace the default package name; if the result is empty, the sister-app
  // exclusion below does not apply.
  const std::string sorella = engine::Settings::Get(kSettingPacchettoSorella, kPacchettoSorellaPredefinito);
  std::vector<const GiocoMoreGames*> out;
  for (const auto& voce : listaGiochi) {
    const GiocoMoreGames* g = voce.get();
    if (!g) continue;
    // This key is written when an app is promoted by launch count, so that app is not offered
    // again. An app without a key can come back.
    if (!g->chiavePromozione.empty() && engine::Prefs().HasKey(g->chiavePromozione)) continue;
    if (engine::Device::IsPackageInstalled(g->bundleId)) continue;
    if (!g->ControllaSeRequisitiOK()) continue;
    if (!sorellaAmmessa && !sorella.empty() && g->bundleId == sorella) continue;
    out.push_back(g);
  }
  return out;
}

void CrossPromotion::Start() {
  // A copy made on demand comes with its panel shown and no app in it yet: it offers one at once.
  if (giocoDaPubblicizzare || !interfaccia || !interfaccia->activeSelf()) return;
  const std::vector<const GiocoMoreGames*> idonei = Idonei();
  const GiocoMoreGames* g = !idonei.empty() ? idonei.front() : nullptr;
  // With nothing eligible, the first non-null entry is shown anyway, because the panel is already
  // on screen and would otherwise stay unfilled.
  if (!g)
    for (const auto& voce : listaGiochi)
      if ((g = voce.get())) break;
  if (g) Mostra(*g);
}

void CrossPromotion::MostraAppCrossPromotion(int accensioniGiaFatte) {
  // Testing n first also avoids a remainder by zero; a count of zero or less turns the promotion
  // off.
  const int n = accensioniNecessarie;
  if (n <= 0 || accensioniGiaFatte % n != 0) return;
  const std::vector<const GiocoMoreGames*> idonei = Idonei();
  if (idonei.empty()) return;
  // Each promotion moves one place along the eligible list and wraps round. With n = 5 and three
  // eligible apps, launch 10 gives 10 / 5 = 2, the third app, and launch 15 gives 3 % 3 = 0, the
  // first.
  const GiocoMoreGames& g = *idonei[static_cast<size_t>(accensioniGiaFatte / n) % idonei.size()];
  if (auto* i = interfaccia.get()) TransizioneExtensionMethod::Appari(i);
  Mostra(g);
  // Recorded on showing, whichever button is pressed afterwards, and saved at once so it survives
  // the application being ended.
  if (!g.chiavePromozione.empty()) {
    engine::Prefs().SetInt(g.chiavePromozione, 1);
    engine::Prefs().Save();
  }
}

void CrossPromotion::Mostra(const GiocoMoreGames& g) {
  if (auto* t = scrittaNomeGioco.get()) t->text = g.titoloGioco;
  if (auto* v = video.get()) {
    v->ApplicaThumbnail(g.thumbnail);
    if (auto* p = v->videoPlayer.get()) p->clip = g.videoClip;
  }
  // A copy of its own, so the store button does not depend on the list entry still being there.
  giocoDaPubblicizzare = std::make_shared<const GiocoMoreGames>(g);
}

void CrossPromotion::BottoneNonMiInteressaPremuto() {
  if (auto* i = interfaccia.get()) TransizioneExtensionMethod::Scompari(i, true);
}

void CrossPromotion::BottoneGuardaAppPremuto() {
  // The panel closes even when no app has been set; only the store page is skipped.
  if (giocoDaPubblicizzare) GiocoMoreGames::ApriNegozio(giocoDaPubblicizzare->LinkNegozio());
  if (auto* i = interfaccia.get()) TransizioneExtensionMethod::Scompari(i, true);
}

void CrossPromotion::Reflect(engine::Reflector<CrossPromotion>& r) {
  ENGINE_FIELDS(r, accensioniNecessarie, listaGiochi, interfaccia, video, scrittaNomeGioco);
  r.Method("BottoneNonMiInteressaPremuto", &CrossPromotion::BottoneNonMiInteressaPremuto)
      .Method("BottoneGuardaAppPremuto", &CrossPromotion::BottoneGuardaAppPremuto);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::CrossPromotion, engine::Component)
