/*
 * Fetches a JSON configuration document, keeps it in memory and on disk, and answers lookups from
 * the activated document or the defaults. FetchAsync takes its settings and the time on the
 * calling thread, then a worker job looks at the kept document and, if that is too old, goes to
 * the network. A new document only reaches fetched_; GetValue sees it after ActivateAsync has
 * copied it to active_. The mutex guards the layers, the fetch info and the scripted queue,
 * because both the worker and the callers use them.
 */
#include "engine/services/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/net/detail/CurlLoader.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

namespace engine {

namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r\n");
  // Text of blanks alone ends here, before npos could enter the length below. For " 12\r\n", a is
  // 1 and b is 2, which gives "12".
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r\n");
  return s.substr(a, b - a + 1);
}

std::string MemberText(const nlohmann::json& v) {
  // Strings are taken out directly because dump() would put quotes around them. The number 5 and
  // the string "5" both read as 5.
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return "";
  return v.dump();
}

size_t CollectBody(char* data, size_t size, size_t count, void* user) {
  auto* out = static_cast<std::string*>(user);
  constexpr size_t kLimit = 4u << 20;  // a configuration document is small; refuse runaway answers
  // Returning less than was offered makes libcurl abort the transfer with a write error, so an
  // oversized body ends as a failed fetch. Exactly 4194304 bytes still pass.
  if (out->size() + size * count > kLimit) return 0;
  out->append(data, size * count);
  return size * count;
}

// libcurl hands over one header line per call. Only a whole, non-negative number of seconds is
// taken: "120" is stored, while a date or "-5" leaves the earlier value. The full size is returned
// for every line, since a smaller count would abort the transfer.
size_t CollectHeader(char* data, size_t size, size_t count, void* user) {
  auto* retryAfter = static_cast<long*>(user);
  std::string line(data, size * count);
  auto colon = line.find(':');
  if (colon != std::string::npos && Lower(Trim(line.substr(0, colon))) == "retry-after") {
    std::string v = Trim(line.substr(colon + 1));
    long n = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec == std::errc() && p == v.data() + v.size() && n >= 0) *retryAfter = n;
  }
  return size * count;
}

}  // namespace

int64_t ConfigValue::LongValue() const {
  std::string t = Trim(text_);
  int64_t v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // Comparing p with the end rejects trailing text: "1.5" stops at the point. Values beyond 64
  // bits set ec and throw as well.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size())
    throw std::invalid_argument("not a whole number: \"" + text_ + "\"");
  return v;
}

double ConfigValue::DoubleValue() const {
  std::string t = Trim(text_);
  double v = 0;
  auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  // from_chars also accepts "inf" and "nan", so the isfinite test is what turns them away. Empty
  // text throws here, though BooleanValue reads it as false.
  if (t.empty() || ec != std::errc() || p != t.data() + t.size() || !std::isfinite(v))
    throw std::invalid_argument("not a number: \"" + text_ + "\"");
  return v;
}

bool ConfigValue::BooleanValue() const {
  std::string t = Lower(Trim(text_));
  if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off") return false;
  if (t == "true" || t == "1" || t == "yes" || t == "on") return true;
  throw std::invalid_argument("not a boolean: \"" + text_ + "\"");
}

// Starts out as a failure with the reason Error, so a path that gives up early needs to set
// nothing. Without a document, fetched_ stays as it is.
struct RemoteConfigService::Outcome {
  LastFetchStatus status = LastFetchStatus::Failure;
  FetchFailureReason reason = FetchFailureReason::Error;
  double throttledEnd = 0;
  std::optional<nlohmann::json> document;  // a new document to keep
  bool fromNetwork = false;
};

RemoteConfigService::RemoteConfigService() = default;
RemoteConfigService::~RemoteConfigService() = default;

RemoteConfigService& RemoteConfigService::Instance() { return Engine::Current().Service<RemoteConfigService>(); }

void RemoteConfigService::SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) {
  worker_.Run([this, defaults = std::move(defaults), done = std::move(done)]() mutable -> ServiceWorker::Report {
    {
      std::lock_guard lock(mutex_);
      // The new map replaces the earlier defaults as a whole; keys it lacks are gone, not merged.
      defaults_ = std::move(defaults);
    }
    return done;
  });
}

