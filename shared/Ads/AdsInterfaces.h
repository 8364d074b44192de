#pragma once
// What the ads facade asks of the one provider per ad format, and what a full-screen show answers.
//
// Placements are texts: "GameFinished" (interstitial after a game), "InGame" (banner during a
// game), "PremiumGame" (rewarded video). adInfo: for a full-screen ad that was shown and closed,
// the mediation adapter's class name, " id: " and the response identifier; none when no ad
// was shown.
#include <functional>
#include <optional>
#include <string>

namespace Quorvane::Shared::Ads {

using AdInfo = std::optional<std::string>;
// (success, adInfo); for a rewarded ad success means the reward was earned.
using FullScreenCallback = std::function<void(bool success, const AdInfo& adInfo)>;
// (loaded, height of the banner in screen pixels).
using BannerCallback = std::function<void(bool loaded, float height)>;

class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual bool loading() const = 0;
  virtual void Show(const std::string& placement, BannerCallback callback) = 0;
  virtual void Destroy(const std::string& placement) = 0;
  virtual bool IsActive(const std::string& placement) = 0;
};

class IInterstitial {
 public:
  virtual ~IInterstitial() = default;
  virtual bool loading() const = 0;
  virtual bool showing() const = 0;
  virtual void Initialize() = 0;
  virtual void Show(const std::string& placement, FullScreenCallback callback) = 0;
  virtual bool IsReady(const std::string& placement) = 0;
};

class IRewardedAd {
 public:
  virtual ~IRewardedAd() = default;
  virtual bool loading() const = 0;
  virtual bool showing() const = 0;
  virtual void Initialize() = 0;
  virtual void Show(const std::string& placement, FullScreenCallback callback) = 0;
  virtual bool IsReady(const std::string& placement) = 0;
};

// The load scheduler's view of a provider.
class IAdsLoaderWorker {
 public:
  virtual ~IAdsLoaderWorker() = default;
  // Something needs loading.
  virtual bool WillLoadAd() = 0;
  // Starts one load and returns its placement; none when nothing was started.
  virtual std::optional<std::string> LoadAd() = 0;
};

}  // namespace Quorvane::Shared::Ads
