#pragma once
// AdMobBanner: the banner provider. It loads a banner only when asked to show one, anchors it at
// the bottom of the screen and tells the caller how much room it takes. A banner load that never
// reports ends after AdsLoader::LOAD_TIMEOUT as a failure; destroying a banner ends its load.
#include <map>
#include <memory>
#include <string>

#include "engine/services/AdSdk.h"
#include "shared/Ads/AdsInterfaces.h"

namespace Quorvane::Shared::Ads::AdMob {

class AdMobBanner : public IBanner {
 public:
  static constexpr float RETRY_OFFLINE = 30;
  static constexpr float RETRY_BUSY = 1;
  static constexpr float RETRY_NOT_READY = 5;

  struct AdHolder {
    std::string placement;
    bool active = false;
    std::shared_ptr<engine::BannerView> ad;
    bool destroyed = false;
    BannerCallback callback;
  };

  static inline std::map<std::string, std::string> adUnitsByPlacement;
  static inline std::map<std::string, AdHolder> adHoldersByPlacement;

  AdMobBanner();
  ~AdMobBanner() override;

  bool loading() const override { return loading_; }
  void Show(const std::string& placement, BannerCallback callback) override;
  void Destroy(const std::string& placement) override;
  bool IsActive(const std::string& placement) override;

  std::map<std::string, double> loadingStartedAtByPlacement;

 private:
  AdHolder& Holder(const std::string& placement);
  void Load(const std::string& placement);
  void LoadLater(const std::string& placement, float seconds);
  void OnLoaded(engine::BannerView* sender);
  void OnFailedToLoad(engine::BannerView* sender, const engine::AdError& error);
  void EndLoadFailed(const std::string& placement);
  std::optional<std::string> FindPlacement(const engine::BannerView* sender) const;
  static void CallBack(AdHolder& holder, bool loaded, float height);

  bool loading_ = false;
  std::string loadingPlacement_;
  uint64_t loadSerial_ = 0;  // the banner request in flight
  std::shared_ptr<bool> alive_;
};

}  // namespace Quorvane::Shared::Ads::AdMob
