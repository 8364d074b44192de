#pragma once
// What the start-up routine asks of the app services, in the order it asks: the crash-report
// hook of the log, the tracking modules, the notification permission, the analytics and
// remote-configuration services, and the ad SDK with the ads facade. One place, so the start-up
// routine reads as the sequence it is.
#include <functional>
#include <map>
#include <string>

namespace engine {
class Component;
}

namespace Quorvane::Shared::Loader::ServiziAvvio {

// The log's messages, exceptions and the engine's own log lines reach crash reporting.
void EarlyInitializeLog();
// The product's metrics sink and the session counter, in that order.
void InitializeTracking();
// Asks at most once per run.
void AskNotificationPermission();

// Starts the analytics and remote-configuration services; `done` gets success (main thread).
// On success the remote configuration is initialised and its delay tracking started on `owner`.
void StartFirebase(engine::Component& owner, std::function<void(bool)> done);
bool FirebaseReady();
bool RemoteConfigInitialized();

// Starts the ad SDK; `ready` runs when the SDK reports ready (possibly much later).
void StartAds(std::function<void()> ready);
bool AdsStartFinished();
bool AdsReady();
// One ad unit per placement: interstitial "GameFinished", banner "InGame", rewarded "PremiumGame".
void InitializeAdsManager();

}  // namespace Quorvane::Shared::Loader::ServiziAvvio
