/*
 * Turns game events and logged errors into JSON requests to a metrics collector. The event
 * handlers start a record with GetFields and pass it to Track, which schedules Complete on the
 * main thread; Complete adds the common fields through the virtual PopulateFields, converts the
 * record and gives it to Sender, whose single coroutine empties the queue. Initialize must have
 * run before a record can be sent, since it creates the sender. ownFailures_ links the two ends of
 * the path: Complete notes its failures there and OnLogMessage looks them up.
 * VessarosLogstashTracking supplies the address, the level events and one more field.
 */
#include "shared/Trackings/SharedLogstashTracking.h"

#include <exception>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/store/Settings.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shared/Trackings/Tracking.h"

namespace Quorvane::Shared::Trackings {

namespace {
// Bounds the list of remembered failure texts, so that texts whose log line never comes back
// cannot pile up.
constexpr size_t kMaxOwnFailures = 32;

// UTF-16 code units of a UTF-8 text (a malformed byte counts as one unit of its own value).
std::vector<uint16_t> Utf16Units(const std::string& s) {
  std::vector<uint16_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    uint32_t cp = c;
    size_t len = 1;
    // Each branch first asks that the whole sequence lies inside the text, so no byte past the end
    // is read. The bytes C3 A9, for example, give (0x03 << 6) | 0x29 = 0xE9, one unit.
    if (c >= 0xF0 && i + 3 < s.size()) {
      cp = ((c & 0x07u) << 18) | ((s[i + 1] & 0x3Fu) << 12) | ((s[i + 2] & 0x3Fu) << 6) | (s[i + 3] & 0x3Fu);
      len = 4;
    } else if (c >= 0xE0 && i + 2 < s.size()) {
      cp = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      len = 3;
    } else if (c >= 0xC0 && i + 1 < s.size()) {
      cp = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      len = 2;
    }
    // Code points beyond 16 bits take two units, a surrogate pair: U+1F600 less 0x10000 is 0xF600,
    // which splits into 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<uint16_t>(cp));
    }
    i += len;
  }
  return out;
}
}  // namespace

// ---- Sender ----

void SharedLogstashTracking::Sender::Send(const std::string& targetUrl, const std::string& json) {
  // The test comes before the new entry is added, so up to eleven entries can wait; the twelfth
  // pushes out the oldest. The request being sent has already left the queue and is not counted.
  if (queue_.size() > MAX_QUEUE_SIZE) queue_.pop_front();
  queue_.emplace_back(targetUrl, json);
  // One routine serves the whole queue, so while it runs a new entry only has to be queued. The
  // flag is set before the start: if the routine ran to its end at once, setting it afterwards
  // would leave it true with nothing running, and no later entry would be sent.
  if (!sending_) {
    sending_ = true;
    StartCoroutine(QueueRoutine());
  }
}

engine::Routine SharedLogstashTracking::Sender::QueueRoutine() {
  while (!queue_.empty()) {
    // The entry is moved out and removed before the wait below, because Send may add entries or
    // drop the front one while this routine is suspended.
    auto [url, json] = std::move(queue_.front());
    queue_.pop_front();
    engine::HttpRequestDesc desc = engine::HttpRequestDesc::Put(std::move(url), std::move(json), "application/json");
    // Requests go out one at a time, so one without an answer holds back the rest; the time limit
    // keeps that wait short.
    desc.timeoutSeconds = REQUEST_TIMEOUT_SECONDS;
    std::shared_ptr<engine::HttpRequest> request = engine::Http().Send(std::move(desc));
    engine::WaitUntil done = engine::WaitFor(request);
    co_await done;  // whatever the outcome, the answer is dropped
  }
  // Reached only with an empty queue; the next Send then starts a new routine.
  sending_ = false;
}

void SharedLogstashTracking::Sender::Reflect(engine::Reflector<Sender>&) {}

// ---- the sink ----

SharedLogstashTracking::SharedLogstashTracking(std::string targetUrl) : targetUrl_(std::move(targetUrl)) {}

SharedLogstashTracking::~SharedLogstashTracking() {
  // The listeners capture this, so they have to be removed before the object is gone. The list
  // also holds the subscriptions a derived class made through Subscribe. On a module that was
  // never initialized it is empty and logListener_ is 0.
  for (auto& u : unsubscribe_) u();
  if (logListener_) engine::Logger::RemoveListener(logListener_);
}

