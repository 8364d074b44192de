/*
 * Reminder calls pass through a single lazily made manager, which forwards them to the platform
 * service or, if that cannot be constructed, to the dummy. A notification carries its descriptor
 * as JSON in the launch data; when a tap opens the game, the same text is read back and parsed
 * into a descriptor. AskForPermission has to come before CreateNotification, because the manager
 * drops reminders until it has asked.
 */
#include "shared/Notifications/LocalNotificationsManager.h"

#include <nlohmann/json.hpp>

#include "PeltoFramework/Base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/services/LocalNotifications.h"

namespace Quorvane::Shared::Notifications {

namespace {
std::unique_ptr<LocalNotificationsManager>& Held() {
  static std::unique_ptr<LocalNotificationsManager> held;
  return held;
}
void ResetForContext(engine::Engine&) { LocalNotificationsManager::ResetInstance(); }
const bool g_reset = (engine::Engine::AddContextInitializer(&ResetForContext), true);
}  // namespace

// ---- descriptor ----

std::string NotificationDescriptor::ToJsonString(bool includeId) const {
  // ordered_json keeps insertion order; the plain json type would sort the names and put "id"
  // before "key". A result looks like {"key":"hours_24","id":3}.
  nlohmann::ordered_json j;
  j["key"] = key;
  if (includeId) j["id"] = id;
  return j.dump();
}

std::optional<NotificationDescriptor> NotificationDescriptor::FromJsonString(
    const std::optional<std::string>& dataString) {
  if (!dataString) return std::nullopt;
  try {
    const nlohmann::json j = nlohmann::json::parse(*dataString);
    if (!j.is_object() || !j.contains("key")) return std::nullopt;
    NotificationDescriptor d;
    d.key = j.at("key").get<std::string>();
    // Launch data without an "id" is still accepted and keeps the default id 0. A value of the
    // wrong type makes get throw, which ends in the null result below.
    if (j.contains("id")) d.id = j.at("id").get<int>();
    return d;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string NotificationDescriptor::ToString() const { return std::to_string(id) + "/" + key; }

// ---- platform service ----

AndroidLocalNotificationsService::AndroidLocalNotificationsService() {
  engine::NotificationChannel channel;
  channel.id = CHANNEL_ID;
  channel.name = "Play Reminder";
  channel.description = "Reminds you to play the game again.";
  channel.importance = 3;
  engine::LocalNotificationService::Instance().RegisterChannel(channel);
}

bool AndroidLocalNotificationsService::permissionGranted() const {
  return engine::LocalNotificationService::Instance().permissionGranted();
}

void AndroidLocalNotificationsService::AskForPermission() {
  engine::LocalNotificationService::Instance().RequestPermissionAsync();
}

void AndroidLocalNotificationsService::CreateNotification(const NotificationDescriptor& descriptor,
                                                          const std::string& title, const std::string& text,
                                                          int delaySeconds) {
  engine::LocalNotification n;
  n.title = title;
  n.text = text;
  n.smallIcon = "notification_icon_small";
  n.largeIcon = "notification_icon_large";
  n.color = engine::NotificationColor{0, 196, 237, 255};
  // The service takes the fire time as local wall-clock seconds, so the UTC offset is added to the
  // UTC time. With UTC 1000, an offset of 3600 and a delay of 7200, the reminder fires at 11800.
  n.fireTimeLocalSeconds = engine::Time::NowUtcSeconds() + engine::Time::LocalUtcOffsetSeconds() + delaySeconds;
  // The id goes along so that the code handling a tap can tell one notification from another with
  // the same key.
  n.intentData = descriptor.ToJsonString(true);
  engine::LocalNotificationService::Instance().SendNotification(n, CHANNEL_ID);
}

std::optional<NotificationDescriptor> AndroidLocalNotificationsService::GetNotificationDescriptorOnEnterGame() {
  std::optional<std::string> data = engine::LocalNotificationService::Instance().LastIntentData();
  if (!data) return std::nullopt;
  return NotificationDescriptor::FromJsonString(data);
}

void AndroidLocalNotificationsService::ClearAllNotifications() {
  engine::LocalNotificationService::Instance().ClearAllDisplayed();
}

void AndroidLocalNotificationsService::CancelAllNotifications() {
  engine::LocalNotificationService::Instance().CancelAllScheduled();
}

// ---- manager ----

LocalNotificationsManager& LocalNotificationsManager::instance() {
  if (!Held()) Held().reset(new LocalNotificationsManager());
  return *Held();
}

// References obtained from instance() end here. The next call builds a new manager, whose
// asked-for-permission flag is false again.
void LocalNotificationsManager::ResetInstance() { Held().reset(); }

// After construction the service pointer is set on both paths, and the forwarding methods
// dereference it without a check. The platform constructor registers the channel, so a failure
// there also leads to the dummy.
LocalNotificationsManager::LocalNotificationsManager() {
  try {
    localNotificationsService = std::make_unique<AndroidLocalNotificationsService>();
  } catch (...) {
    Log::Exception(std::current_exception());
    localNotificationsService = std::make_unique<DummyLocalNotificationsService>();
  }
}

void LocalNotificationsManager::AskForPermission() {
  if (askedForPermission_) return;
  // Set before the call, so a request that throws is not repeated by a later call.
  askedForPermission_ = true;
  localNotificationsService->AskForPermission();
}

void LocalNotificationsManager::CreateNotification(const NotificationDescriptor& descriptor, const std::string& title,
                                                   const std::string& text, int delaySeconds) {
  // This checks that permission was asked for, not that it was granted; after a refusal the call
  // still goes to the service.
  if (!askedForPermission_) {
    Log::Warning("Never asked for permission!");
    return;
  }
  localNotificationsService->CreateNotification(descriptor, title, text, delaySeconds);
}

std::optional<NotificationDescriptor> LocalNotificationsManager::GetNotificationDescriptorOnEnterGame() {
  return localNotificationsService->GetNotificationDescriptorOnEnterGame();
}
void LocalNotificationsManager::ClearAllNotifications() { localNotificationsService->ClearAllNotifications(); }
void LocalNotificationsManager::CancelAllNotifications() { localNotificationsService->CancelAllNotifications(); }

}  // namespace Quorvane::Shared::Notifications
