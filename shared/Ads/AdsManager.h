#pragma once
// AdsManager: the one advertising entry the rest of the application calls. Callers name a
// placement and hear back through callbacks, on the main thread. Around every full-screen ad the
// facade hides every active UI canvas and pauses the audio, and restores both before the caller
// hears the outcome. One full-screen show runs at a time: a show asked while one runs is answered
// at once with (false, none) and touches nothing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "shared/Ads/AdsInterfaces.h"

namespace engine {
class GameObject;
}

namespace Quorvane::Shared::Ads {

class AdsManager {
 public:
  enum class Provider { AdMob = 0 };

  static constexpr float PRE_AD_DELAY = 0.1f;
  static constexpr float POST_AD_DELAY = 0.1f;

  static AdsManager& instance();
  // Forgets the process's facade, its providers and the providers' tables (a new engine context
  // starts this way).
  static void ResetInstance();

  void Initialize(Provider provider);
  // An ad of any format is loading.
  bool loading() const;

  // Free memory (MB, negative = unknown) is enough for ads: unknown, or at least `minFreeRamMB`.
  static bool IsEnoughFreeRam(int freeMemoryMB, int minFreeRamMB) { return freeMemoryMB < 0 || freeMemoryMB >= minFreeRamMB; }
  // The gate asked before the service starts and before each load: the device's free memory
  // against the remote configuration's adsMinFreeRam (32 MB unless configured).
  static bool enoughFreeRam();
  // Where the free memory is read (tests replace it); empty = the device's reading.
  static inline std::function<int()> freeMemoryReader;
  // The connectivity probe of the ads (ApplicationUtil::CheckInternetConnection unless a test
  // replaces it).
  static void CheckConnection(std::function<void(bool)> callback);
  static inline std::function<void(std::function<void(bool)>)> connectivityCheck;

  void ShowBanner(const std::string& placement, BannerCallback callback);
  void DestroyBanner(const std::string& placement);
  bool IsBannerActive(const std::string& placement);

  bool IsInterstitialReady(const std::string& placement);
  void ShowInterstitial(const std::string& placement, FullScreenCallback callback);
  bool IsRewardedAdReady(const std::string& placement);
  void ShowRewardedAd(const std::string& placement, FullScreenCallback callback);

  // A full-screen show sequence is running (canvases hidden).
  bool showInProgress() const { return showInProgress_; }

  std::unique_ptr<IBanner> banner;
  std::unique_ptr<IInterstitial> interstitial;
  std::unique_ptr<IRewardedAd> rewardedAd;

 private:
  using ShowFn = std::function<void(const std::string&, FullScreenCallback)>;
  void ShowSequence(const std::string& placement, ShowFn show, FullScreenCallback callback);

  bool showInProgress_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Quorvane::Shared::Ads
