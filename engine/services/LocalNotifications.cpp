/*
 * Keeps notification channels and planned notifications as one JSON text in the preference store,
 * and sorts the planned ones into waiting and displayed by comparing their fire times with the
 * local time at the moment of the call. The plan is not cached between calls: an operation loads
 * all of it, and one that changes it writes all of it back, so no timer moves a notification from
 * one group to the other. A channel has to be registered before a notification can be sent on it.
 * Tap data and the permission answer live only in the running object.
 */
#include "engine/services/LocalNotifications.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"

namespace engine {

namespace {

constexpr const char* kPrefKey = "services.notifications";

// Fire times are local calendar seconds, so the offset is added before comparing: UTC 1000 with an
// offset of 3600 gives 4600.
double NowLocal() { return Time::NowUtcSeconds() + Time::LocalUtcOffsetSeconds(); }

nlohmann::json ChannelToJson(const NotificationChannel& c) {
  return {{"id", c.id},
          {"name", c.name},
          {"description", c.description},
          {"importance", c.importance},
          {"enableLights", c.enableLights},
          {"enableVibration", c.enableVibration},
          {"canBypassDnd", c.canBypassDnd},
          {"canShowBadge", c.canShowBadge},
          {"lockScreenVisibility", c.lockScreenVisibility},
          {"group", c.group}};
}

// A missing member takes the same default as the struct's own, so a text without it still loads. A
// member of the wrong type throws, which LoadStored catches.
NotificationChannel ChannelFromJson(const nlohmann::json& j) {
  NotificationChannel c;
  c.id = j.value("id", "");
  c.name = j.value("name", "");
  c.description = j.value("description", "");
  c.importance = j.value("importance", 3);
  c.enableLights = j.value("enableLights", false);
  c.enableVibration = j.value("enableVibration", false);
  c.canBypassDnd = j.value("canBypassDnd", false);
  c.canShowBadge = j.value("canShowBadge", false);
  c.lockScreenVisibility = j.value("lockScreenVisibility", 0);
  c.group = j.value("group", "");
  return c;
}

nlohmann::json PlannedToJson(const PlannedNotification& p) {
  const auto& n = p.notification;
  nlohmann::json color = nullptr;
  // Null stands for an unset color and is read back as none, so unset stays distinct from an
  // explicit black.
  if (n.color) color = {n.color->r, n.color->g, n.color->b, n.color->a};
  return {{"id", p.id},           {"channel", p.channelId},   {"title", n.title},
          {"text", n.text},       {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
          {"color", color},       {"fireTime", n.fireTimeLocalSeconds},
          {"intentData", n.intentData}, {"number", n.number}, {"group", n.group}};
}

PlannedNotification PlannedFromJson(const nlohmann::json& j) {
  PlannedNotification p;
  p.id = j.value("id", 0);
  p.channelId = j.value("channel", "");
  auto& n = p.notification;
  n.title = j.value("title", "");
  n.text = j.value("text", "");
  n.smallIcon = j.value("smallIcon", "");
  n.largeIcon = j.value("largeIcon", "");
  if (j.contains("color") && j["color"].is_array() && j["color"].size() == 4)
    n.color = NotificationColor{j["color"][0].get<uint8_t>(), j["color"][1].get<uint8_t>(),
                                j["color"][2].get<uint8_t>(), j["color"][3].get<uint8_t>()};
  n.fireTimeLocalSeconds = j.value("fireTime", 0.0);
  n.intentData = j.value("intentData", "");
  n.number = j.value("number", 0);
  n.group = j.value("group", "");
  return p;
}

}  // namespace

// The counter is stored beside the lists rather than derived from them, so cancelling
// notifications does not free their ids.
struct LocalNotificationService::Stored {
  int nextId = 1;
  std::vector<NotificationChannel> channels;
  std::vector<PlannedNotification> planned;
};

LocalNotificationService& LocalNotificationService::Instance() {
  return Engine::Current().Service<LocalNotificationService>();
}

LocalNotificationService::Stored LocalNotificationService::LoadStored() const {
  Stored s;
  std::string text = Prefs().GetString(kPrefKey);
  if (text.empty()) return s;
  try {
    auto j = nlohmann::json::parse(text);
    s.nextId = j.value("nextId", 1);
    for (auto& c : j.value("channels", nlohmann::json::array())) s.channels.push_back(ChannelFromJson(c));
    for (auto& p : j.value("planned", nlohmann::json::array())) s.planned.push_back(PlannedFromJson(p));
  } catch (const std::exception& e) {
    LogWarning(std::string("Local notifications: stored plan unreadable, starting empty: ") + e.what());
    // A fresh value, because s may already hold part of the lists when a later entry throws. Id
    // numbering then starts again at 1.
    return Stored{};
  }
  return s;
}

void LocalNotificationService::SaveStored(const Stored& s) {
  nlohmann::json j;
  j["nextId"] = s.nextId;
  j["channels"] = nlohmann::json::array();
  for (auto& c : s.channels) j["channels"].push_back(ChannelToJson(c));
  j["planned"] = nlohmann::json::array();
  for (auto& p : s.planned) j["planned"].push_back(PlannedToJson(p));
  Prefs().SetString(kPrefKey, j.dump());
  Prefs().Save();
}

void LocalNotificationService::RegisterChannel(const NotificationChannel& channel) {
  Stored s = LoadStored();
  bool replaced = false;
  // Replacing in place keeps the channel's position. Planned notifications refer to a channel by
  // id only, so they go with the new definition.
  for (auto& c : s.channels)
    if (c.id == channel.id) c = channel, replaced = true;
  if (!replaced) s.channels.push_back(channel);
  SaveStored(s);
}

std::vector<NotificationChannel> LocalNotificationService::channels() const { return LoadStored().channels; }

// The channel is checked before the plan is touched, so a throw leaves the store as it was. With
// nextId at 4 the notification gets 4, and 5 is saved together with it. A fire time already past
// is accepted and counts as displayed at once.
int LocalNotificationService::SendNotification(const LocalNotification& notification, const std::string& channelId) {
  Stored s = LoadStored();
  bool known = false;
  for (auto& c : s.channels) known = known || c.id == channelId;
  if (!known) throw std::invalid_argument("no notification channel \"" + channelId + "\"");
  PlannedNotification p{s.nextId++, channelId, notification};
  s.planned.push_back(p);
  SaveStored(s);
  return p.id;
}

void LocalNotificationService::CancelAllScheduled() {
  Stored s = LoadStored();
  double now = NowLocal();
  // The strict comparison here and the <= in ClearAllDisplayed split the plan without overlap: a
  // notification due exactly now counts as displayed and is kept.
  std::erase_if(s.planned, [&](const PlannedNotification& p) { return p.notification.fireTimeLocalSeconds > now; });
  SaveStored(s);
}

void LocalNotificationService::ClearAllDisplayed() {
  Stored s = LoadStored();
  double now = NowLocal();
  std::erase_if(s.planned, [&](const PlannedNotification& p) { return p.notification.fireTimeLocalSeconds <= now; });
  SaveStored(s);
}

std::vector<PlannedNotification> LocalNotificationService::scheduled() const {
  auto all = LoadStored().planned;
  double now = NowLocal();
  // This filters the loaded copy only; the stored plan keeps its displayed entries.
  std::erase_if(all, [&](const PlannedNotification& p) { return p.notification.fireTimeLocalSeconds <= now; });
  return all;
}

std::vector<PlannedNotification> LocalNotificationService::displayed() const {
  auto all = LoadStored().planned;
  double now = NowLocal();
  std::erase_if(all, [&](const PlannedNotification& p) { return p.notification.fireTimeLocalSeconds > now; });
  return all;
}

std::optional<std::string> LocalNotificationService::LastIntentData() const {
  // Once SimulateTap has run, its value wins even when it is nullopt, which then hides the launch
  // setting. An empty text passed there is returned as it is, while an empty setting means no tap.
  if (tapOverridden_) return tapped_;
  std::string launch = Settings::Get("notifications.launchData");
  if (launch.empty()) return std::nullopt;
  return launch;
}

void LocalNotificationService::SimulateTap(std::optional<std::string> intentData) {
  tapOverridden_ = true;
  tapped_ = std::move(intentData);
}

void LocalNotificationService::RequestPermissionAsync(std::function<void(bool)> done) {
  std::string answer = Settings::Get("notifications.permission", "granted");
  // Only "denied" refuses, so a misspelt value grants and leaves a warning.
  bool granted = answer != "denied";
  if (answer != "granted" && answer != "denied")
    LogWarning("notifications.permission: unknown value \"" + answer + "\", taken as granted");
  worker_.Run([this, granted, done = std::move(done)]() -> ServiceWorker::Report {
    return [this, granted, done] {
      // Both fields are set before done runs, so a callback that asks permissionGranted() already
      // sees the answer. They change only in this report, on the main thread, and so need no lock.
      granted_ = granted;
      answered_ = true;
      if (done) done(granted);
    };
  });
}

}  // namespace engine
