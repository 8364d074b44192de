#pragma once
// AdSdk: the platform's advertising service with mediation, served here by a stand-in that
// shows placeholder ads of its own and sends nothing anywhere.
//
// Start-up: Initialize reports the state of each mediation adapter. Ad objects: a full-screen
// ad (interstitial or rewarded) and a banner view, each loaded with an AdRequest; a load is
// answered after a latency with a fill or a failure, as the settings say. A shown full-screen
// ad is a placeholder drawn over every canvas with a close button that a finger or the mouse
// presses through the UI event system; a rewarded one grants its reward once it has been on
// screen for its time. A loaded banner is a bar at the bottom of the screen.
//
// Settings (the settings file or --set), read when a request starts:
//   ads.adapters          JSON array of {"name", "ready", "description", "latency"}; default one
//                         ready adapter "PlaceholderAdapter"
//   ads.fill              "fill" (default), "fail" or "never" (the load never reports);
//   ads.<format>.fill     the same for one format: banner, interstitial, rewarded
//   ads.latencySeconds    time from a load to its answer (default 1; per format too)
//   ads.error             the failure text of a load that fails (default "No fill")
//   ads.showFails         true: every show fails with "The ad could not be shown"
//   ads.rewardSeconds     time on screen before a rewarded ad grants its reward (default 5)
//   ads.paidValueMicros   value reported by the paid event of each impression (default 0)
// A load for an empty ad-unit identifier fails with "Invalid ad unit id"; the ad units are
// empty settings by default, so an unconfigured game loads and shows nothing.
//
// Events: every event of an ad object is raised on the main thread: the SDK decides off the main
// thread and reports through the engine context's queue, and latencies run on the unscaled
// clock (virtual in headless runs). Subscribers may hop again; they are already there.
//
// Scripted mode (tests): QueueLoadOutcome gives the answers of the next loads in order (before
// the settings); SetScripted(true) runs the background side inline, so a load answers exactly
// when its latency has passed on the engine's clock.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/services/ServiceWorker.h"

namespace engine {

class GameObject;
class AdSdk;

enum class AdapterInitState { NotReady = 0, Ready = 1 };

struct AdapterStatus {
  std::string name;
  AdapterInitState state = AdapterInitState::NotReady;
  std::string description;
  int latencyMillis = 0;
};

// Adapter statuses by adapter name.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapters;
};

struct AdError {
  int code = 0;
  std::string message;
};

enum class AdValuePrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };

struct AdValue {
  int64_t valueMicros = 0;
  std::string currencyCode;
  AdValuePrecision precision = AdValuePrecision::Unknown;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct ResponseInfo {
  std::string mediationAdapterClassName;
  std::string responseId;
};

class AdRequest {
 public:
  std::map<std::string, std::string> extras;
};

class AdRequestBuilder {
 public:
  AdRequestBuilder& AddExtra(const std::string& key, const std::string& value) {
    request_.extras[key] = value;
    return *this;
  }
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat f);  // "banner", "interstitial", "rewarded"

// What one load answers.
struct AdLoadOutcome {
  enum class Kind { Fill, Fail, Never } kind = Kind::Fill;
  std::string error = "No fill";
  double latencySeconds = 1;
};

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  AdObject(AdFormat format, std::string adUnitId);
  virtual ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  AdFormat format() const { return format_; }
  const std::string& adUnitId() const { return adUnitId_; }
  // Starts a load; a load already running is replaced (its answer is dropped).
  void Load(const AdRequest& request);
  bool IsLoaded() const { return loaded_; }
  bool isLoading() const { return loadSerial_ != 0; }
  // The response of the last filled load; none before one.
  std::optional<ResponseInfo> GetResponseInfo() const { return response_; }
  // Ends the object: a load in flight is dropped, a banner leaves the screen.
  virtual void Destroy();
  bool destroyed() const { return destroyed_; }
  const AdRequest& lastRequest() const { return lastRequest_; }
  // "AdObject(<format> #<n>)".
  std::string ToString() const;

  Event<> OnAdLoaded;
  Event<const AdError&> OnAdFailedToLoad;
  Event<const AdValue&> OnAdPaid;

 protected:
  friend class AdSdk;
  virtual void LoadFilled(const ResponseInfo& info);
  AdFormat format_;
  std::string adUnitId_;
  uint64_t serial_;
  uint64_t loadSerial_ = 0;  // the load in flight; 0 = none
  bool loaded_ = false;
  bool destroyed_ = false;
  std::optional<ResponseInfo> response_;
  AdRequest lastRequest_;
};

