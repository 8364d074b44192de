#pragma once
// Set-up of the ads tests: the app-service harness with the product's models, the ad service
// stand-in run inline (its loads answer exactly after their latency on the virtual clock), the
// analytics dependency check inline, and a connectivity probe and free-memory reading the test
// controls.
#include <optional>
#include <string>
#include <vector>

#include "../SharedTestUtil.h"
#include "engine/core/Time.h"
#include "engine/services/AdSdk.h"
#include "engine/services/Analytics.h"
#include "engine/store/Settings.h"
#include "shared/Ads/AdMob/AdMobBanner.h"
#include "shared/Ads/AdMob/AdMobInterstitial.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
#include "shared/Ads/AdsManager.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Trackings/SharedTracking.h"

class AdsTest : public SharedTest {
 protected:
  using AdsManager = Quorvane::Shared::Ads::AdsManager;
  using AdMobWrapper = Quorvane::Shared::Ads::AdMob::AdMobWrapper;
  using AdMobInterstitial = Quorvane::Shared::Ads::AdMob::AdMobInterstitial;
  using AdMobRewardedAd = Quorvane::Shared::Ads::AdMob::AdMobRewardedAd;
  using AdMobBanner = Quorvane::Shared::Ads::AdMob::AdMobBanner;
  using AdInfo = Quorvane::Shared::Ads::AdInfo;
  using SharedTracking = Quorvane::Shared::Trackings::SharedTracking;

  AdsTest() {
    ResetAll();
    Quorvane::Shared::Models::Container::instance().Clear();
    RegisterModels();
    engine::AdSdk::Instance().SetScripted(true);
    engine::AppServices::Instance().SetScripted(true);
    AdsManager::connectivityCheck = [this](std::function<void(bool)> cb) {
      ++probes;
      cb(online);
    };
    AdsManager::freeMemoryReader = [this] { return freeMemory; };
    SharedTracking::OnAdRequest.AddListener([this](const std::string&, const std::string& type, const std::string&) {
      requests.push_back({type, engine::Time::realtimeSinceStartup()});
    });
    SharedTracking::OnAdFailedToLoad.AddListener(
        [this](const std::string&, const std::string& type, const std::string&, const std::string& error) {
          failures.push_back({type, engine::Time::realtimeSinceStartup(), error});
        });
  }
  ~AdsTest() override { ResetAll(); }

  static void ResetAll() {
    AdsManager::ResetInstance();
    AdMobWrapper::ResetInstance();
    Quorvane::Shared::Models::FirebaseWrapper::ResetInstance();
    SharedTracking::Reset();
  }

  // Fills the placement tables the way the start-up view does and starts the ads; true once
  // the facade has its providers.
  bool Start(bool interstitial = true, bool rewarded = true, bool banner = true) {
    if (interstitial) AdMobInterstitial::adUnitsByPlacement["GameFinished"] = "unit-interstitial";
    if (rewarded) AdMobRewardedAd::adUnitsByPlacement["PremiumGame"] = "unit-rewarded";
    if (banner) AdMobBanner::adUnitsByPlacement["InGame"] = "unit-banner";
    bool started = false;
    AdMobWrapper::instance().Initialize([&started] {
      AdsManager::instance().Initialize(AdsManager::Provider::AdMob);
      started = true;
    });
    return h.RunUntil([&] { return started; }, 10);
  }

  void QueueLoads(engine::AdLoadOutcome::Kind kind, int count, double latency = 0.5) {
    for (int i = 0; i < count; ++i) engine::AdSdk::Instance().QueueLoadOutcome({kind, "No fill", latency});
  }

  struct Request {
    std::string type;
    double at;
  };
  struct Failure {
    std::string type;
    double at;
    std::string error;
  };
  bool online = true;
  int freeMemory = 1024;
  int probes = 0;
  std::vector<Request> requests;
  std::vector<Failure> failures;
};