void SharedLogstashTracking::Initialize() {
  using S = SharedTracking;
  Subscribe(S::OnAdFailedToLoad, [this](const std::string& n, const std::string& t, const std::string& p,
                                        const std::string& e) { OnAdFailedToLoad(n, t, p, e); });
  Subscribe(S::OnAdFailedToShow, [this](const std::string& n, const std::string& t, const std::string& p,
                                        const std::string& e) { OnAdFailedToShow(n, t, p, e); });
  Subscribe(S::OnAdImpression,
            [this](const std::string& n, const std::string& t, const std::string& p) { OnAdImpression(n, t, p); });
  Subscribe(S::OnAdLoaded, [this](const std::string& n, const std::string& t, const std::string& p, float s,
                                  float d) { OnAdLoaded(n, t, p, s, d); });
  Subscribe(S::OnAdOpenDelay, [this](const std::string& n, const std::string& t, const std::string& p, float d) {
    OnAdOpenDelay(n, t, p, d);
  });
  Subscribe(S::OnAdRequest,
            [this](const std::string& n, const std::string& t, const std::string& p) { OnAdRequest(n, t, p); });
  Subscribe(S::OnFirebaseInstallState, [this](const std::string& s, int c) { OnFirebaseInstallState(s, c); });
  Subscribe(S::OnNotificationClick, [this](const std::string& k) { OnNotificationClick(k); });
  Subscribe(S::OnRemoteConfigDelay, [this](float d) { OnRemoteConfigDelay(d); });

  engine::GameObject* go = engine::GameObject::Create(SENDER_OBJECT_NAME);
  engine::DontDestroyOnLoad(*go);
  sender_ = engine::Ref<Sender>(&go->AddComponent<Sender>());

  // Added last, when sender_ is set, because Complete fails a record that finds no sender.
  logListener_ = engine::Logger::AddListener([this](const engine::LogMessage& m) { OnLogMessage(m); });
}

// The order of the Add calls is the order in the JSON, so these three fields open the record and
// the handlers' own fields follow.
LogstashRecord SharedLogstashTracking::GetFields(const std::string& action) {
  LogstashRecord r;
  r.Add("action", action);
  r.Add("env", "live");
  r.Add("os", "Android");
  return r;
}

// Units at even positions go into first and those at odd positions into second, and the two are
// joined at the end. With "abc", the unit 97 turns first into (5381 * 33) ^ 97 = 177604. The
// arithmetic is unsigned so that overflow wraps instead of being undefined. The result decides
// which installations are sampled, so a change here would pick different ones.
int SharedLogstashTracking::UserIdHash(const std::string& utf8) {
  uint32_t first = 5381, second = 5381;
  const std::vector<uint16_t> units = Utf16Units(utf8);
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t& v = i % 2 == 0 ? first : second;
    v = (v * 33u) ^ units[i];
  }
  return static_cast<int>(first + second * 1566083941u);
}

void SharedLogstashTracking::PopulateFields(LogstashRecord& fields) {
  // Both early returns leave the record without the common fields, but it is still sent.
  const int s = Models::Container::instance().GetInstance<Models::RemoteConfigBase>()->trackingsLogstashSampling();
  if (s == 0) return;
  const std::string user = engine::Device::UniqueIdentifier();
  // The same user id and sampling value give the same answer for each record. The id "abc" hashes
  // to 1099313834, so it is sampled with 2 but not with 10, where the remainder is 4. A negative
  // hash works too, since a multiple leaves 0 whatever its sign.
  const int h = UserIdHash(user);
  // The remainder of the signed division; -1 would overflow INT_MIN / -1, and divides everything.
  if (s != -1 && h % s != 0) return;
  fields.Add("sampling", s);
  fields.Add("os_v", engine::Device::OperatingSystem());
  // Before session tracking has started there is no count yet: 0.
  SessionTracking* sessions = SessionTracking::instance();
  fields.Add("sessions_count", sessions ? sessions->sessionsCount() : 0);
  fields.Add("user", user);
  fields.Add("v", engine::Application::version());
}

void SharedLogstashTracking::Track(LogstashRecord fields) {
  if (targetUrl_.empty()) return;  // no collector set: nothing is sent
  engine::GameObject* owner = sender_ ? &sender_->gameObject() : nullptr;
  // The record holds its own copies of the texts, so it can be completed after the event call has
  // returned. Behind a shared_ptr it is not copied along with the lambda, and Complete can still
  // change it.
  auto shared = std::make_shared<LogstashRecord>(std::move(fields));
  Utils::ThreadUtil::RunOnMainThread(owner, [this, shared] { Complete(*shared); });
}

