/*
 * Brings the ad service up through a chain of asynchronous steps, each guarded by a state
 * transition so that a repeated answer cannot run a step twice. Initialize waits for Firebase, the
 * connection and memory check then repeats until it passes, and StartSdk leads to an adapter
 * report that decides between Ready and Failed. Callbacks that come too early wait in OnReady
 * until TriggerReady releases them. Request builders are made apart from this chain, from the
 * user's current consent.
 */
#include "shared/Ads/AdMob/AdMobWrapper.h"

#include <chrono>
#include <memory>

#include "PeltoFramework/Base/DelegateUtil.h"
#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "engine/core/Engine.h"
#include "engine/store/Settings.h"
#include "shared/Ads/AdsManager.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Models/User.h"

namespace Quorvane::Shared::Ads::AdMob {

using Shared::Utils::ApplicationUtil;
using Shared::Utils::ThreadUtil;

namespace {
std::unique_ptr<AdMobWrapper>& Slot() {
  static std::unique_ptr<AdMobWrapper> w;
  return w;
}
// A new engine context starts with no ad service started.
void ResetForContext(engine::Engine&) { AdMobWrapper::ResetInstance(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);
}  // namespace

// After ResetInstance the next call makes a fresh wrapper, back in Blank, with no listeners and no
// consent choice recorded.
AdMobWrapper& AdMobWrapper::instance() {
  auto& w = Slot();
  if (!w) w = std::make_unique<AdMobWrapper>();
  return *w;
}

void AdMobWrapper::ResetInstance() { Slot().reset(); }

void AdMobWrapper::Initialize(std::function<void()> callback) {
  try {
    switch (stateMachine.state()) {
      case State::Blank:
        if (callback) OnReady.AddListener(callback);
        if (stateMachine.Transition(State::Blank, State::WaitForFirebase))
          Models::FirebaseWrapper::instance().Initialize([this](bool success) { InitializeOnFirebaseReady(success); });
        break;
      case State::Ready:
        if (callback) callback();
        break;
      // The waiting states and Failed end up here: the callback is only queued, and no second
      // start is begun.
      default:
        if (callback) OnReady.AddListener(callback);
        break;
    }
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

bool AdMobWrapper::NothingToStart() {
  if (AdsManager::connectivityCheck) return false;
  if (!engine::Settings::Get(ApplicationUtil::kProbeSetting).empty()) return false;
  // rfind(prefix, 0) == 0 is a starts-with test: "ads.unit.x" counts, "my.ads.unit.x" does not. A
  // key whose value is empty does not count as a set ad unit.
  for (const std::string& key : engine::Settings::KnownKeys())
    if (key.rfind(kAdUnitSettingPrefix, 0) == 0 && !engine::Settings::Get(key).empty()) return false;
  return true;
}

// The success flag is ignored, so the ad start goes on even when Firebase reports a failure.
void AdMobWrapper::InitializeOnFirebaseReady(bool) {
  try {
    if (!stateMachine.Transition(State::WaitForFirebase, State::WaitForOnlineAndEnoughMem)) return;
    if (NothingToStart()) {
      // No probe to ask and no ad unit to load: no ad can ever be shown, so nobody waits for one.
      if (stateMachine.Transition(State::WaitForOnlineAndEnoughMem, State::Failed))
        Log::Info("AdMobWrapper: No adapters ready => Init failed (no connectivity probe and no ad unit set)");
      return;
    }
    AdsManager::CheckConnection([this](bool connected) { WaitForOnlineAndEnoughMem(connected); });
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

void AdMobWrapper::WaitForOnlineAndEnoughMem(bool connected) {
  try {
    // Memory is read only once the probe has answered yes. Either failure asks for a new probe 30
    // s later, with no limit on attempts, and the state stays the same meanwhile. Offline at 0 s,
    // short of memory at 30 s and fine at 60 s means the service starts at about 60 s.
    if (!connected || !AdsManager::enoughFreeRam()) {
      ThreadUtil::CallLater(RETRY_INTERVAL, [this] {
        AdsManager::CheckConnection([this](bool c) { WaitForOnlineAndEnoughMem(c); });
      });
      return;
    }
    if (stateMachine.Transition(State::WaitForOnlineAndEnoughMem, State::WaitForAdMob)) StartSdk();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

void AdMobWrapper::StartSdk() {
  engine::AdSdk& sdk = engine::AdSdk::Instance();
  const int sdkLevel = ApplicationUtil::GetAndroidSDKVersion();
  // Level 23 turns mediation off and level 24 keeps it; a level below 1 also keeps it. The choice
  // has to be made before sdk.Initialize below.
  if (sdkLevel >= 1 && sdkLevel <= 23) {
    Log::Info("AdMobWrapper: Disabling Mediation due to old Android SDK");
    sdk.DisableMediationInitialization();
  }
  Log::Info("AdMobWrapper: Initialize");
  const auto started = std::chrono::steady_clock::now();
  // The inner lambda copies status, because the reference is only good during this callback. The
  // time logged below covers the Initialize call itself, not the wait for this answer.
  sdk.Initialize([this](const engine::InitializationStatus& status) {
    // The service answers off its own path; the rest runs a little later on the main thread.
    ThreadUtil::CallLater(READY_DELAY, [this, status] { OnSdkInitialized(status); });
  });
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  Log::Info("AdMobWrapper: Initialize took " + std::to_string(ms.count()) + " ms");
}

void AdMobWrapper::OnSdkInitialized(const engine::InitializationStatus& status) {
  int readyCount = 0;
  for (const auto& [name, a] : status.adapters) {
    const bool isReady = a.state == engine::AdapterInitState::Ready;
    Log::Info("AdMobWrapper initStatus: " + name + " => " + (isReady ? "Ready" : "NotReady") + ", description: '" +
              a.description + "', latency: " + std::to_string(a.latencyMillis));
    if (isReady) ++readyCount;
  }
  // One ready adapter out of three is enough for Ready; none ready, or an empty adapter list,
  // means Failed.
  if (readyCount > 0) {
    if (stateMachine.Transition(State::WaitForAdMob, State::Ready)) {
      Log::Info("AdMobWrapper: Ready");
      ThreadUtil::CallLater(READY_DELAY, [this] { TriggerReady(); });
    }
  } else if (stateMachine.Transition(State::WaitForAdMob, State::Failed)) {
    Log::Error("AdMobWrapper: No adapters ready => Init failed");
  }
}

void AdMobWrapper::TriggerReady() {
  DelegateUtil::Invoke(OnReady);
  OnReady.RemoveAllListeners();
}

engine::AdRequestBuilder AdMobWrapper::CreateAppRequestBuilder() {
  const bool consent = Models::User::instance()->targetedAds;
  // Consent goes to the networks only on the first request and after the user's choice changes,
  // whereas the "npa" extra below is set anew on every builder made without consent.
  if (!targetedAds || *targetedAds != consent) {
    targetedAds = consent;
    engine::AdSdk& sdk = engine::AdSdk::Instance();
    sdk.SetNetworkConsent(CONSENT_TEXT_NETWORK, "gdprRequired", "true");
    sdk.SetNetworkConsent(CONSENT_TEXT_NETWORK, "consent", consent ? "1" : "0");
    for (const auto& n : CONSENT_FLAG_NETWORKS) sdk.SetNetworkConsent(n, "consent", consent ? "true" : "false");
  }
  engine::AdRequestBuilder builder;
  if (!consent) builder.AddExtra("npa", "1");
  return builder;
}

}  // namespace Quorvane::Shared::Ads::AdMob
