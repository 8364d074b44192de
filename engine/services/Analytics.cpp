/*
 * Writes analytics events, user properties and crash reports as JSON lines, and answers simulated
 * checks of service dependencies. AnalyticsService and CrashReportService each build a record with
 * a type and a time and hand it to JsonLinesLog, which keeps it in memory and appends it to a file
 * on its worker. AppServices takes its answer from an override or a setting, and a completed fix
 * switches it to the second half of the plan. Shared state is read and written under mutexes,
 * which are released before a record is appended.
 */
#include "engine/services/Analytics.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

namespace engine {

namespace {

// Indexed by the numeric value of DependencyStatus, so the order must follow the enum. The count
// of 8 is repeated in both functions below.
constexpr const char* kStatusNames[] = {
    "Available",           "UnavailableDisabled",       "UnavailableInvalid",  "UnavailableMissing",
    "UnavailablePermission", "UnavailableUpdaterequired", "UnavailableUpdating", "UnavailableOther",
};

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  int i = static_cast<int>(status);
  return i >= 0 && i < 8 ? kStatusNames[i] : "UnavailableOther";
}

// The match is exact, including case, and `out` is left untouched when it fails.
bool ParseDependencyStatus(const std::string& name, DependencyStatus& out) {
  for (int i = 0; i < 8; ++i)
    if (name == kStatusNames[i]) {
      out = static_cast<DependencyStatus>(i);
      return true;
    }
  return false;
}

// ---- AppServices ----

AppServices& AppServices::Instance() { return Engine::Current().Service<AppServices>(); }

// Replaces the setting from now on. fixed_ is not reset, so after a completed fix the second
// status is the one reported.
void AppServices::SetDependencies(DependencyStatus before, DependencyStatus afterFix) {
  std::lock_guard lock(mutex_);
  override_ = std::make_pair(before, afterFix);
}

int AppServices::checkCount() const {
  std::lock_guard lock(mutex_);
  return checks_;
}

int AppServices::fixCount() const {
  std::lock_guard lock(mutex_);
  return fixes_;
}

// Takes no lock itself but reads override_ and fixed_, so the caller must hold mutex_. The pair is
// the status before and after a fix: "fixable" gives UnavailableMissing, then Available, while a
// status given by name stays the same after a fix.
DependencyStatus AppServices::Current() const {
  std::pair<DependencyStatus, DependencyStatus> plan{DependencyStatus::Available, DependencyStatus::Available};
  if (override_) {
    plan = *override_;
  } else {
    std::string s = Settings::Get("services.dependencies", "available");
    DependencyStatus st;
    if (s == "available" || s.empty()) {
    } else if (s == "fixable") {
      plan = {DependencyStatus::UnavailableMissing, DependencyStatus::Available};
    } else if (ParseDependencyStatus(s, st)) {
      plan = {st, st};
    } else {
      LogWarning("services.dependencies: unknown value \"" + s + "\", taken as available");
    }
  }
  return fixed_ ? plan.second : plan.first;
}

void AppServices::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
  DependencyStatus planned;
  {
    std::lock_guard lock(mutex_);
    ++checks_;
    // The answer is settled here, so a fix that finishes before `done` runs does not change it.
    planned = Current();  // settings are read on the calling thread
  }
  worker_.Run([done = std::move(done), planned]() -> ServiceWorker::Report {
    if (!done) return nullptr;
    return [done, planned] { done(planned); };
  });
}

void AppServices::FixDependenciesAsync(std::function<void()> done) {
  {
    std::lock_guard lock(mutex_);
    ++fixes_;
  }
  worker_.Run([this, done = std::move(done)]() -> ServiceWorker::Report {
    std::lock_guard lock(mutex_);
    // Set before `done` is handed back as the report, so a check made from that callback already
    // sees the fixed state. fixes_ counts requests, not completions.
    fixed_ = true;
    return done;
  });
}

// ---- JsonLinesLog ----

JsonLinesLog::JsonLinesLog(std::string fileName, std::string workerName)
    : fileName_(std::move(fileName)), worker_(std::move(workerName)) {}

