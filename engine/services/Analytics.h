#pragma once
// The platform's analytics and crash-report services and their start-up check, served here by
// stand-ins that write what they receive as JSON lines a person can read, in the private
// directory: "analytics.jsonl" (events, user properties, collection switch) and
// "crash-reports.jsonl" (log lines, non-fatal exceptions). One JSON object a line, with the
// member "type" first, then "time" (UTC seconds, engine::Time::NowUtcSeconds) and the rest.
// Nothing is sent anywhere.
//
// AppServices answers the dependency check. The setting "services.dependencies" chooses:
//   "available" (default)  every check answers Available;
//   "fixable"              UnavailableMissing until FixDependenciesAsync ran, Available after;
//   a status name          that status, fix or no fix ("UnavailableDisabled", ...).
//
// Writes go to a worker thread; callbacks run on the main thread through the engine context's
// queue. Every record is also kept in memory (records()) for tests.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/ServiceWorker.h"

namespace engine {

enum class DependencyStatus {
  Available = 0,
  UnavailableDisabled = 1,
  UnavailableInvalid = 2,
  UnavailableMissing = 3,
  UnavailablePermission = 4,
  UnavailableUpdaterequired = 5,
  UnavailableUpdating = 6,
  UnavailableOther = 7,
};
const char* DependencyStatusName(DependencyStatus status);
// false when `name` names no status.
bool ParseDependencyStatus(const std::string& name, DependencyStatus& out);

// The default application handle the services hang on.
struct AppHandle {
  std::string name;  // "[DEFAULT]"
  explicit operator bool() const { return !name.empty(); }
};

class AppServices {
 public:
  static AppServices& Instance();

  void CheckDependenciesAsync(std::function<void(DependencyStatus)> done);
  void FixDependenciesAsync(std::function<void()> done);
  AppHandle DefaultInstance() const { return AppHandle{"[DEFAULT]"}; }

  // Overrides the setting: `before` until a fix ran, `afterFix` after it.
  void SetDependencies(DependencyStatus before, DependencyStatus afterFix);
  int checkCount() const;
  int fixCount() const;

  void SetScripted(bool scripted, bool hold = false) { worker_.SetScripted(scripted, hold); }
  size_t heldCount() const { return worker_.heldCount(); }
  size_t ReleaseHeld(size_t max = static_cast<size_t>(-1)) { return worker_.ReleaseHeld(max); }

 private:
  DependencyStatus Current() const;

  mutable std::mutex mutex_;
  std::optional<std::pair<DependencyStatus, DependencyStatus>> override_;
  bool fixed_ = false;
  int checks_ = 0, fixes_ = 0;
  ServiceWorker worker_{"app-services"};
};

// One event parameter: 64-bit integer, double or text.
struct AnalyticsParameter {
  std::string name;
  std::variant<int64_t, double, std::string> value;

  AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
  AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
  AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v)) {}
};

// Shared by the two record writers below.
class JsonLinesLog {
 public:
  JsonLinesLog(std::string fileName, std::string workerName);
  // Appends the record (file and memory); the file is written off the main thread.
  void Append(nlohmann::ordered_json record);
  std::vector<nlohmann::ordered_json> records() const;
  void ClearRecords();
  std::string path() const;
  void Flush() { worker_.Drain(); }

 private:
  std::string fileName_;
  mutable std::mutex mutex_;
  std::vector<nlohmann::ordered_json> records_;
  ServiceWorker worker_;
};

class AnalyticsService {
 public:
  static AnalyticsService& Instance();

  // Collection is on from the start; while off, events and properties are dropped.
  void SetAnalyticsCollectionEnabled(bool enabled);
  bool collectionEnabled() const;
  // {"type":"user_property","time":..,"name":..,"value":..}
  void SetUserProperty(const std::string& name, const std::string& value);
  // {"type":"event","time":..,"name":..,"parameters":{name: value, ...}} in the given order.
  void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters = {});
  // The value last set for a user property, if any.
  std::optional<std::string> userProperty(const std::string& name) const;

  std::vector<nlohmann::ordered_json> records() const { return log_.records(); }
  void ClearRecords() { log_.ClearRecords(); }
  std::string path() const { return log_.path(); }
  void Flush() { log_.Flush(); }

 private:
  mutable std::mutex mutex_;
  bool enabled_ = true;
  std::vector<std::pair<std::string, std::string>> properties_;
  JsonLinesLog log_{"analytics.jsonl", "analytics"};
};

class CrashReportService {
 public:
  static CrashReportService& Instance();

  // {"type":"log","time":..,"message":..}
  void Log(const std::string& message);
  // {"type":"non_fatal","time":..,"exception":<type name>,"message":..}
  void LogException(const std::string& typeName, const std::string& message);
  void LogException(const std::exception& e);  // the dynamic type's readable name

  std::vector<nlohmann::ordered_json> records() const { return log_.records(); }
  void ClearRecords() { log_.ClearRecords(); }
  std::string path() const { return log_.path(); }
  void Flush() { log_.Flush(); }

 private:
  JsonLinesLog log_{"crash-reports.jsonl", "crash-reports"};
};

}  // namespace engine
