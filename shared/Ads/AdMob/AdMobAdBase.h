/*
 * WillLoadAd and LoadAd both go through GetPlacementToLoad, which creates missing ad objects,
 * drops expired ones and picks the placement to load. Events come back through the listeners set
 * by Subscribe, which turn the sender's address into a placement by searching adHoldersByPlacement
 * and pass it to the loader, to analytics or to FireCallback. A non-empty callback marks a show in
 * progress and also holds back loading. Initialize has to complete before IsReady or Show can
 * succeed, and a subclass has to call Subscribe in CreateAd.
 */
#pragma once
// AdMobAdBase<T>: the life cycle shared by the full-screen formats, per placement: create the ad
// object, load it in the background (scheduled by an AdsLoader), keep it until it is shown or
// grows too old, show it on request, load it again. It turns the service's events into the
// show callback and into tracking events. T is the service's ad object type.
//
// A show asked while another one is pending is answered at once with (false, none); the pending
// one keeps its callback.
#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/Time.h"
#include "engine/services/AdSdk.h"
#include "engine/services/Analytics.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
#include "shared/Ads/AdsInterfaces.h"
#include "shared/Ads/AdsLoader.h"

namespace Quorvane::Shared::Ads::AdMob {

template <class T>
class AdMobAdBase : public IAdsLoaderWorker, public IInterstitial, public IRewardedAd {
 public:
  // In seconds, compared with a strict greater-than: an ad loaded at 10000 is still kept at 13600
  // and dropped after that.
  static constexpr double LOADED_AD_EXPIRATION = 3600;

  struct AdHolder {
    std::shared_ptr<T> ad;
    // Restarted when the ad object is set, when a load begins and when it completes, so a loaded
    // ad's age counts from the end of its load.
    double updatedAt = 0;  // UTC seconds
    std::optional<std::string> mediationAdapterClassName;
    std::optional<std::string> responseId;
    // Also called with null to empty the holder. The adapter and response id describe one loaded
    // ad, so they must not outlive the object they came from.
    void SetAd(std::shared_ptr<T> a) {
      ad = std::move(a);
      mediationAdapterClassName.reset();
      responseId.reset();
      updatedAt = engine::Time::NowUtcSeconds();
    }
  };

  explicit AdMobAdBase(std::string adType_) : adType(std::move(adType_)), alive_(std::make_shared<bool>(true)) {}
  // The token goes first, so a guarded handler that still runs finds it expired and leaves this
  // object alone. Only the non-virtual Unsubscribe is called here, because the subclass part is
  // already gone.
  ~AdMobAdBase() override {
    alive_.reset();
    for (auto& [placement, holder] : adHoldersByPlacement)
      if (holder.ad) Unsubscribe(*holder.ad);
  }
  AdMobAdBase(const AdMobAdBase&) = delete;
  AdMobAdBase& operator=(const AdMobAdBase&) = delete;

  // ---- IAdsLoaderWorker ----
  bool WillLoadAd() override { return GetPlacementToLoad().has_value(); }
  std::optional<std::string> LoadAd() override {
    std::optional<std::string> placement = GetPlacementToLoad();
    if (!placement) return std::nullopt;
    // The ad pointer is set here, because GetPlacementToLoad names a placement only after checking
    // its ad object.
    AdHolder& holder = adHoldersByPlacement[*placement];
    holder.mediationAdapterClassName.reset();
    holder.responseId.reset();
    holder.updatedAt = engine::Time::NowUtcSeconds();
    engine::AdRequest request = AdMobWrapper::instance().CreateAppRequestBuilder().Build();
    LoadAd(*holder.ad, request);
    return placement;
  }

  // ---- IInterstitial / IRewardedAd ----
  bool loading() const override { return adsLoader && adsLoader->loading(); }
  // There is no separate flag: a show lasts from the moment Show stores the callback until
  // FireCallback takes it.
  bool showing() const override { return static_cast<bool>(callback); }
  void Initialize() override {
    std::weak_ptr<bool> alive = alive_;
    // The completion may come after this object is gone, hence the token. The adsLoader test makes
    // a second completion harmless to the loader already running.
    AdMobWrapper::instance().Initialize([this, alive] {
      if (!alive.lock() || adsLoader) return;
      adsLoader = std::make_unique<AdsLoader>(AdMobWrapper::TRACKING_NETWORK, adType, this);
      // Set only once adsLoader exists, which is why Show may use the loader without a null check
      // after testing this flag.
      initialized = true;
    });
  }
  // Looks up without creating a holder and does not test the age; expiry is handled in
  // GetPlacementToLoad.
  bool IsReady(const std::string& placement) override {
    if (!initialized) return false;
    auto it = adHoldersByPlacement.find(placement);
    return it != adHoldersByPlacement.end() && it->second.ad && IsAdLoaded(*it->second.ad);
  }
  void Show(const std::string& placement, FullScreenCallback cb) override {
    const double now = engine::Time::NowUtcSeconds();
    if (callback) {
      Log::Error("AdMobAdBase: callback still set. last call to Show was " + std::to_string(now - showAt) +
                 " seconds ago");
      // The pending show keeps its callback; this one is answered at once.
      if (cb) RunCallback(std::move(cb), false, std::nullopt);
      return;
    }
    showAt = now;
    // Stored before the ad is shown, so every outcome can go through FireCallback. From here on
    // GetPlacementToLoad returns nothing, which keeps it from destroying the ad on screen as
    // expired.
    callback = std::move(cb);
    auto it = adHoldersByPlacement.find(placement);
    if (initialized && it != adHoldersByPlacement.end() && it->second.ad && IsAdLoaded(*it->second.ad)) {
      adsLoader->NotifyAdShow(placement, now);
      ShowAd(*it->second.ad);
    } else {
      FireCallback(false, std::nullopt);
    }
  }

