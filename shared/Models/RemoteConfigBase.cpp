/*
 * Fetches remote settings once per process and keeps them in the preference store, so the next
 * start begins with the last values received. Initialize waits for FirebaseWrapper, after which
 * OnFirebaseReady, Fetch, CheckFetchResult and ActivateCompleted hand over to one another through
 * callbacks, and each step goes on only if its state transition succeeds. A pending or throttled
 * fetch loops back to the Fetch state. ActivateCompleted calls the virtual RetrieveValues and
 * Save, which is how RemoteConfigModel adds its own fields. The stored version list and sampling
 * rate are interpreted separately, by IsVersionExpired and ParseSampling.
 */
#include "shared/Models/RemoteConfigBase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/services/Analytics.h"
#include "shared/Models/Container.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Models/User.h"
#include "shared/Trackings/SharedTracking.h"
#include "shared/Utils/Version.h"

namespace Quorvane::Shared::Models {

using PeltoFramework::DateTime;

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One entry of expiredVersions: blanks, an optional "=" or "<", blanks, three dot-separated
// numbers, blanks.
bool MatchExpiredEntry(const std::string& e, char& sign, std::string& version) {
  // The cursor i is shared by both lambdas and only moves forward. For " < 1.2.0 " the result is
  // the sign '<' and the version "1.2.0".
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < e.size() && IsBlank(e[i])) ++i;
  };
  auto digits = [&] {
    const size_t from = i;
    while (i < e.size() && e[i] >= '0' && e[i] <= '9') ++i;
    // At least one digit is required, so "1..2" fails.
    return i > from;
  };
  skipBlanks();
  // 0 stands for an entry without a sign, which the caller treats like '='.
  sign = 0;
  if (i < e.size() && (e[i] == '=' || e[i] == '<')) sign = e[i++];
  skipBlanks();
  const size_t from = i;
  for (int part = 0; part < 3; ++part) {
    if (part > 0) {
      if (i >= e.size() || e[i] != '.') return false;
      ++i;
    }
    if (!digits()) return false;
  }
  version = e.substr(from, i - from);
  skipBlanks();
  return i == e.size();
}

}  // namespace

RemoteConfigBase::RemoteConfigBase() : ModelBase(std::nullopt) {}

// The defaults here apply until a fetch has delivered and saved a value.
void RemoteConfigBase::Load() {
  ModelBase::Load();
  adsInterstitialsInterval_ = GetPrefInt(ADS_INTERSTITIALS_INTERVAL_KEY, 0);
  adsMinFreeRam_ = GetPrefInt(ADS_MIN_FREE_RAM_KEY, 32);
  expiredVersions_ = GetPrefString(EXPIRED_VERSIONS_KEY, "");
  trackingsLogstashSampling_ = GetPrefInt(TRACKINGS_LOGSTASH_SAMPLING_PREF, 1);
}

void RemoteConfigBase::Save() {
  SetPrefInt(ADS_INTERSTITIALS_INTERVAL_KEY, adsInterstitialsInterval_);
  SetPrefInt(ADS_MIN_FREE_RAM_KEY, adsMinFreeRam_);
  SetPrefString(EXPIRED_VERSIONS_KEY, expiredVersions_);
  SetPrefInt(TRACKINGS_LOGSTASH_SAMPLING_PREF, trackingsLogstashSampling_);
  ModelBase::Save();
}

// GetConfigValue runs a setter only for a value that came from the server, so a key the server
// does not set keeps what Load read.
void RemoteConfigBase::RetrieveValues() {
  GetConfigValue(ADS_INTERSTITIALS_INTERVAL_KEY,
                 [this](const engine::ConfigValue& v) { adsInterstitialsInterval_ = static_cast<int>(v.LongValue()); });
  GetConfigValue(ADS_MIN_FREE_RAM_KEY,
                 [this](const engine::ConfigValue& v) { adsMinFreeRam_ = static_cast<int>(v.LongValue()); });
  GetConfigValue(EXPIRED_VERSIONS_KEY, [this](const engine::ConfigValue& v) { expiredVersions_ = v.StringValue(); });
  // If the text cannot be parsed, ParseSampling throws before the assignment, GetConfigValue logs
  // it, and the earlier rate stays.
  GetConfigValue(TRACKINGS_LOGSTASH_SAMPLINGS_KEY, [this](const engine::ConfigValue& v) {
    trackingsLogstashSampling_ = ParseSampling(v.StringValue(), engine::Application::version());
  });
}

