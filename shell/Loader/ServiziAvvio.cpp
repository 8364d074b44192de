/*
 * Forwards each start-up request to the shared object of the service concerned and keeps no state
 * of its own. The start calls take callbacks, while the ready and finished queries read the
 * service's current state, so a caller can poll them with a time limit. A RemoteConfigBase has to
 * be registered in the container before StartFirebase succeeds or RemoteConfigInitialized is
 * asked.
 */
#include "shell/Loader/ServiziAvvio.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/store/Settings.h"
#include "shared/Ads/AdMob/AdMobBanner.h"
#include "shared/Ads/AdMob/AdMobInterstitial.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
#include "shared/Ads/AdsManager.h"
#include "shared/Models/Container.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Notifications/LocalNotificationsManager.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedLogstashTracking.h"
#include "shared/Trackings/SharedTracking.h"

namespace Quorvane::Shared::Loader::ServiziAvvio {

using Ads::AdMob::AdMobWrapper;
using Models::FirebaseWrapper;

void EarlyInitializeLog() { FirebaseWrapper::instance().EarlyInitializeLog(); }

void InitializeTracking() {
  Trackings::SharedTracking::Initialize(
      {Trackings::TrackingType::Of<Quorvane::Vessaros::Trackings::VessarosLogstashTracking>("VessarosLogstashTracking"),
       Trackings::TrackingType::Of<Trackings::SessionTracking>("SessionTracking")});
}

void AskNotificationPermission() { Notifications::LocalNotificationsManager::instance().AskForPermission(); }

void StartFirebase(engine::Component& owner, std::function<void(bool)> done) {
  // The callback may come after the owner is destroyed, so it holds a Ref that it can test instead
  // of a plain reference.
  engine::Ref<engine::Component> ref(&owner);
  FirebaseWrapper::instance().Initialize([ref, done](bool ok) {
    if (ok) {
      auto* remote = Models::Container::instance().GetInstance<Models::RemoteConfigBase>();
      // Initialize is called before `done`, so the caller's callback runs with the remote
      // configuration already started. After a failure this block is skipped, yet `done` still
      // runs and gets false.
      remote->Initialize();
      // Only the delay tracking depends on the owner, which runs the coroutine; without it the
      // configuration is still initialised.
      if (ref) ref->StartCoroutine(remote->TrackInitializationDelay());
    }
    if (done) done(ok);
  });
}

bool FirebaseReady() { return FirebaseWrapper::instance().ready(); }

bool RemoteConfigInitialized() {
  return Models::Container::instance().GetInstance<Models::RemoteConfigBase>()->initialized();
}

void StartAds(std::function<void()> ready) { AdMobWrapper::instance().Initialize(std::move(ready)); }
bool AdsStartFinished() { return AdMobWrapper::instance().initializeFinished(); }
bool AdsReady() { return AdMobWrapper::instance().ready(); }

void InitializeAdsManager() {
  // The setting's key is the shared prefix followed by the placement name, so renaming a placement
  // also means renaming its setting.
  auto unita = [](const char* placement) { return engine::Settings::Get(std::string(AdMobWrapper::kAdUnitSettingPrefix) + placement); };
  Ads::AdMob::AdMobInterstitial::adUnitsByPlacement = {{"GameFinished", unita("GameFinished")}};
  Ads::AdMob::AdMobBanner::adUnitsByPlacement = {{"InGame", unita("InGame")}};
  Ads::AdMob::AdMobRewardedAd::adUnitsByPlacement = {{"PremiumGame", unita("PremiumGame")}};
  // The three tables are filled first, so the unit ids are in place when the facade starts. Each
  // assignment replaces the whole table, so a repeated call leaves no old placements behind.
  Ads::AdsManager::instance().Initialize(Ads::AdsManager::Provider::AdMob);
}

}  // namespace Quorvane::Shared::Loader::ServiziAvvio
