#pragma once
// LocalNotificationService: the platform's local notifications, served here by a stand-in.
//
// Channels and planned notifications are kept in the preference store (engine::Prefs(), key
// "services.notifications", one JSON text), so a plan made in one run is still there in the
// next. A planned notification counts as displayed once its fire time has passed (calendar
// time, engine::Time::NowUtcSeconds, local offset engine::Time::LocalUtcOffsetSeconds);
// CancelAllScheduled drops the planned ones not yet displayed, ClearAllDisplayed the displayed.
//
// A tap is simulated by a launch argument: the setting "notifications.launchData" (for
// instance --set notifications.launchData={"key":"hours_24","id":3}) is the launch data of the
// notification that opened the application; SimulateTap does the same while running (a resume
// from a tap).
//
// Permission: RequestPermissionAsync answers on the main thread with what the platform decided,
// from the setting "notifications.permission" ("granted", the default, or "denied");
// permissionGranted() is false until an answer came.
//
// Main thread only (the preference store is); the permission answer comes back through the
// engine context's queue.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ServiceWorker.h"

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // the platform's scale: 0 none .. 3 default .. 5 high
  // Options the application may leave unset (zero or empty).
  bool enableLights = false;
  bool enableVibration = false;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  int lockScreenVisibility = 0;
  std::string group;
};

struct NotificationColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct LocalNotification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  std::optional<NotificationColor> color;
  double fireTimeLocalSeconds = 0;  // local calendar time, seconds since the epoch
  std::string intentData;           // the launch data handed back when the notification is tapped
  int number = 0;                   // unset options keep their zero value
  std::string group;
};

struct PlannedNotification {
  int id = 0;
  std::string channelId;
  LocalNotification notification;
};

class LocalNotificationService {
 public:
  static LocalNotificationService& Instance();

  void RegisterChannel(const NotificationChannel& channel);
  std::vector<NotificationChannel> channels() const;
  // Plans `notification` on the registered channel `channelId`; returns its id (1, 2, ... kept
  // across runs). Throws std::invalid_argument for an unknown channel.
  int SendNotification(const LocalNotification& notification, const std::string& channelId);
  void CancelAllScheduled();
  void ClearAllDisplayed();
  // Planned notifications whose fire time has not come, and those on display.
  std::vector<PlannedNotification> scheduled() const;
  std::vector<PlannedNotification> displayed() const;

  // The launch data of the notification whose tap opened or resumed the application, if any.
  std::optional<std::string> LastIntentData() const;
  void SimulateTap(std::optional<std::string> intentData);

  void RequestPermissionAsync(std::function<void(bool granted)> done = nullptr);
  bool permissionGranted() const { return granted_; }
  bool permissionAnswered() const { return answered_; }

  void SetScripted(bool scripted, bool hold = false) { worker_.SetScripted(scripted, hold); }
  size_t heldCount() const { return worker_.heldCount(); }
  size_t ReleaseHeld(size_t max = static_cast<size_t>(-1)) { return worker_.ReleaseHeld(max); }

 private:
  struct Stored;
  Stored LoadStored() const;
  void SaveStored(const Stored& s);

  bool granted_ = false;
  bool answered_ = false;
  bool tapOverridden_ = false;
  std::optional<std::string> tapped_;
  ServiceWorker worker_{"notifications"};
};

}  // namespace engine
