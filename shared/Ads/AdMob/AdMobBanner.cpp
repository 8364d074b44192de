/*
 * Show marks a placement active, stores its callback and calls Load, which builds the banner view
 * if needed, checks the connection and sends the request. Obstacles on the way lead to LoadLater,
 * which starts Load again until the placement is no longer active. A request ends in OnLoaded,
 * OnFailedToLoad, the timeout or Destroy, and each of these clears loading_ and raises loadSerial_
 * so that the others no longer act on it. The holders are static and so shared by all instances,
 * while the loading state belongs to each instance.
 */
#include "shared/Ads/AdMob/AdMobBanner.h"

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "shared/Ads/AdMob/AdMobWrapper.h"
#include "shared/Ads/AdsLoader.h"
#include "shared/Ads/AdsManager.h"
#include "shared/Trackings/SharedTracking.h"
#include "toolkit/Interfaccia/VisteSchermo.h"

namespace Quorvane::Shared::Ads::AdMob {

using Shared::Trackings::SharedTracking;
using Shared::Utils::ApplicationUtil;
using Shared::Utils::ThreadUtil;

AdMobBanner::AdMobBanner() : alive_(std::make_shared<bool>(true)) {}

// Timers and view listeners may outlive this object; they hold weak copies of the token and do
// nothing once it is reset.
AdMobBanner::~AdMobBanner() { alive_.reset(); }

// Creates the entry on first use, so even IsActive adds one. References into a std::map stay valid
// when other placements are added.
AdMobBanner::AdHolder& AdMobBanner::Holder(const std::string& placement) {
  auto it = adHoldersByPlacement.find(placement);
  if (it == adHoldersByPlacement.end()) {
    it = adHoldersByPlacement.emplace(placement, AdHolder{}).first;
    it->second.placement = placement;
  }
  return it->second;
}

bool AdMobBanner::IsActive(const std::string& placement) { return Holder(placement).active; }

void AdMobBanner::CallBack(AdHolder& holder, bool loaded, float height) {
  if (!holder.callback) return;
  // The slot is emptied before the call, so each Show is answered at most once and a callback that
  // calls Show again does not have its new callback wiped.
  BannerCallback cb = std::move(holder.callback);
  holder.callback = nullptr;
  try {
    cb(loaded, height);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

void AdMobBanner::Show(const std::string& placement, BannerCallback callback) {
  auto answerNo = [&] {
    if (!callback) return;
    try {
      callback(false, 0);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  };
  // Refusals answer through the local callback and leave the holder untouched, so a banner already
  // active keeps its own callback.
  if (!AdMobWrapper::instance().ready()) return answerNo();
  AdHolder& holder = Holder(placement);
  if (holder.active) {
    Log::Error("AdMobBanner: Already showing banner for " + placement);
    return answerNo();
  }
  // Stays set after a failed load as well; Destroy clears it, and until then another Show for this
  // placement is refused.
  holder.active = true;
  holder.callback = std::move(callback);
  Load(placement);
}

void AdMobBanner::LoadLater(const std::string& placement, float seconds) {
  std::weak_ptr<bool> alive = alive_;
  // The placement is captured by value, and Load looks the holder up afresh, since its state may
  // change during the wait.
  ThreadUtil::CallLater(seconds, [this, alive, placement] {
    if (alive.lock()) Load(placement);
  });
}

void AdMobBanner::Load(const std::string& placement) {
  try {
    AdHolder& holder = Holder(placement);
    if (!holder.active) return;  // destroyed meanwhile: no more retries
    if (!AdMobWrapper::instance().ready()) return LoadLater(placement, RETRY_NOT_READY);
    // A retry reuses the view made earlier; a new one is built only the first time or after
    // Destroy.
    if (!holder.ad || holder.destroyed) {
      auto unit = adUnitsByPlacement.find(placement);
      const int height = engine::AdSdk::AdaptiveBannerHeight(engine::Screen::width(), engine::Screen::height());
      holder.ad = engine::AdSdk::Instance().CreateBanner(unit == adUnitsByPlacement.end() ? "" : unit->second, height,
                                                         engine::AdPosition::Bottom);
      holder.destroyed = false;
      std::weak_ptr<bool> alive = alive_;
      // A raw pointer, used to identify the view in FindPlacement. Capturing the shared_ptr in the
      // view's own listener would make the view keep itself alive.
      engine::BannerView* sender = holder.ad.get();
      holder.ad->OnAdLoaded.AddListener([this, alive, sender] {
        if (alive.lock()) OnLoaded(sender);
      });
      holder.ad->OnAdFailedToLoad.AddListener([this, alive, sender](const engine::AdError& e) {
        if (alive.lock()) OnFailedToLoad(sender, e);
      });
    }
    std::weak_ptr<bool> alive = alive_;
    // The answer comes through a callback, so the token, the holder and the active flag are all
    // checked again before anything is sent.
    AdsManager::CheckConnection([this, alive, placement](bool connected) {
      if (!alive.lock()) return;
      try {
        AdHolder& h = Holder(placement);
        if (!h.active) return;
        // Each wait goes back to the start of Load: 30 s when offline, 1 s while AdsManager
        // reports a load or the view is gone.
        if (!connected) return LoadLater(placement, RETRY_OFFLINE);
        if (AdsManager::instance().loading()) return LoadLater(placement, RETRY_BUSY);
        if (!h.ad || h.destroyed) return LoadLater(placement, RETRY_BUSY);
        // Set before the request goes out, because OnLoaded and OnFailedToLoad ignore events while
        // it is false.
        loading_ = true;
        loadingPlacement_ = placement;
        // Ties the timeout to this one request. If it gets 5, its end raises the counter to 6 and
        // the next request gets 7, so the old timer sees 7 instead of 5 and does nothing even
        // though loading_ is true again.
        const uint64_t serial = ++loadSerial_;
        loadingStartedAtByPlacement[placement] = engine::Time::realtimeSinceStartup();
        Log::Info("AdMobBanner: Loading banner for " + placement);
        h.ad->Load(AdMobWrapper::instance().CreateAppRequestBuilder().Build());
        // A request that never reports ends as a failure.
        std::weak_ptr<bool> alive2 = alive_;
        ThreadUtil::CallLater(AdsLoader::LOAD_TIMEOUT, [this, alive2, placement, serial] {
          if (!alive2.lock() || !loading_ || loadSerial_ != serial) return;
          Log::Warning("AdMobBanner: Banner load timed out for " + placement);
          EndLoadFailed(placement);
        });
      } catch (...) {
        Log::Exception(std::current_exception());
      }
    });
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

std::optional<std::string> AdMobBanner::FindPlacement(const engine::BannerView* sender) const {
  for (const auto& [placement, holder] : adHoldersByPlacement)
    if (holder.ad.get() == sender) return placement;
  return std::nullopt;
}

void AdMobBanner::OnLoaded(engine::BannerView* sender) {
  // An event that arrives after the timeout or Destroy has ended the request is dropped here.
  if (!loading_) return;
  loading_ = false;
  ++loadSerial_;
  std::optional<std::string> placement = FindPlacement(sender);
  if (!placement) {
    Log::Error("AdMobBanner: OnAdLoaded: Placement for sender " + (sender ? sender->ToString() : std::string("null")) +
               " is null!");
    return;
  }
  AdHolder& holder = Holder(*placement);
  if (!holder.ad) {
    Log::Error("AdMobBanner: OnAdLoaded for unknown ad: " + *placement);
    CallBack(holder, false, 0);
    return;
  }
  auto started = loadingStartedAtByPlacement.find(*placement);
  if (started != loadingStartedAtByPlacement.end()) {
    const double now = engine::Time::realtimeSinceStartup();
    // The last argument is the load time: started at 100.0 and loaded at 102.5 gives 2.5 seconds.
    // The start is then erased so that it is counted once.
    SharedTracking::instance().TrackAdLoaded(AdMobWrapper::TRACKING_NETWORK, "banner", *placement,
                                             static_cast<float>(now), static_cast<float>(now - started->second));
    loadingStartedAtByPlacement.erase(started);
  }
  const float y = Quorvane::Shared::Utils::ScreenUtil::safeArea().y;
  auto info = holder.ad->GetResponseInfo();
  Log::Info("AdMobBanner: Banner loaded for " + *placement + ", " + (info ? info->mediationAdapterClassName : "N/A") +
            ", safeAreaAdjustY=" + std::to_string(y));
  // The room taken is the banner's height plus the safe area's y offset: 150 pixels with an offset
  // of 34 reports 184.
  CallBack(holder, true, static_cast<float>(holder.ad->heightInPixels()) + y);
}

void AdMobBanner::OnFailedToLoad(engine::BannerView* sender, const engine::AdError&) {
  if (!loading_) return;
  std::optional<std::string> placement = FindPlacement(sender);
  if (!placement) {
    // Without a placement there is no holder to answer, so only the loading state is ended.
    loading_ = false;
    ++loadSerial_;
    Log::Error("AdMobBanner: OnAdFailedToLoad: Placement for sender " +
               (sender ? sender->ToString() : std::string("null")) + " is null!");
    return;
  }
  EndLoadFailed(*placement);
}

// Shared by the failure event and the timeout. The state is settled before the callback runs, so
// the callback already sees loading() as false. The view itself is kept.
void AdMobBanner::EndLoadFailed(const std::string& placement) {
  loading_ = false;
  ++loadSerial_;
  Log::Info("AdMobBanner: Banner failed to load for " + placement);
  loadingStartedAtByPlacement.erase(placement);
  CallBack(Holder(placement), false, 0);
}

void AdMobBanner::Destroy(const std::string& placement) {
  AdHolder& holder = Holder(placement);
  if (!holder.ad) {
    Log::Warning("AdMobBanner: Ad to destroy does not exist: " + placement);
    return;
  }
  Log::Info("AdMobBanner: Destroying " + placement);
  holder.ad->Destroy();
  holder.active = false;
  // The view object stays in the holder; this flag makes the next Load replace it.
  holder.destroyed = true;
  // The destroyed banner's request ends with it.
  if (loading_ && loadingPlacement_ == placement) {
    loading_ = false;
    // Makes the timeout still pending for this request miss its serial.
    ++loadSerial_;
    loadingStartedAtByPlacement.erase(placement);
  }
  // Answers a Show that is still waiting; after a finished load the callback is already gone and
  // nothing happens.
  CallBack(holder, false, 0);
}

}  // namespace Quorvane::Shared::Ads::AdMob
