#pragma once
// The two full-screen providers over the shared base: the interstitial, whose loading the shell
// can block while a game closes, and the rewarded video, whose show succeeds only when the reward
// came by the time the video closed (0.2 s of grace).
#include <atomic>
#include <map>
#include <string>

#include "shared/Ads/AdMob/AdMobAdBase.h"

namespace Quorvane::Shared::Ads::AdMob {

class AdMobFullScreenBindings : public AdMobAdBase<engine::FullScreenAd> {
 public:
  using AdMobAdBase::AdMobAdBase;
  void LoadAd(engine::FullScreenAd& ad, const engine::AdRequest& request) override { ad.Load(request); }
  using AdMobAdBase::LoadAd;
  bool IsAdLoaded(engine::FullScreenAd& ad) override { return ad.IsLoaded(); }
  void ShowAd(engine::FullScreenAd& ad) override { ad.Show(); }
  std::optional<engine::ResponseInfo> GetAdResponseInfo(engine::FullScreenAd& ad) override {
    return ad.GetResponseInfo();
  }
  void DestroyAd(engine::FullScreenAd& ad) override { ad.Destroy(); }
};

class AdMobInterstitial : public AdMobFullScreenBindings {
 public:
  static inline std::map<std::string, std::string> adUnitsByPlacement;
  static inline bool loadingBlocked = false;

  AdMobInterstitial() : AdMobFullScreenBindings("interstitial") {}

  const std::map<std::string, std::string>* GetAdUnitsByPlacement() override { return &adUnitsByPlacement; }
  std::string GetAdUnitId(const std::string& placement) override;
  std::shared_ptr<engine::FullScreenAd> CreateAd(const std::string& adUnitId) override;
  std::optional<std::string> GetPlacementToLoad() override;
};

class AdMobRewardedAd : public AdMobFullScreenBindings {
 public:
  static constexpr float REWARD_GRACE = 0.2f;
  static inline std::map<std::string, std::string> adUnitsByPlacement;

  AdMobRewardedAd() : AdMobFullScreenBindings("rewarded") {}

  const std::map<std::string, std::string>* GetAdUnitsByPlacement() override { return &adUnitsByPlacement; }
  std::string GetAdUnitId(const std::string& placement) override;
  std::shared_ptr<engine::FullScreenAd> CreateAd(const std::string& adUnitId) override;
  void ShowAd(engine::FullScreenAd& ad) override;
  void FireCallback(bool success, const AdInfo& adInfo) override;

  // Set by the reward event of the current showing.
  std::atomic<bool> userEarnedReward{false};

 private:
  void OnUserEarnedReward();
};

}  // namespace Quorvane::Shared::Ads::AdMob
