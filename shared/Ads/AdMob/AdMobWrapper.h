#pragma once
// AdMobWrapper: starts the advertising service with its mediation adapters once per process and
// tells every interested party when ads can be requested. The start waits for the analytics
// start-up, then for a working network and enough free memory (probing every 30 s), then starts
// the service; it is ready when at least one adapter is. It also builds every ad request, after
// handing the user's consent choice to the mediation networks that take it directly.
//
// A build with no connectivity probe address and no ad unit set (the settings' defaults) can
// never show an ad: its start goes from waiting for the network straight to Failed, logged as
// information, so nothing waits out a time-out for it. A probe address or any ad unit keeps the
// full start with its 30 s retries.
#include <functional>
#include <optional>
#include <string>

#include "PeltoFramework/Base/SharedEvent.h"
#include "PeltoFramework/Base/StateMachine.h"
#include "engine/services/AdSdk.h"

namespace Quorvane::Shared::Ads::AdMob {

class AdMobWrapper {
 public:
  enum class State { Blank = 0, WaitForFirebase = 1, WaitForOnlineAndEnoughMem = 2, WaitForAdMob = 3, Ready = 4, Failed = 5 };

  static inline const std::string TRACKING_NETWORK = "admob";
  static constexpr float RETRY_INTERVAL = 30;
  static constexpr float READY_DELAY = 0.1f;
  // The mediation networks that take consent outside the request: one with a consent-required
  // flag and a consent text, four with a plain flag.
  static inline const std::string CONSENT_TEXT_NETWORK = "ConsentTextNetwork";
  static inline const std::string CONSENT_FLAG_NETWORKS[4] = {"ConsentFlagNetwork1", "ConsentFlagNetwork2",
                                                              "ConsentFlagNetwork3", "ConsentFlagNetwork4"};

  // The settings that name an ad unit per placement start with this.
  static constexpr const char* kAdUnitSettingPrefix = "ads.unit.";

  static AdMobWrapper& instance();
  // No probe can be asked (no address set, no probe given by a test) and no ad unit is set.
  static bool NothingToStart();
  // Forgets the process's wrapper (a new engine context starts this way).
  static void ResetInstance();

  // Runs `callback` once when the service is ready (inside the call when it already is); starts
  // the start-up when it has not begun. After a failed start the callback never runs.
  void Initialize(std::function<void()> callback);
  bool ready() const { return stateMachine.state() == State::Ready; }
  bool initializeFinished() const { return stateMachine.IsIn(State::Ready, State::Failed); }
  State state() const { return stateMachine.state(); }

  // A new request builder, after the consent step; without targeted ads it carries "npa" = "1".
  engine::AdRequestBuilder CreateAppRequestBuilder();

  StateMachine<State> stateMachine{State::Blank};
  SharedEvent<> OnReady;
  std::optional<bool> targetedAds;

 private:
  void InitializeOnFirebaseReady(bool success);
  void WaitForOnlineAndEnoughMem(bool connected);
  void StartSdk();
  void OnSdkInitialized(const engine::InitializationStatus& status);
  void TriggerReady();
};

}  // namespace Quorvane::Shared::Ads::AdMob
