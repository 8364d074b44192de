/*
 * Passes reports from app services to whatever has subscribed to the matching static event. The
 * hub object carries no data: the started flag and the owned modules sit in one file-local state.
 * Initialize fills that state and starts the modules; afterwards a Track call only forwards its
 * arguments to one event. Reset undoes all of it and is also hooked to engine context start-up, so
 * earlier subscriptions are lost at that point.
 */
#include "shared/Trackings/SharedTracking.h"

#include "PeltoFramework/Base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace Quorvane::Shared::Trackings {

namespace {

struct HubState {
  bool initialized = false;
  // The modules live as long as the hub: they are reached only through their subscriptions.
  std::vector<std::unique_ptr<ITracking>> modules;
};

HubState& S() {
  static HubState s;
  return s;
}

void ResetForContext(engine::Engine&) { SharedTracking::Reset(); }
// The comma expression registers the callback during static initialisation; the bool exists only
// to carry that side effect.
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);

}  // namespace

SharedTracking& SharedTracking::instance() {
  static SharedTracking hub;
  return hub;
}

bool SharedTracking::initialized() { return S().initialized; }

void SharedTracking::Reset() {
  // Listeners go before the modules are destroyed, so an event raised meanwhile cannot reach one.
  // A new event needs its own line here.
  OnAdRequest.RemoveAllListeners();
  OnAdLoaded.RemoveAllListeners();
  OnAdOpenDelay.RemoveAllListeners();
  OnAdImpression.RemoveAllListeners();
  OnAdFailedToLoad.RemoveAllListeners();
  OnAdFailedToShow.RemoveAllListeners();
  OnApplicationPause.RemoveAllListeners();
  OnFirebaseInstallState.RemoveAllListeners();
  OnNotificationClick.RemoveAllListeners();
  OnRemoteConfigDelay.RemoveAllListeners();
  HubState& s = S();
  s.initialized = false;
  // Moved to a local first, so the shared list is already empty while the module destructors run.
  auto modules = std::move(s.modules);
  s.modules.clear();
  modules.clear();
}

void SharedTracking::Initialize(const std::vector<TrackingType>& trackingTypes) {
  HubState& s = S();
  if (s.initialized) return;
  // Set before the loop, so a module that calls Initialize again returns at once instead of
  // starting the modules twice.
  s.initialized = true;
  for (const TrackingType& type : trackingTypes) {
    try {
      if (!type.create) throw std::bad_function_call();
      std::unique_ptr<ITracking> module = type.create();
      ITracking* raw = module.get();
      // Stored before it starts: if Initialize throws, the module stays owned and a subscription
      // it already made still points to a live object.
      s.modules.push_back(std::move(module));
      raw->Initialize();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

engine::Routine SharedTracking::WaitForInitializedCo(float timeout) {
  // With a timeout of 5 at time 12, the wait ends on the first frame at or after 17. The routine
  // does not tell which condition ended it, so callers check initialized().
  const double deadline = engine::Time::realtimeSinceStartup() + timeout;
  while (!initialized() && engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
}

void SharedTracking::TrackAdRequest(const std::string& network, const std::string& adType,
                                    const std::string& placement) {
  Track(OnAdRequest, network, adType, placement);
}
void SharedTracking::TrackAdLoaded(const std::string& network, const std::string& adType,
                                   const std::string& placement, float timeSinceStartup, float loadDuration) {
  Track(OnAdLoaded, network, adType, placement, timeSinceStartup, loadDuration);
}
void SharedTracking::TrackAdOpenDelay(const std::string& network, const std::string& adType,
                                      const std::string& placement, float delay) {
  Track(OnAdOpenDelay, network, adType, placement, delay);
}
void SharedTracking::TrackAdImpression(const std::string& network, const std::string& adType,
                                       const std::string& placement) {
  Track(OnAdImpression, network, adType, placement);
}
void SharedTracking::TrackAdFailedToLoad(const std::string& network, const std::string& adType,
                                         const std::string& placement, const std::string& error) {
  Track(OnAdFailedToLoad, network, adType, placement, error);
}
void SharedTracking::TrackAdFailedToShow(const std::string& network, const std::string& adType,
                                         const std::string& placement, const std::string& error) {
  Track(OnAdFailedToShow, network, adType, placement, error);
}
void SharedTracking::TrackApplicationPause(bool pause) { Track(OnApplicationPause, pause); }
void SharedTracking::TrackFirebaseInstallState(const std::string& state, int initializeCount) {
  Track(OnFirebaseInstallState, state, initializeCount);
}
void SharedTracking::TrackNotificationClick(const std::string& key) { Track(OnNotificationClick, key); }
void SharedTracking::TrackRemoteConfigDelay(float delay) { Track(OnRemoteConfigDelay, delay); }

}  // namespace Quorvane::Shared::Trackings
