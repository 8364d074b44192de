/*
 * Supplies the ad units and ad objects for the two full-screen formats and leaves the life cycle
 * to AdMobAdBase. For rewarded ads the reward event sets userEarnedReward, which FireCallback
 * reads to decide the outcome once the ad has closed.
 */
#include "shared/Ads/AdMob/AdMobInterstitial.h"

namespace Quorvane::Shared::Ads::AdMob {

namespace {
// A placement missing from the table yields an empty string.
std::string UnitOf(const std::map<std::string, std::string>& table, const std::string& placement) {
  auto it = table.find(placement);
  return it == table.end() ? std::string() : it->second;
}
}  // namespace

std::string AdMobInterstitial::GetAdUnitId(const std::string& placement) { return UnitOf(adUnitsByPlacement, placement); }

std::shared_ptr<engine::FullScreenAd> AdMobInterstitial::CreateAd(const std::string& adUnitId) {
  auto ad = engine::AdSdk::Instance().CreateInterstitial(adUnitId);
  Subscribe(*ad);
  return ad;
}

std::optional<std::string> AdMobInterstitial::GetPlacementToLoad() {
  // Stops WillLoadAd and LoadAd alike, and with them the expiry check.
  if (loadingBlocked) return std::nullopt;
  return AdMobAdBase::GetPlacementToLoad();
}

std::string AdMobRewardedAd::GetAdUnitId(const std::string& placement) { return UnitOf(adUnitsByPlacement, placement); }

std::shared_ptr<engine::FullScreenAd> AdMobRewardedAd::CreateAd(const std::string& adUnitId) {
  auto ad = engine::AdSdk::Instance().CreateRewarded(adUnitId);
  Subscribe(*ad);
  std::weak_ptr<bool> alive = aliveToken();
  // Not among the ids Unsubscribe removes, so the token alone guards it.
  ad->OnUserEarnedReward.AddListener([this, alive](const engine::AdReward&) {
    if (alive.lock()) OnUserEarnedReward();
  });
  return ad;
}

void AdMobRewardedAd::ShowAd(engine::FullScreenAd& ad) {
  userEarnedReward = false;  // a new showing starts without its reward
  ad.Show();
}

void AdMobRewardedAd::OnUserEarnedReward() { userEarnedReward = true; }

void AdMobRewardedAd::FireCallback(bool success, const AdInfo& adInfo) {
  if (!success || userEarnedReward) {
    AdMobAdBase::FireCallback(success, adInfo);
    return;
  }
  // Closed before the reward was reported: give the reward event a moment to arrive.
  std::weak_ptr<bool> alive = aliveToken();
  // The callback stays pending meanwhile, so new shows are refused. Closed at 10.0 with the reward
  // at 10.1, it reports success at 10.2.
  Shared::Utils::ThreadUtil::CallLater(REWARD_GRACE, [this, alive, adInfo] {
    if (alive.lock()) AdMobAdBase::FireCallback(userEarnedReward.load(), adInfo);
  });
}

}  // namespace Quorvane::Shared::Ads::AdMob