class FullScreenAd : public AdObject {
 public:
  FullScreenAd(AdFormat format, std::string adUnitId) : AdObject(format, std::move(adUnitId)) {}
  ~FullScreenAd() override;

  // Shows the loaded ad: opened, then impression and paid; closed when the person closes it.
  // An ad that is not loaded, or any ad while another one shows, fails to show.
  void Show();
  bool isShowing() const { return view_ != nullptr; }
  void Destroy() override;

  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const AdError&> OnAdFullScreenContentFailed;
  Event<> OnAdImpressionRecorded;
  Event<const AdReward&> OnUserEarnedReward;  // rewarded ads only

 private:
  friend class AdSdk;
  friend class PlaceholderAdView;
  GameObject* view_ = nullptr;  // the placeholder on screen
  bool rewarded_ = false;       // the reward of the current showing was granted
};

enum class AdPosition { Top, Bottom };

class BannerView : public AdObject {
 public:
  // `heightPixels` as the adaptive size chose it (AdSdk::AdaptiveBannerHeight).
  BannerView(std::string adUnitId, int heightPixels, AdPosition position);
  ~BannerView() override;

  int heightInPixels() const { return height_; }
  AdPosition position() const { return position_; }
  bool isVisible() const { return bar_ != nullptr; }
  void Destroy() override;

 protected:
  void LoadFilled(const ResponseInfo& info) override;

 private:
  void RemoveBar();
  int height_;
  AdPosition position_;
  GameObject* bar_ = nullptr;
};

class AdSdk {
 public:
  AdSdk();
  ~AdSdk();
  static AdSdk& Instance();

  // Start-up. `done` runs once, on the main thread; later calls after it answer at once (next
  // frame) with the same status.
  void Initialize(std::function<void(const InitializationStatus&)> done);
  bool initialized() const { return status_.has_value(); }
  // Asked before Initialize: the adapters are reported as not started (only the SDK's own
  // placeholder counts).
  void DisableMediationInitialization() { mediationDisabled_ = true; }
  bool mediationInitializationDisabled() const { return mediationDisabled_; }

  // Consent handed to a mediation network outside the ad request.
  struct ConsentCall {
    std::string network;
    std::string key;
    std::string value;
  };
  void SetNetworkConsent(const std::string& network, const std::string& key, const std::string& value);
  const std::vector<ConsentCall>& consentCalls() const { return consent_; }

  std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& adUnitId);
  std::shared_ptr<FullScreenAd> CreateRewarded(const std::string& adUnitId);
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, int heightPixels,
                                           AdPosition position = AdPosition::Bottom);
  // The adaptive anchored banner height for a screen width in pixels: 50 units at 320 wide,
  // scaled with the width, at most 15% of the screen height.
  static int AdaptiveBannerHeight(int screenWidthPixels, int screenHeightPixels);

  // ---- tests ----
  void SetScripted(bool scripted) { worker_.SetScripted(scripted); }
  void QueueLoadOutcome(AdLoadOutcome outcome) { scripted_.push_back(std::move(outcome)); }
  // The full-screen ad on screen, if any; CloseShowing closes it as the close button does.
  FullScreenAd* showing() const { return showing_; }
  bool CloseShowing();
  int loadRequestCount() const { return loadRequests_; }

 private:
  friend class AdObject;
  friend class FullScreenAd;
  friend class PlaceholderAdView;
  friend class BannerView;
  struct PendingLoad {
    std::weak_ptr<AdObject> ad;
    uint64_t serial;
    AdLoadOutcome outcome;
    double dueAt;
    ResponseInfo response;
    bool answered = false;
  };
  void StartLoad(AdObject& ad);
  AdLoadOutcome OutcomeFor(AdFormat format);
  void Tick();
  void ShowAd(FullScreenAd& ad);
  void CloseAd(FullScreenAd& ad);

  std::optional<InitializationStatus> status_;
  std::vector<std::function<void(const InitializationStatus&)>> initWaiting_;
  bool initStarted_ = false;
  bool mediationDisabled_ = false;
  std::vector<ConsentCall> consent_;
  std::deque<AdLoadOutcome> scripted_;
  std::vector<PendingLoad> pending_;
  FullScreenAd* showing_ = nullptr;
  std::string adapterClass_ = "PlaceholderAdapter";
  int loadRequests_ = 0;
  uint64_t responses_ = 0;
  uint64_t hook_ = 0;
  std::shared_ptr<bool> alive_;
  ServiceWorker worker_{"ads"};
};

}  // namespace engine