void RemoteConfigService::EnsureInitializedAsync(std::function<void()> done) {
  // There is no set-up work, so the job just hands done back as its report.
  worker_.Run([done = std::move(done)]() -> ServiceWorker::Report { return done; });
}

void RemoteConfigService::SetScripted(bool scripted, bool hold) { worker_.SetScripted(scripted, hold); }

void RemoteConfigService::QueueFetch(ScriptedFetch outcome) {
  std::lock_guard lock(mutex_);
  scripted_.push_back(std::move(outcome));
}

int RemoteConfigService::networkFetchCount() const {
  std::lock_guard lock(mutex_);
  return networkFetches_;
}

FetchInfo RemoteConfigService::info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// A key present in active_ with a null value still counts as Remote, with empty text, and does not
// fall back to its default.
ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = active_.find(key);
  if (it != active_.end()) return ConfigValue(ConfigValueSource::Remote, MemberText(*it));
  auto d = defaults_.find(key);
  if (d != defaults_.end()) return ConfigValue(ConfigValueSource::Default, d->second);
  return ConfigValue(ConfigValueSource::Static, "");
}

void RemoteConfigService::FetchAsync(double cacheExpirySeconds, std::function<void()> done) {
  // Read on the main thread: the settings, the private folder and the calendar belong to it.
  const double now = Time::NowUtcSeconds();
  const std::string url = Settings::Get("remoteConfig.url");
  // At least 1, because libcurl takes a timeout of 0 as no limit.
  const int timeout = std::max(1, Settings::GetInt("remoteConfig.timeoutSeconds", 10));
  const std::string cachePath = Files::Join(Files::PrivateDir(), "remote-config.json");
  // Taken at the call, so a later SetScripted does not change a fetch already requested.
  const bool scripted = worker_.scripted();

  // The common end of every path. It updates info_ under one lock and before done is reported, so
  // done can read the result from info(). The time recorded is that of the FetchAsync call, not of
  // the answer's arrival.
  auto finish = [this, now](Outcome o) {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = o.status;
    info_.lastFetchFailureReason = o.status == LastFetchStatus::Success ? FetchFailureReason::None : o.reason;
    if (o.status == LastFetchStatus::Failure && o.reason == FetchFailureReason::Throttled)
      info_.throttledEndUtcSeconds = o.throttledEnd;
    // An answer from the kept document brings none here, so its fetch time stays and its age goes
    // on counting from the real download.
    if (o.document) {
      fetched_ = std::move(o.document);
      fetchedAtUtc_ = now;
      info_.fetchTimeUtcSeconds = now;
    }
    if (o.fromNetwork) ++networkFetches_;
  };

  if (!scripted && url.empty()) {
    // No source: the configuration published is one without values, answered at the next frame.
    Outcome o;
    o.status = LastFetchStatus::Success;
    o.reason = FetchFailureReason::None;
    o.document = nlohmann::json::object();
    finish(std::move(o));
    worker_.Post(std::move(done));
    return;
  }
  worker_.Run([=, this, done = std::move(done)]() -> ServiceWorker::Report {
    Outcome o;
    if (scripted) {
      std::optional<ScriptedFetch> next;
      {
        std::lock_guard lock(mutex_);
        if (!scripted_.empty()) {
          next = std::move(scripted_.front());
          scripted_.pop_front();
        }
      }
      if (next) {
        o.status = next->status;
        o.reason = next->reason;
        o.throttledEnd = next->throttledEndUtcSeconds;
        // Anything but an object becomes an empty one, which keeps fetched_, and later active_, an
        // object.
        if (o.status == LastFetchStatus::Success) o.document = next->document.is_object() ? next->document : nlohmann::json::object();
      }
      finish(std::move(o));
      return done;
    }
    // A kept document young enough serves without the network.
    {
      std::unique_lock lock(mutex_);
      if (!fetched_) {
        // The lock is released while the file is read, so GetValue and info() do not wait for the
        // disk. That is why fetched_ is tested again before it is filled.
        lock.unlock();
        std::string bytes;
        if (Files::ReadAll(cachePath, bytes)) {
          // With exceptions off, broken JSON gives a discarded value that fails the is_object
          // test. The file is also passed over when it was saved for another address.
          auto j = nlohmann::json::parse(bytes, nullptr, false);
          if (j.is_object() && j.contains("document") && j["document"].is_object() && j.contains("fetchedAt") &&
              j["fetchedAt"].is_number() && j.value("url", "") == url) {
            lock.lock();
            if (!fetched_) {
              // The document is kept even if it proves too old below, so after a failed fetch
              // ActivateAsync can still apply it.
              fetched_ = j["document"];
              fetchedAtUtc_ = j["fetchedAt"].get<double>();
              info_.fetchTimeUtcSeconds = fetchedAtUtc_;
            }
            lock.unlock();
          }
        }
        lock.lock();
      }
      // With a fetch at 1000 and an expiry of 3600, a call at 4500 is served from here and one at
      // 4600 goes to the network. An expiry of 0 always does. A fetch time ahead of now, as after
      // the clock was set back, does not count as young.
      if (fetched_ && fetchedAtUtc_ <= now && now - fetchedAtUtc_ < cacheExpirySeconds) {
        // finish locks the same mutex, which is not recursive, so holding it here would deadlock.
        lock.unlock();
        o.status = LastFetchStatus::Success;
        o.reason = FetchFailureReason::None;
        finish(std::move(o));
        return done;
      }
    }
    // From here on the attempt counts in networkFetches_, whatever comes of it.
    o.fromNetwork = true;
    std::string body;
    long status = 0, retryAfter = -1;
    // The HTTP library is loaded here, on the worker, the first time a fetch needs it.
    std::string unavailable;
    const net_detail::CurlApi* http = net_detail::LoadCurl(&unavailable);
    CURL* curl = http ? http->easyInit() : nullptr;
    // Stays in place when no handle could be created, so that case ends in the last branch below
    // with a readable error.
    CURLcode rc = CURLE_FAILED_INIT;
    if (curl) {
      http->easySetopt(curl, CURLOPT_URL, url.c_str());
      http->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
      http->easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      http->easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
      http->easySetopt(curl, CURLOPT_MAXREDIRS, 5L);
      // Keeps libcurl from using signals for its time-outs, which is needed because this runs on a
      // worker thread.
      http->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
      http->easySetopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeout));
      http->easySetopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
      http->easySetopt(curl, CURLOPT_WRITEDATA, &body);
      http->easySetopt(curl, CURLOPT_HEADERFUNCTION, CollectHeader);
      http->easySetopt(curl, CURLOPT_HEADERDATA, &retryAfter);
      rc = http->easyPerform(curl);
      http->easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      http->easyCleanup(curl);
    }
    // Tested first because the last branch calls through http.
    if (!http) {
      LogWarning("Remote configuration: fetch failed: " + unavailable);
    } else if (rc == CURLE_OK && status == 429) {
      o.reason = FetchFailureReason::Throttled;
      // With now at 1000, a Retry-After of 120 gives 1120; without a usable one retryAfter is
      // still -1 and the end is 1060.
      o.throttledEnd = now + (retryAfter >= 0 ? retryAfter : 60);
    } else if (rc == CURLE_OK && status == 200) {
      auto doc = nlohmann::json::parse(body, nullptr, false);
      if (doc.is_object()) {
        o.status = LastFetchStatus::Success;
        o.reason = FetchFailureReason::None;
        nlohmann::json keep = {{"url", url}, {"fetchedAt", now}, {"document", doc}};
        std::string err;
        // A failed write costs only the copy for the next run: the fetch still succeeds and the
        // document is used from memory.
        if (!Files::WriteAtomic(cachePath, keep.dump(2), &err))
          LogWarning("Remote configuration: cannot keep the fetched document: " + err);
        o.document = std::move(doc);
      } else {
        LogWarning("Remote configuration: the answer of " + url + " is not a JSON object");
      }
    } else if (rc == CURLE_OK) {
      LogWarning("Remote configuration: " + url + " answered " + std::to_string(status));
    } else {
      LogWarning(std::string("Remote configuration: fetch failed: ") + http->easyStrerror(rc));
    }
    finish(std::move(o));
    return done;
  });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
  worker_.Run([this, done = std::move(done)]() -> ServiceWorker::Report {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      // Compares contents, so fetching an identical document and activating it reports no change.
      // fetched_ is copied, not moved, because later fetches still judge its age.
      if (fetched_ && *fetched_ != active_) {
        active_ = *fetched_;
        changed = true;
      }
    }
    if (!done) return nullptr;
    return [done, changed] { done(changed); };
  });
}

}  // namespace engine