  // Reports the outcome of a show to the pending callback, once.
  virtual void FireCallback(bool success, const AdInfo& adInfo) {
    if (!callback) {
      Log::Error("AdMobAdBase callback already fired!");
      return;
    }
    // The member is emptied before the callback is run, so the callback may itself call Show. The
    // explicit null is needed because a moved-from callable is not guaranteed to be empty.
    FullScreenCallback taken = std::move(callback);
    callback = nullptr;
    RunCallback(std::move(taken), success, adInfo);
  }

  // ---- the service bindings ----
  virtual const std::map<std::string, std::string>* GetAdUnitsByPlacement() = 0;
  virtual std::string GetAdUnitId(const std::string& placement) = 0;
  // Implementations call Subscribe on the new object, once per object. A null result is tolerated:
  // GetPlacementToLoad then moves on to the next placement.
  virtual std::shared_ptr<T> CreateAd(const std::string& adUnitId) = 0;
  virtual void LoadAd(T& ad, const engine::AdRequest& request) = 0;
  virtual bool IsAdLoaded(T& ad) = 0;
  virtual void ShowAd(T& ad) = 0;
  // Without a value, OnLoaded records "N/A" for both the adapter and the response id.
  virtual std::optional<engine::ResponseInfo> GetAdResponseInfo(T& ad) = 0;
  virtual void DestroyAd(T& ad) = 0;

  // Walks the placements in key order and returns the first whose ad object exists but is not
  // loaded. With "a" loaded and "b" not, it returns "b"; with both loaded, nothing.
  virtual std::optional<std::string> GetPlacementToLoad() {
    const auto* units = GetAdUnitsByPlacement();
    if (!units || callback) return std::nullopt;
    for (const auto& [placement, unit] : *units) {
      auto it = adHoldersByPlacement.find(placement);
      if (it == adHoldersByPlacement.end()) {
        it = adHoldersByPlacement.emplace(placement, AdHolder{}).first;
        it->second.updatedAt = engine::Time::NowUtcSeconds();
      }
      AdHolder& holder = it->second;
      if (holder.ad && IsAdLoaded(*holder.ad) &&
          engine::Time::NowUtcSeconds() - holder.updatedAt > LOADED_AD_EXPIRATION) {
        Log::Info("AdMobAdBase: Loaded ad expired: " + adType + " " + placement);
        // The listeners come off before the ad is destroyed, while the object is still there to
        // remove them from.
        Unsubscribe(*holder.ad);
        DestroyAd(*holder.ad);
        holder.SetAd(nullptr);
        // This round ends without a load; the next call finds the holder empty and creates a fresh
        // object.
        return std::nullopt;
      }
      if (!holder.ad) {
        Log::Info("AdMobAdBase creating ad: " + adType + " " + placement);
        // Subscribe runs inside CreateAd, before the holder owns the object, so an event raised
        // that early would find no placement.
        holder.SetAd(CreateAd(GetAdUnitId(placement)));
      }
      if (holder.ad && !IsAdLoaded(*holder.ad)) return placement;
    }
    return std::nullopt;
  }

  bool initialized = false;
  const std::string adType;
  std::unique_ptr<AdsLoader> adsLoader;
  // Non-empty exactly while a show awaits its outcome; it blocks a second show and all loading.
  FullScreenCallback callback;
  double showAt = 0;
  std::map<std::string, AdHolder> adHoldersByPlacement;