// The common fields are read here and not when the event happened, so sessions_count is the count
// at completion. The try block covers each step up to the queueing, so a failing metric does not
// throw into the main thread's work.
void SharedLogstashTracking::Complete(LogstashRecord& fields) {
  try {
    PopulateFields(fields);
    const std::string json = fields.ToJson();
    Sender* s = sender_.get();
    if (!s) throw std::runtime_error("the metrics sender is gone");
    s->Send(targetUrl_, json);
  } catch (...) {
    const std::exception_ptr e = std::current_exception();
    // The log line of this failure comes back through OnLogMessage: it is recognised there and
    // makes no record, so a failing record cannot produce the next one.
    if (ownFailures_.size() >= kMaxOwnFailures) ownFailures_.pop_front();
    // The text is stored before it is logged, because the log listener may run inside
    // Log::Exception and must already find it.
    ownFailures_.push_back(Log::Describe(e));
    Log::Exception(e);
  }
}

void SharedLogstashTracking::OnLogMessage(const engine::LogMessage& m) {
  if (m.type != engine::LogType::Error && m.type != engine::LogType::Exception) return;
  // The sink logs its own failures as exceptions, so only that type is compared. One match removes
  // one entry: two equal failures leave two entries and swallow two log lines, after which the
  // same text from elsewhere makes a record again.
  if (m.type == engine::LogType::Exception) {
    for (auto it = ownFailures_.begin(); it != ownFailures_.end(); ++it) {
      if (*it == m.message) {
        ownFailures_.erase(it);
        return;
      }
    }
  }
  LogstashRecord r = GetFields(m.type == engine::LogType::Error ? "Error" : "Exception");
  // Message and trace share one field; the line breaks are escaped when ToJson writes it.
  r.Add("stack", m.message + "\n" + m.stackTrace);
  Track(std::move(r));
}

void SharedLogstashTracking::OnAdRequest(const std::string& network, const std::string& adType,
                                         const std::string& placement) {
  LogstashRecord r = GetFields("ad_request");
  r.Add("network", network);
  r.Add("ad_type", adType);
  r.Add("placement", placement);
  Track(std::move(r));
}

void SharedLogstashTracking::OnAdLoaded(const std::string& network, const std::string& adType,
                                        const std::string& placement, float timeSinceStartup, float loadDuration) {
  LogstashRecord r = GetFields("ad_loaded");
  r.Add("network", network);
  r.Add("ad_type", adType);
  r.Add("placement", placement);
  // Passed as floats, so a whole number keeps its decimal digit: a load of 2 seconds is written
  // 2.0. A value that is not finite becomes null.
  r.Add("time_since_startup", timeSinceStartup);
  r.Add("load_duration", loadDuration);
  Track(std::move(r));
}

void SharedLogstashTracking::OnAdOpenDelay(const std::string& network, const std::string& adType,
                                           const std::string& placement, float delay) {
  LogstashRecord r = GetFields("ad_open_delay");
  r.Add("network", network);
  r.Add("ad_type", adType);
  r.Add("placement", placement);
  r.Add("delay", delay);
  Track(std::move(r));
}

void SharedLogstashTracking::OnAdImpression(const std::string& network, const std::string& adType,
                                            const std::string& placement) {
  LogstashRecord r = GetFields("ad_impression");
  r.Add("network", network);
  r.Add("ad_type", adType);
  r.Add("placement", placement);
  Track(std::move(r));
}

void SharedLogstashTracking::OnAdFailedToLoad(const std::string& network, const std::string& adType,
                                              const std::string& placement, const std::string& error) {
  LogstashRecord r = GetFields("ad_failed_to_load");
  r.Add("network", network);
  r.Add("ad_type", adType);
  r.Add("placement", placement);
  // The text is added as it came; quotes and control characters in it are escaped later by ToJson.
  r.Add("error", error);
  Track(std::move(r));
}

void SharedLogstashTracking::OnAdFailedToShow(const std::string& network, const std::string& adType,
                                              const std::string& placement, const std::string& error) {
  LogstashRecord r = GetFields("ad_failed_to_show");
  r.Add("network", network);
  r.Add("ad_type", adType);
  r.Add("placement", placement);
  r.Add("error", error);
  Track(std::move(r));
}

void SharedLogstashTracking::OnFirebaseInstallState(const std::string& state, int initializeCount) {
  LogstashRecord r = GetFields("firebase_install_state");
  r.Add("state", state);
  r.Add("initialze_count", initializeCount);
  Track(std::move(r));
}

void SharedLogstashTracking::OnNotificationClick(const std::string& key) {
  LogstashRecord r = GetFields("notification_click");
  r.Add("key", key);
  Track(std::move(r));
}

