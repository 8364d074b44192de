#pragma once
// RemoteConfigBase: tuning values from the remote-configuration service, kept in the preference
// store so that every launch starts from the values of the last successful fetch.
//
// Once per process Initialize runs the start-up: wait for the analytics services, set the
// service's defaults, make sure it is initialised, fetch (cache expiry 1 h, retried after 30 s or
// after a throttle), activate, copy the values that came from the remote source, save. A value
// the service answers from its defaults or static source leaves the field as it was.
//
// RemoteConfigModel (the product's model, registered in the container for both types) adds its
// own keys and stores everything under the prefix RemoteConfigModel.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "PeltoFramework/Base/StateMachine.h"
#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/core/Routine.h"
#include "engine/services/RemoteConfigService.h"
#include "shared/Models/ModelBase.h"

namespace Quorvane::Shared::Models {

class Container;

class RemoteConfigBase : public ModelBase {
 public:
  enum class State : int {
    Blank = 0,
    WaitForFirebase = 1,
    SetDefaults = 2,
    EnsureInit = 3,
    Fetch = 4,
    CheckFetchResult = 5,
    Activate = 6,
    RetrieveValues = 7,
    Initialized = 8,
    Failed = 9,
  };

  static inline const std::string ADS_INTERSTITIALS_INTERVAL_KEY = "adsInterstitialsInterval";
  static inline const std::string ADS_MIN_FREE_RAM_KEY = "adsMinFreeRam";
  static inline const std::string EXPIRED_VERSIONS_KEY = "expiredVersions";
  static inline const std::string TRACKINGS_LOGSTASH_SAMPLINGS_KEY = "trackingsLogstashSamplings";
  static inline const std::string TRACKINGS_LOGSTASH_SAMPLING_PREF = "trackingsLogstashSampling";
  static constexpr float FETCH_RETRY_SECONDS = 30;
  static constexpr float FETCH_PENDING_SECONDS = 3;
  static constexpr double CACHE_EXPIRY_SECONDS = 3600;

  StateMachine<State> stateMachine{State::Blank};

  bool initialized() const { return stateMachine.state() == State::Initialized; }
  // Whether the running version is listed in expiredVersions ("1.2.3", "=1.2.3" or "<2.0.0",
  // comma-separated).
  bool isAppVersionExpired() const;
  // The same for a given running version text (what isAppVersionExpired asks with the
  // application's version).
  bool IsVersionExpired(const std::string& runningVersion) const;

  int adsInterstitialsInterval() const { return adsInterstitialsInterval_; }
  int adsMinFreeRam() const { return adsMinFreeRam_; }
  const std::string& expiredVersions() const { return expiredVersions_; }
  int trackingsLogstashSampling() const { return trackingsLogstashSampling_; }
  const std::optional<PeltoFramework::DateTime>& initializeStartedAt() const { return initializeStartedAt_; }
  float initializationDelay() const { return initializationDelay_; }

  void Initialize();
  // Sends an analytics user property once per distinct value.
  void SetUserProperty(const std::string& key, const std::string& value);
  engine::Routine WaitForInitializedCo(float timeout);
  engine::Routine TrackInitializationDelay();

  void Save() override;
  void Load() override;
  virtual void RetrieveValues();

  // Reads one value; calls `successCallback` only when it came from the remote source. A failure
  // (in the reading or the callback) is logged and ends only this key.
  void GetConfigValue(const std::string& key, const std::function<void(const engine::ConfigValue&)>& successCallback);

  // The sampling value for `runningVersion` from the JSON object text: its member named as the
  // version, else "*", else 1. Throws when the text is not a JSON object.
  static int ParseSampling(const std::string& jsonText, const std::string& runningVersion);

  // Written by the model's own retrieval; open to set-up code that needs a value in place.
  void SetAdsInterstitialsInterval(int v) { adsInterstitialsInterval_ = v; }
  void SetAdsMinFreeRam(int v) { adsMinFreeRam_ = v; }
  void SetExpiredVersions(std::string v) { expiredVersions_ = std::move(v); }
  void SetTrackingsLogstashSampling(int v) { trackingsLogstashSampling_ = v; }

 protected:
  RemoteConfigBase();

 private:
  void OnFirebaseReady(bool success);
  void Fetch();
  void FetchCompleted();
  void CheckFetchResult();
  void ActivateCompleted();

  int adsInterstitialsInterval_ = 0;
  int adsMinFreeRam_ = 32;
  std::string expiredVersions_;
  int trackingsLogstashSampling_ = 1;
  std::optional<PeltoFramework::DateTime> initializeStartedAt_;
  float initializationDelay_ = 0;
  std::map<std::string, std::string> setUserProperties;
};

}  // namespace Quorvane::Shared::Models

namespace Quorvane::Vessaros::Models {

class RemoteConfigModel : public Shared::Models::RemoteConfigBase {
 public:
  static RemoteConfigModel* instance();

  float adsAdMobRatio = 0;
  bool crossPromoNembrio = false;
  std::string gamesLayout;
  std::string gamesOrder;
  bool rateAppUseOld = false;

  void Save() override;
  void Load() override;
  void RetrieveValues() override;

 protected:
  friend class Shared::Models::Container;
  RemoteConfigModel();
};

}  // namespace Quorvane::Vessaros::Models