 protected:
  // Subscribes the base's handlers to an ad object's events (called by CreateAd).
  void Subscribe(T& ad) {
    std::weak_ptr<bool> alive = alive_;
    T* sender = &ad;
    // Wraps a handler so that it first checks the token, then receives the sender's placement (or
    // none) and the time, followed by the event's own arguments.
    auto guard = [this, alive, sender](auto&& fn) {
      return [this, alive, sender, fn](auto&&... args) {
        const double time = engine::Time::NowUtcSeconds();
        if (!alive.lock()) return;
        fn(FindPlacement(sender), time, args...);
      };
    };
    // The order of this list is a contract with Unsubscribe, which removes by index 0 to 5.
    // Subscribing the same object twice would overwrite the first set of ids and leave those
    // listeners attached.
    listeners_[sender] = {
        ad.OnAdLoaded.AddListener(guard([this, sender](const std::optional<std::string>& p, double t) { OnLoaded(p, t, *sender); })),
        ad.OnAdFailedToLoad.AddListener(guard([this](const std::optional<std::string>& p, double t, const engine::AdError& e) {
          if (p && adsLoader) adsLoader->NotifyAdFailedToLoad(*p, t, e.message);
        })),
        ad.OnAdFullScreenContentOpened.AddListener(guard([this](const std::optional<std::string>& p, double t) {
          if (p && adsLoader) adsLoader->NotifyAdOpening(*p, t);
        })),
        ad.OnAdFullScreenContentFailed.AddListener(guard([this](const std::optional<std::string>& p, double, const engine::AdError& e) {
          if (p && adsLoader) adsLoader->NotifyAdShowFailed(*p, e.message);
          // Fired even when the placement is unknown, so the caller of Show still gets its answer.
          FireCallback(false, std::nullopt);
        })),
        ad.OnAdFullScreenContentClosed.AddListener(guard([this](const std::optional<std::string>& p, double t) { OnClosed(p, t); })),
        ad.OnAdPaid.AddListener(guard([this](const std::optional<std::string>& p, double, const engine::AdValue& v) { OnPaid(p, v); })),
    };
  }
  void Unsubscribe(T& ad) {
    auto it = listeners_.find(&ad);
    if (it == listeners_.end()) return;
    const auto& ids = it->second;
    ad.OnAdLoaded.RemoveListener(ids[0]);
    ad.OnAdFailedToLoad.RemoveListener(ids[1]);
    ad.OnAdFullScreenContentOpened.RemoveListener(ids[2]);
    ad.OnAdFullScreenContentFailed.RemoveListener(ids[3]);
    ad.OnAdFullScreenContentClosed.RemoveListener(ids[4]);
    ad.OnAdPaid.RemoveListener(ids[5]);
    listeners_.erase(it);
  }
  // Callers should keep it as a weak_ptr; a stored shared_ptr would keep the token alive past the
  // destructor.
  std::shared_ptr<bool> aliveToken() const { return alive_; }

 private:
  // The placement whose holder holds `sender` (the first match), logging when there is none.
  std::optional<std::string> FindPlacement(const T* sender) {
    for (auto& [placement, holder] : adHoldersByPlacement)
      if (holder.ad.get() == sender) return placement;
    Log::Error("Cannot find placement for sender!");
    return std::nullopt;
  }

  void OnLoaded(const std::optional<std::string>& placement, double time, T& ad) {
    if (!placement) {
      Log::Warning("OnAdLoaded : Loaded ad for unknown placement.");
      return;
    }
    AdHolder& holder = adHoldersByPlacement[*placement];
    // The expiry period starts again here, from the arrival of the ad rather than from the
    // request.
    holder.updatedAt = time;
    std::optional<engine::ResponseInfo> info = GetAdResponseInfo(ad);
    holder.mediationAdapterClassName = info ? info->mediationAdapterClassName : "N/A";
    holder.responseId = info ? info->responseId : "N/A";
    Log::Info("AdMobAdBase OnAdLoaded ad info: " + adType + " " + *holder.mediationAdapterClassName + " id: " +
              *holder.responseId);
    if (adsLoader) adsLoader->NotifyAdLoaded(*placement, time);
  }

  void OnClosed(const std::optional<std::string>& placement, double time) {
    if (!placement) {
      Log::Error("AdMobAdBase failed to find " + adType);
      FireCallback(false, std::nullopt);
      return;
    }
    // The impression is reported when the ad closes, not when it opens.
    if (adsLoader) adsLoader->NotifyAdImpression(*placement, time);
    const AdHolder& holder = adHoldersByPlacement[*placement];
    // The info text joins both values: adapter "X" and response "42" give "X id: 42".
    FireCallback(true, holder.mediationAdapterClassName.value_or("") + " id: " + holder.responseId.value_or(""));
  }

  void OnPaid(const std::optional<std::string>& placement, const engine::AdValue& value) {
    if (!placement) return;
    const AdHolder& holder = adHoldersByPlacement[*placement];
    engine::AnalyticsService::Instance().LogEvent(
        "paid_ad_impression", {{"valuemicros", value.valueMicros},
                               {"currency", value.currencyCode},
                               {"precision", static_cast<int>(value.precision)},
                               {"adunitid", GetAdUnitId(*placement)},
                               {"network", holder.mediationAdapterClassName.value_or("")}});
  }

  // The inner try covers the callback itself, which may run after this method has returned; the
  // outer one covers handing it to the main thread.
  void RunCallback(FullScreenCallback cb, bool success, AdInfo adInfo) {
    try {
      Shared::Utils::ThreadUtil::RunOnMainThread([cb = std::move(cb), success, adInfo] {
        try {
          cb(success, adInfo);
        } catch (...) {
          Log::Exception(std::current_exception());
        }
      });
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }

  // Listener ids by ad address, in the order Subscribe adds them.
  std::map<const T*, std::vector<engine::ListenerId>> listeners_;
  // The only lasting owner of the token; the lambdas hold weak copies, so resetting it switches
  // them off.
  std::shared_ptr<bool> alive_;
};

}  // namespace Quorvane::Shared::Ads::AdMob