void SharedLogstashTracking::OnRemoteConfigDelay(float delay) {
  LogstashRecord r = GetFields("remote_config_delay");
  r.Add("delay", delay);
  Track(std::move(r));
}

// The base class only builds this record and the start_session one; the subscriptions that call
// them are made in VessarosLogstashTracking::Initialize.
void SharedLogstashTracking::OnStartConsent(bool targetedAds) {
  LogstashRecord r = GetFields("start_consent");
  // A record value has no boolean type, so the flag is sent as 1 or 0.
  r.Add("targeted_ads", targetedAds ? 1 : 0);
  Track(std::move(r));
}

// The count passed in is not used: a sampled record gets sessions_count from SessionTracking in
// PopulateFields.
void SharedLogstashTracking::OnStartSession(int /*sessionCount*/) { Track(GetFields("start_session")); }

}  // namespace Quorvane::Shared::Trackings

namespace Quorvane::Vessaros::Trackings {

using Shared::Trackings::LogstashRecord;

std::string VessarosLogstashTracking::Endpoint() {
  std::string host = engine::Settings::Get(HOST_SETTING);
  while (!host.empty() && host.back() == '/') host.pop_back();
  // Trailing slashes are cut first because PATH brings its own, so a setting made only of slashes
  // also ends up empty here. An empty result makes Track drop each record.
  if (host.empty()) return "";
  if (host.find("://") == std::string::npos) host = "https://" + host;
  return host + PATH;
}

// Endpoint is static, so it can be called before the base class is constructed. The setting is
// read just once: a later change does not reach this object.
VessarosLogstashTracking::VessarosLogstashTracking() : SharedLogstashTracking(Endpoint()) {}

void VessarosLogstashTracking::Initialize() {
  // The base goes first, so the sender exists before a level or session event can arrive.
  SharedLogstashTracking::Initialize();
  using T = Tracking;
  Subscribe(T::OnLevelBegin, [this](const std::string& n, const std::string& p, const std::string& d, int l,
                                    float t) { OnLevelBegin(n, p, d, l, t); });
  Subscribe(T::OnLevelQuit, [this](const std::string& n, const std::string& p, const std::string& d, int l,
                                   float t) { OnLevelQuit(n, p, d, l, t); });
  Subscribe(T::OnLevelFinished, [this](const std::string& n, const std::string& p, const std::string& d, int l,
                                       float t) { OnLevelFinished(n, p, d, l, t); });
  Subscribe(T::OnStartConsent, [this](bool t) { OnStartConsent(t); });
  Subscribe(T::OnStartSession, [this](int c) { OnStartSession(c); });
}

void VessarosLogstashTracking::PopulateFields(LogstashRecord& fields) {
  SharedLogstashTracking::PopulateFields(fields);
  // Added whatever the base method decided, so a record from an installation that is not sampled
  // carries this field too.
  fields.Add("games_layout", Models::RemoteConfigModel::instance()->gamesLayout);
}

namespace {
// Shared by the three level events, which differ in the action and in the name of the time field:
// menu_time for level_begin, play_time for the other two. The level number is written second,
// although it comes later in the parameters.
LogstashRecord LevelRecord(const char* action, const std::string& levelName, const std::string& playType,
                           const std::string& difficulty, int levelNumber, const char* timeField, float time) {
  LogstashRecord r = Shared::Trackings::SharedLogstashTracking::GetFields(action);
  r.Add("level_name", levelName);
  r.Add("level_number", levelNumber);
  r.Add("play_type", playType);
  r.Add("difficulty", difficulty);
  r.Add(timeField, time);
  return r;
}
}  // namespace

void VessarosLogstashTracking::OnLevelBegin(const std::string& levelName, const std::string& playType,
                                            const std::string& difficulty, int levelNumber, float menuTime) {
  Track(LevelRecord("level_begin", levelName, playType, difficulty, levelNumber, "menu_time", menuTime));
}
void VessarosLogstashTracking::OnLevelQuit(const std::string& levelName, const std::string& playType,
                                           const std::string& difficulty, int levelNumber, float playTime) {
  Track(LevelRecord("level_quit", levelName, playType, difficulty, levelNumber, "play_time", playTime));
}
void VessarosLogstashTracking::OnLevelFinished(const std::string& levelName, const std::string& playType,
                                               const std::string& difficulty, int levelNumber, float playTime) {
  Track(LevelRecord("level_finished", levelName, playType, difficulty, levelNumber, "play_time", playTime));
}

}  // namespace Quorvane::Vessaros::Trackings

// Stands outside the namespaces, so the nested class is given by its full name.
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Trackings::SharedLogstashTracking::Sender, engine::Component)