std::string JsonLinesLog::path() const { return Files::Join(Files::PrivateDir(), fileName_); }

void JsonLinesLog::Append(nlohmann::ordered_json record) {
  // Compact output escapes newlines inside strings, so each record fills exactly one line. Invalid
  // UTF-8 is replaced instead of throwing. The text is made before the record is moved into
  // records_.
  std::string line = record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  {
    std::lock_guard lock(mutex_);
    records_.push_back(std::move(record));
  }
  std::string file = path();
  worker_.Run([file = std::move(file), line = std::move(line)]() -> ServiceWorker::Report {
    // Append mode creates the file if needed. If opening fails the pointer is null, so fclose is
    // not called; the record still stays in memory.
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.c_str(), "ab"), &std::fclose);
    if (!f || std::fwrite(line.data(), 1, line.size(), f.get()) != line.size())
      LogWarning("cannot append to " + file);
    return nullptr;
  });
}

std::vector<nlohmann::ordered_json> JsonLinesLog::records() const {
  std::lock_guard lock(mutex_);
  return records_;
}

// Empties the in-memory copy only; lines already written stay in the file.
void JsonLinesLog::ClearRecords() {
  std::lock_guard lock(mutex_);
  records_.clear();
}

// ---- AnalyticsService ----

AnalyticsService& AnalyticsService::Instance() { return Engine::Current().Service<AnalyticsService>(); }

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
  }
  // Logged whatever the new value, so the file also shows when collection was switched off.
  nlohmann::ordered_json r;
  r["type"] = "collection";
  r["time"] = Time::NowUtcSeconds();
  r["enabled"] = enabled;
  log_.Append(std::move(r));
}

bool AnalyticsService::collectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

std::optional<std::string> AnalyticsService::userProperty(const std::string& name) const {
  std::lock_guard lock(mutex_);
  for (auto& [k, v] : properties_)
    if (k == name) return v;
  return std::nullopt;
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
  {
    std::lock_guard lock(mutex_);
    // While collection is off the property is neither stored nor logged.
    if (!enabled_) return;
    bool found = false;
    // Updates in place, so each name has one entry and keeps its first position.
    for (auto& [k, v] : properties_)
      if (k == name) v = value, found = true;
    if (!found) properties_.emplace_back(name, value);
  }
  nlohmann::ordered_json r;
  r["type"] = "user_property";
  r["time"] = Time::NowUtcSeconds();
  r["name"] = name;
  r["value"] = value;
  log_.Append(std::move(r));
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
  if (!collectionEnabled()) return;
  nlohmann::ordered_json r;
  r["type"] = "event";
  r["time"] = Time::NowUtcSeconds();
  r["name"] = name;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  // The visit stores each value under its own JSON type. If a parameter name repeats, the last
  // value wins; with no parameters an empty object is written.
  for (auto& p : parameters) std::visit([&](auto& v) { params[p.name] = v; }, p.value);
  r["parameters"] = params;
  log_.Append(std::move(r));
}

// ---- CrashReportService ----

CrashReportService& CrashReportService::Instance() { return Engine::Current().Service<CrashReportService>(); }

// Crash records do not consult the analytics collection switch.
void CrashReportService::Log(const std::string& message) {
  nlohmann::ordered_json r;
  r["type"] = "log";
  r["time"] = Time::NowUtcSeconds();
  r["message"] = message;
  log_.Append(std::move(r));
}

void CrashReportService::LogException(const std::string& typeName, const std::string& message) {
  nlohmann::ordered_json r;
  r["type"] = "non_fatal";
  r["time"] = Time::NowUtcSeconds();
  r["exception"] = typeName;
  r["message"] = message;
  log_.Append(std::move(r));
}

void CrashReportService::LogException(const std::exception& e) {
  // typeid on the reference gives the thrown object's actual class, not std::exception.
  const char* mangled = typeid(e).name();
  int status = 0;
  // The demangler allocates the buffer with malloc, hence std::free. "St13runtime_error" becomes
  // "std::runtime_error"; if demangling fails, the raw name is logged.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  LogException(status == 0 && readable ? readable.get() : mangled, e.what());
}

}  // namespace engine
