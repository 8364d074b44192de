#include "shell/Loader/ServiziAvvio.h"

#include "PeltoFramework/Base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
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
  engine::Ref<engine::Component> ref(&owner);
  FirebaseWrapper::instance().Initialize([ref, done](bool ok) {
    if (ok) {
      auto* remote = Models::Container::instance().GetInstance<Models::RemoteConfigBase>();
      remote->Initialize();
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

}  // namespace Quorvane::Shared::Loader::ServiziAvvio

namespace Quorvane::Shared::Loader::ServiziAvvio {

void InitializeAdsManager() {
  // The ads facade is not part of this build yet: the ad SDK runs without placements.
  Quorvane::Shared::Log::Warning("LoaderView: no ads facade to initialise");
}

}  // namespace Quorvane::Shared::Loader::ServiziAvvio
