#pragma once
// NotificationsViewBase: keeps the reminder plan sliding into the future and reports taps.
//
// At its first frame and at every return to the foreground: a tap that opened the application is
// reported once per process (after waiting up to 60 s for the tracking hub), and the planning
// loop restarts. The loop waits for notification permission, then plans whenever no plan was
// made yet or 300 s have passed since the last one, checking every 600 s of game time. A plan
// cancels every reminder and makes each one again from now, with new ids.
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace Quorvane::Shared::Notifications {

class NotificationsViewBase : public engine::Component {
 public:
  struct NotificationSchedule {
    std::string key;  // the reminder's name for tracking
    int delay = 0;    // seconds from the moment of planning
    std::string text;
  };

  static inline int SCHEDULE_INTERVAL = 600;

  virtual std::vector<NotificationSchedule> notificationSchedules() = 0;

  void Start() override;
  void OnApplicationPause(bool paused) override;

  void InitOnEnterGame();
  void CancelAll();

  // Run-time state: a copy starts with none of it.
  engine::ResetOnCopy<int> incrementalId = 0;
  engine::ResetOnCopy<std::set<int>> trackedIds;
  engine::ResetOnCopy<float> lastScheduleAt = 0;

 private:
  engine::Routine ScheduleLoop();
  engine::Routine SchedulePass();
  static engine::Routine TrackClick(std::string key);

  engine::ResetOnCopy<engine::RoutineHandle> loop_;
  engine::ResetOnCopy<engine::RoutineHandle> pass_;
};

}  // namespace Quorvane::Shared::Notifications

namespace Quorvane::Vessaros::Views {

// The product's reminders: translated texts named Notification_<hours>, given by resource path.
class NotificationsView : public Shared::Notifications::NotificationsViewBase {
 public:
  std::vector<std::string> notifications;  // resource paths of translated-text assets

  std::vector<NotificationSchedule> notificationSchedules() override;

  // One reminder per well-named asset (name, text for the device language), in order; a name not
  // of the form Notification_<hours> logs "Invalid notification name: <name>" and is skipped.
  static std::vector<NotificationSchedule> MakeSchedules(const std::vector<std::pair<std::string, std::string>>& assets);

  static void Reflect(engine::Reflector<NotificationsView>& r);
};

}  // namespace Quorvane::Vessaros::Views
