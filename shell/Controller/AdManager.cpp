/*
 * Gates the interstitial shown after a game: ShowAd asks CheckAd first and only then hands over to
 * ServiziApp, while InitializeCo raises its event after a delay.
 */
#include "shell/Controller/AdManager.h"

#include "shell/Controller/ServiziApp.h"

namespace Quorvane::Vessaros {

bool AdManager::CheckAd() const {
  if (simulaConnessioneAssente) return false;
  return ServiziApp::IsInterstitialReady();
}

void AdManager::ShowAd(std::function<void(bool, std::optional<std::string>)> callback) {
  if (!CheckAd()) {
    // The callback still runs, before ShowAd returns, so a caller waiting for it can go on.
    if (callback) callback(false, std::nullopt);
    return;
  }
  ServiziApp::ShowInterstitial(std::move(callback));
}

engine::Routine AdManager::InitializeCo() {
  co_await engine::WaitForSeconds{delayInizializzazione};
  eventoPreInizializzazione.Invoke();
}

void AdManager::Reflect(engine::Reflector<AdManager>& r) {
  ENGINE_FIELDS(r, eventoPreInizializzazione, delayInizializzazione, simulaConnessioneAssente);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::AdManager, engine::Component)
