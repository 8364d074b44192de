#pragma once
// RemoteConfigService: the platform's remote-configuration service, served here by a stand-in.
//
// The values live in three layers: defaults (SetDefaultsAsync), the fetched document (FetchAsync)
// and the activated document (ActivateAsync copies the fetched one). GetValue answers from the
// activated document with the source Remote when it holds the key, else from the defaults
// (Default), else an empty value (Static). A value is remote only when the fetched document
// really held it.
//
// The document is one JSON object fetched with GET from the address in the setting
// "remoteConfig.url". Without an address (the default) nothing is sent: the configuration has no
// source, so it is published with no values: every fetch succeeds at once with an empty document,
// no value is remote, and the caller keeps its stored values. Members are read as text: a string as it
// is, a number or true/false as its JSON text, an object or array as its compact JSON.
// The last fetched document is kept in the private directory ("remote-config.json", with its
// fetch time); a fetch within `cacheExpirySeconds` of it answers from it without the network.
// An answer with status 429 fails with the reason Throttled and a throttle end of now plus its
// Retry-After seconds (60 when absent); any other failure (no connection, time-out of
// "remoteConfig.timeoutSeconds", default 10; another status; a body that is not a JSON object)
// fails with the reason Error.
//
// Every request completes off the main thread and its `done` runs on the main thread, from the
// engine context's queue at the start of a frame. Calendar time is engine::Time::NowUtcSeconds.
//
// Scripted mode (tests): no network, no cache file; each fetch takes the next queued
// ScriptedFetch (none left: a failure with the reason Error).
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceWorker.h"

namespace engine {

enum class ConfigValueSource { Static = 0, Default = 1, Remote = 2 };
enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
enum class FetchFailureReason { None = 0, Other = 1, Throttled = 2, Error = 3 };

// One value with its source. The readings throw std::invalid_argument when the text cannot be
// read as that type.
class ConfigValue {
 public:
  ConfigValue() = default;
  ConfigValue(ConfigValueSource source, std::string text) : source_(source), text_(std::move(text)) {}

  ConfigValueSource source() const { return source_; }
  const std::string& StringValue() const { return text_; }
  // A whole number in 64 bits ("12", "-3"; "1.5" or "x" throw).
  int64_t LongValue() const;
  // Any JSON number.
  double DoubleValue() const;
  // "true"/"1"/"yes"/"on" and "false"/"0"/"no"/"off" (any case); empty text is false.
  bool BooleanValue() const;

 private:
  ConfigValueSource source_ = ConfigValueSource::Static;
  std::string text_;
};

struct FetchInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Success;  // before any fetch: Success, time 0
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
  double throttledEndUtcSeconds = 0;
  double fetchTimeUtcSeconds = 0;  // time of the last successful fetch; 0 = never
};

class RemoteConfigService {
 public:
  RemoteConfigService();
  ~RemoteConfigService();

  // The engine context's instance.
  static RemoteConfigService& Instance();

  void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done = nullptr);
  void EnsureInitializedAsync(std::function<void()> done = nullptr);
  // Fetches the document unless the kept one is younger than `cacheExpirySeconds`. `done` runs
  // whatever the outcome; read it from info().
  void FetchAsync(double cacheExpirySeconds, std::function<void()> done = nullptr);
  // Makes the fetched document the active one; `done(true)` when that changed anything.
  void ActivateAsync(std::function<void(bool changed)> done = nullptr);

  FetchInfo info() const;
  ConfigValue GetValue(const std::string& key) const;

  // ---- scripted mode ----
  struct ScriptedFetch {
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason reason = FetchFailureReason::None;
    double throttledEndUtcSeconds = 0;
    nlohmann::json document = nlohmann::json::object();  // taken on Success
  };
  // hold: requests wait for ReleaseHeld instead of completing at the next frame.
  void SetScripted(bool scripted, bool hold = false);
  void QueueFetch(ScriptedFetch outcome);
  size_t heldCount() const { return worker_.heldCount(); }
  size_t ReleaseHeld(size_t max = static_cast<size_t>(-1)) { return worker_.ReleaseHeld(max); }
  // Requests handed to the network so far (the cache and scripted fetches do not count).
  int networkFetchCount() const;
  void Drain() { worker_.Drain(); }

 private:
  struct Outcome;
  Outcome FetchNow(double cacheExpirySeconds, double nowUtc);

  mutable std::mutex mutex_;
  std::map<std::string, std::string> defaults_;
  std::optional<nlohmann::json> fetched_;
  double fetchedAtUtc_ = 0;
  nlohmann::json active_ = nlohmann::json::object();
  FetchInfo info_;
  std::deque<ScriptedFetch> scripted_;
  int networkFetches_ = 0;
  ServiceWorker worker_{"remote-config"};
};

}  // namespace engine
