/*
 * Offers a way on after the tray has filled up. SaveMePressed tries a rewarded video, then the
 * house ad, then gives the rescue for nothing; each successful way ends in Continue, which closes
 * the panel and hands over to CompletePowerController. ClosePressed instead ends the game as a
 * loss through TapMatchController.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchGameOver.h"

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/BackPowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"
#include "Games/Separate/64_TAPMATCH/TapMatch/TapMatchController.h"
#include "engine/base/Log.h"
#include "shared/Ads/AdsManager.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Promozione/MenuHouseAd.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::TapMatch {

void TapMatchGameOver::Open() { TransizioneExtensionMethod::Appari(&gameObject()); }

void TapMatchGameOver::Close() { TransizioneExtensionMethod::Scompari(&gameObject()); }

bool TapMatchGameOver::isOpen() const { return gameObject().activeSelf(); }

void TapMatchGameOver::SaveMePressed() {
  auto& ads = Quorvane::Shared::Ads::AdsManager::instance();
  // The ad callbacks hold this reference instead of a plain pointer, because the panel may be
  // destroyed while an ad is showing.
  engine::Ref<TapMatchGameOver> self(this);
  if (ads.IsRewardedAdReady(PLACEMENT)) {
    // A video that fails or is broken off leaves the panel open, so the player can choose again.
    ads.ShowRewardedAd(PLACEMENT, [self](bool success, const std::optional<std::string>&) {
      if (success)
        if (TapMatchGameOver* g = self.get()) g->Continue();
    });
    return;
  }
  Menus::ControllerMenu* menu = engine::FindObjectOfType<Menus::ControllerMenu>(true);
  // A missing menu and a house ad of another type both give null here and take the same fallback.
  auto* houseAd = menu ? dynamic_cast<MenuHouseAd*>(menu->menuHouseAd.get()) : nullptr;
  if (!houseAd) {
    // Without the shell's house ad the rescue is still given.
    engine::LogWarning("house ad not available: the level continues");
    Continue();
    return;
  }
  houseAd->Open(HOUSE_AD_SECONDS, [self] {
    if (TapMatchGameOver* g = self.get()) g->Continue();
  });
}

void TapMatchGameOver::Continue() {
  Close();
  // With no CompletePowerController present the panel closes and nothing else happens.
  if (auto* c = Game::Controllers::CompletePowerController::instance) c->Continue();
}

// The level number is not raised on this path, so the player meets the same level again.
void TapMatchGameOver::ClosePressed() {
  Close();
  if (TapMatchController* c = TapMatchController::instance)
    c->GameFinishedSingle(ControllerLivello::GameFinishedState::SINGLE_LOSE, false, 0, true);
}

void TapMatchGameOver::Reflect(engine::Reflector<TapMatchGameOver>& r) {
  r.Method("SaveMePressed", &TapMatchGameOver::SaveMePressed).Method("ClosePressed", &TapMatchGameOver::ClosePressed);
}

}  // namespace Quorvane::Vessaros::TapMatch

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::TapMatchGameOver, engine::Component)
