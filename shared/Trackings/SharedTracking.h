#pragma once
// SharedTracking: the meeting point between the app services that report what happened (ads,
// pause and resume, service start-up, remote-configuration delay, reminder taps) and the
// tracking modules that turn the reports into something else. The hub keeps nothing: an event
// raised before a module subscribed never reaches it.
//
// Raising runs on the caller's thread and calls every subscriber once, in subscription order.
// Subscribing is safe from any thread. Each engine context starts with a fresh hub.
#include <memory>
#include <string>
#include <vector>

#include "PeltoFramework/Base/SharedEvent.h"
#include "engine/core/Routine.h"
#include "shared/Trackings/ITracking.h"
#include "shared/Trackings/TrackingBase.h"

namespace Quorvane::Shared::Trackings {

class SharedTracking : public TrackingBase {
 public:
  static SharedTracking& instance();
  static bool initialized();

  // network, adType, placement
  static inline SharedEvent<const std::string&, const std::string&, const std::string&> OnAdRequest;
  // network, adType, placement, timeSinceStartup, loadDuration
  static inline SharedEvent<const std::string&, const std::string&, const std::string&, float, float> OnAdLoaded;
  // network, adType, placement, delay
  static inline SharedEvent<const std::string&, const std::string&, const std::string&, float> OnAdOpenDelay;
  static inline SharedEvent<const std::string&, const std::string&, const std::string&> OnAdImpression;
  // network, adType, placement, error
  static inline SharedEvent<const std::string&, const std::string&, const std::string&, const std::string&>
      OnAdFailedToLoad;
  static inline SharedEvent<const std::string&, const std::string&, const std::string&, const std::string&>
      OnAdFailedToShow;
  static inline SharedEvent<bool> OnApplicationPause;
  // state, initializeCount
  static inline SharedEvent<const std::string&, int> OnFirebaseInstallState;
  static inline SharedEvent<const std::string&> OnNotificationClick;
  static inline SharedEvent<float> OnRemoteConfigDelay;

  // Creates and starts each module in order, once per process; a module that fails is logged
  // and the next one starts. `initialized` is true from the start of the first call.
  static void Initialize(const std::vector<TrackingType>& trackingTypes);
  // Ends when the hub is initialised or `timeout` seconds of real time have passed.
  static engine::Routine WaitForInitializedCo(float timeout);

  void TrackAdRequest(const std::string& network, const std::string& adType, const std::string& placement);
  void TrackAdLoaded(const std::string& network, const std::string& adType, const std::string& placement,
                     float timeSinceStartup, float loadDuration);
  void TrackAdOpenDelay(const std::string& network, const std::string& adType, const std::string& placement,
                        float delay);
  void TrackAdImpression(const std::string& network, const std::string& adType, const std::string& placement);
  void TrackAdFailedToLoad(const std::string& network, const std::string& adType, const std::string& placement,
                           const std::string& error);
  void TrackAdFailedToShow(const std::string& network, const std::string& adType, const std::string& placement,
                           const std::string& error);
  void TrackApplicationPause(bool pause);
  void TrackFirebaseInstallState(const std::string& state, int initializeCount);
  void TrackNotificationClick(const std::string& key);
  void TrackRemoteConfigDelay(float delay);

  // Back to the start-up state: no subscribers, no modules, not initialised.
  static void Reset();
};

}  // namespace Quorvane::Shared::Trackings