// An exact version wins over "*", and without either the rate is 1. With {"1.2.0": 10, "*": 5},
// version 1.2.0 gets 10 and 1.3.0 gets 5. An entry that does not convert to a number throws as
// well.
int RemoteConfigBase::ParseSampling(const std::string& jsonText, const std::string& runningVersion) {
  const nlohmann::json doc = nlohmann::json::parse(jsonText);  // throws on text that is no JSON
  if (!doc.is_object()) throw std::invalid_argument("trackingsLogstashSamplings is not a JSON object: " + jsonText);
  if (auto it = doc.find(runningVersion); it != doc.end()) return it->get<int>();
  if (auto it = doc.find("*"); it != doc.end()) return it->get<int>();
  return 1;
}

bool RemoteConfigBase::isAppVersionExpired() const { return IsVersionExpired(engine::Application::version()); }

// The entries are alternatives: one match is enough. With "<1.2.0,=1.3.1", versions 1.1.9 and
// 1.3.1 are expired while 1.2.5 is not.
bool RemoteConfigBase::IsVersionExpired(const std::string& runningVersion) const {
  if (expiredVersions_.empty()) return false;
  const Utils::Version running = Utils::Version::Parse(runningVersion);
  size_t start = 0;
  while (true) {
    const size_t comma = expiredVersions_.find(',', start);
    const std::string entry =
        expiredVersions_.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    char sign = 0;
    std::string listedText;
    if (!MatchExpiredEntry(entry, sign, listedText)) {
      // A bad entry is logged and passed over, and the rest of the list still counts. A trailing
      // comma yields an empty entry that ends up here too.
      Log::Error("Invalid version in expiredVersions: " + entry);
    } else if (auto listed = Utils::Version::TryParse(listedText)) {
      const bool expired = sign == '<' ? running < *listed : running == *listed;
      if (expired) return true;
    } else {
      Log::Error("Invalid version in expiredVersions: " + entry);
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return false;
}

// ---- start-up ----

void RemoteConfigBase::Initialize() {
  // A second call is refused in any later state, Failed included, so the chain runs at most once
  // for this object.
  if (stateMachine.state() != State::Blank) {
    Log::Error("Initialize already started!");
    return;
  }
  if (!stateMachine.Transition(State::Blank, State::WaitForFirebase)) return;
  // Taken before waiting for Firebase, so the measured delay includes that wait.
  initializeStartedAt_ = DateTime::UtcNow();
  FirebaseWrapper::instance().Initialize([this](bool success) { OnFirebaseReady(success); });
}

// FirebaseWrapper may call this at once, inside Initialize, when its outcome is already known; the
// state has therefore been moved to WaitForFirebase beforehand.
void RemoteConfigBase::OnFirebaseReady(bool success) {
  if (!success) {
    if (stateMachine.Transition(State::WaitForFirebase, State::Failed))
      Log::Error("Cannot initialize RemoteConfig - Firebase not available!");
    return;
  }
  if (!stateMachine.Transition(State::WaitForFirebase, State::SetDefaults)) return;
  engine::AnalyticsService::Instance().SetAnalyticsCollectionEnabled(true);
  // This works only here or later, because SetUserProperty refuses while Firebase is not ready.
  SetUserProperty("first_app_version", User::instance()->firstAppVersion());
  // The defaults are empty: the fallback values are those read by Load.
  engine::RemoteConfigService::Instance().SetDefaultsAsync({}, [this] {
    if (!stateMachine.Transition(State::SetDefaults, State::EnsureInit)) return;
    try {
      engine::RemoteConfigService::Instance().EnsureInitializedAsync();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    // The fetch is started from the main thread, not from within the service's callback. The
    // transition sits inside the posted call, so the state stays EnsureInit until it runs.
    Utils::ThreadUtil::RunOnMainThread([this] {
      if (stateMachine.Transition(State::EnsureInit, State::Fetch)) Fetch();
    });
  });
}

void RemoteConfigBase::Fetch() {
  engine::RemoteConfigService::Instance().FetchAsync(CACHE_EXPIRY_SECONDS, [this] {
    Utils::ThreadUtil::RunOnMainThread([this] { FetchCompleted(); });
  });
}

// Reached both from a finished fetch and from the timer of a pending one; either way the state
// must be Fetch.
void RemoteConfigBase::FetchCompleted() {
  if (stateMachine.Transition(State::Fetch, State::CheckFetchResult)) CheckFetchResult();
}

void RemoteConfigBase::CheckFetchResult() {
  const engine::FetchInfo info = engine::RemoteConfigService::Instance().info();
  switch (info.lastFetchStatus) {
    case engine::LastFetchStatus::Success:
      if (!stateMachine.Transition(State::CheckFetchResult, State::Activate)) return;
      engine::RemoteConfigService::Instance().ActivateAsync(
          [this](bool) { Utils::ThreadUtil::RunOnMainThread([this] { ActivateCompleted(); }); });
      return;
    case engine::LastFetchStatus::Pending:
      // The state returns to Fetch only so that FetchCompleted can leave it again. No new request
      // is made; the status is just looked at once more after the delay.
      if (!stateMachine.Transition(State::CheckFetchResult, State::Fetch)) return;
      Utils::ThreadUtil::CallLater(FETCH_PENDING_SECONDS, [this] { FetchCompleted(); });
      return;
    case engine::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == engine::FetchFailureReason::Throttled) {
        if (!stateMachine.Transition(State::CheckFetchResult, State::Fetch)) return;
        // Waits until the throttling ends, but at least FETCH_RETRY_SECONDS. If the end has
        // already passed, untilEnd is negative and the minimum applies.
        const double untilEnd = info.throttledEndUtcSeconds - engine::Time::NowUtcSeconds();
        const float wait = static_cast<float>(std::max<double>(FETCH_RETRY_SECONDS, untilEnd));
        Utils::ThreadUtil::CallLater(wait, [this] { Fetch(); });
      } else if (info.lastFetchFailureReason == engine::FetchFailureReason::Error) {
        if (!stateMachine.Transition(State::CheckFetchResult, State::Fetch)) return;
        Utils::ThreadUtil::CallLater(FETCH_RETRY_SECONDS, [this] { Fetch(); });
      }
      // Any other reason: nothing further in this process.
      return;
  }
}

void RemoteConfigBase::ActivateCompleted() {
  if (!stateMachine.Transition(State::Activate, State::RetrieveValues)) return;
  RetrieveValues();
  // Saved before the state becomes Initialized, so code that waits for that state finds the
  // fetched values already stored.
  Save();
  if (stateMachine.Transition(State::RetrieveValues, State::Initialized) && initializeStartedAt_)
    initializationDelay_ = static_cast<float>(
        static_cast<double>(DateTime::UtcNow().Ticks() - initializeStartedAt_->Ticks()) / DateTime::TicksPerSecond);
}

void RemoteConfigBase::SetUserProperty(const std::string& key, const std::string& value) {
  // A refused property is not remembered, so a later call with the same value still sends it.
  if (!FirebaseWrapper::instance().ready()) {
    Log::Warning("RemoteConfigBase.SetUserProperty: Firebase is not ready");
    return;
  }
  auto it = setUserProperties.find(key);
  // An unchanged value is not sent again; a changed one replaces the remembered value and is sent.
  if (it != setUserProperties.end() && it->second == value) return;
  setUserProperties[key] = value;
  engine::AnalyticsService::Instance().SetUserProperty(key, value);
}

void RemoteConfigBase::GetConfigValue(const std::string& key,
                                      const std::function<void(const engine::ConfigValue&)>& successCallback) {
  try {
    const engine::ConfigValue value = engine::RemoteConfigService::Instance().GetValue(key);
    // Values from other sources are skipped, as they would overwrite settings kept from an earlier
    // fetch. The try block also covers the callback, so one bad value does not stop the keys after
    // it.
    if (value.source() == engine::ConfigValueSource::Remote && successCallback) successCallback(value);
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

// Polls once per frame and ends normally in both cases, with only a warning on timeout, so a
// caller has to check initialized() afterwards. The deadline uses time since start-up, not the
// wall clock.
engine::Routine RemoteConfigBase::WaitForInitializedCo(float timeout) {
  const double deadline = engine::Time::realtimeSinceStartup() + timeout;
  while (!initialized() && engine::Time::realtimeSinceStartup() < deadline) co_await engine::NextFrame{};
  if (!initialized()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(timeout));
    Log::Warning(std::string("RemoteConfigModel not initialized after ") + buf + "s");
  }
}

engine::Routine RemoteConfigBase::TrackInitializationDelay() {
  co_await WaitForInitializedCo(60);
  // Checked again because the wait may have timed out, in which case no delay has been measured.
  if (initialized()) Trackings::SharedTracking::instance().TrackRemoteConfigDelay(initializationDelay_);
}

}  // namespace Quorvane::Shared::Models

namespace Quorvane::Vessaros::Models {

using engine::ConfigValue;

RemoteConfigModel* RemoteConfigModel::instance() {
  return Shared::Models::Container::instance().GetInstance<RemoteConfigModel>();
}

// During construction the object's type is already RemoteConfigModel, so the keys begin with that
// name, the same as in later saves.
RemoteConfigModel::RemoteConfigModel() { RemoteConfigModel::Load(); }

void RemoteConfigModel::Load() {
  RemoteConfigBase::Load();
  adsAdMobRatio = GetPrefFloat("adsAdMobRatio", 0);
  crossPromoNembrio = GetPrefBool("crossPromoNembrio", false);
  gamesLayout = GetPrefString("gamesLayout", "");
  gamesOrder = GetPrefString("gamesOrder", "");
  rateAppUseOld = GetPrefBool("rateAppUseOld", false);
}

// The own fields are written first because the base call ends in the flush that stores them all.
void RemoteConfigModel::Save() {
  SetPrefFloat("adsAdMobRatio", adsAdMobRatio);
  SetPrefBool("crossPromoNembrio", crossPromoNembrio);
  SetPrefString("gamesLayout", gamesLayout);
  SetPrefString("gamesOrder", gamesOrder);
  SetPrefBool("rateAppUseOld", rateAppUseOld);
  RemoteConfigBase::Save();
}

// Called through the base's ActivateCompleted. The base settings are read first, and each key here
// follows the same rule: without a server value the field stays as loaded.
void RemoteConfigModel::RetrieveValues() {
  RemoteConfigBase::RetrieveValues();
  GetConfigValue("adsAdMobRatio",
                 [this](const engine::ConfigValue& v) { adsAdMobRatio = static_cast<float>(v.DoubleValue()); });
  GetConfigValue("crossPromoNembrio", [this](const engine::ConfigValue& v) { crossPromoNembrio = v.BooleanValue(); });
  GetConfigValue("gamesLayout", [this](const engine::ConfigValue& v) { gamesLayout = v.StringValue(); });
  GetConfigValue("gamesOrder", [this](const engine::ConfigValue& v) { gamesOrder = v.StringValue(); });
  GetConfigValue("rateAppUseOld", [this](const engine::ConfigValue& v) { rateAppUseOld = v.BooleanValue(); });
  Save();
}

}  // namespace Quorvane::Vessaros::Models
