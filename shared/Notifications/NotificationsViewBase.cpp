/*
 * Entering the game starts two independent pieces of work: reporting the tap that opened it, and a
 * loop that renews the reminder plan. The loop starts a separate pass, which clears the old
 * reminders and creates the new ones over several frames from the list the subclass supplies. The
 * handles of loop and pass are kept so that a restart replaces the running routine instead of
 * adding a second one.
 */
#include "shared/Notifications/NotificationsViewBase.h"


#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/scene/Resources.h"
#include "shared/Notifications/LocalNotificationsManager.h"
#include "shared/Trackings/SharedTracking.h"

namespace Quorvane::Shared::Notifications {

void NotificationsViewBase::Start() { InitOnEnterGame(); }

void NotificationsViewBase::OnApplicationPause(bool paused) {
  if (paused) return;
  try {
    InitOnEnterGame();
  } catch (...) {
    Log::Exception(std::current_exception());
  }
}

void NotificationsViewBase::InitOnEnterGame() {
  try {
    std::optional<NotificationDescriptor> d = LocalNotificationsManager::instance().GetNotificationDescriptorOnEnterGame();
    // The launch data can still hold the same tap at the next return to the foreground; the id set
    // keeps it from being reported again.
    if (d && !trackedIds.contains(d->id)) {
      trackedIds.insert(d->id);
      StartCoroutine(TrackClick(d->key));
    }
  } catch (...) {
    Log::Exception(std::current_exception());
  }
  if (loop_) StopCoroutine(loop_);
  loop_ = StartCoroutine(ScheduleLoop());
}

void NotificationsViewBase::CancelAll() {
  LocalNotificationsManager::instance().CancelAllNotifications();
  LocalNotificationsManager::instance().ClearAllNotifications();
}

engine::Routine NotificationsViewBase::ScheduleLoop() {
  while (!LocalNotificationsManager::instance().permissionGranted()) co_await engine::NextFrame{};
  while (true) {
    try {
      const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
      // 0 means no plan was made yet. After a plan at 100 s, a restart at 250 s is below 100 + 300
      // and plans nothing; the loop then sleeps 600 s and plans at about 850 s.
      if (lastScheduleAt == 0 || now >= lastScheduleAt + static_cast<float>(SCHEDULE_INTERVAL / 2)) {
        Log::Info("Scheduling notifications");
        lastScheduleAt = now;
        // A pass still under way would go on adding its reminders beside those of the new one.
        if (pass_) StopCoroutine(pass_);
        pass_ = StartCoroutine(SchedulePass());
      }
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    // The wait stands outside the try block, so a failed round also sleeps before the next
    // attempt.
    co_await engine::WaitForSeconds{static_cast<float>(SCHEDULE_INTERVAL)};
  }
}

engine::Routine NotificationsViewBase::SchedulePass() {
  CancelAll();
  co_await engine::NextFrame{};
  const std::vector<NotificationSchedule> schedules = notificationSchedules();
  for (const NotificationSchedule& s : schedules) {
    try {
      incrementalId = incrementalId + 1;
      NotificationDescriptor d(incrementalId, s.key);
      LocalNotificationsManager::instance().CreateNotification(d, engine::Application::productName(), s.text, s.delay);
    } catch (...) {
      Log::Exception(std::current_exception());
    }
    co_await engine::NextFrame{};
  }
}

// The key is taken by value because the caller's descriptor is gone by the time this routine
// resumes.
engine::Routine NotificationsViewBase::TrackClick(std::string key) {
  co_await Trackings::SharedTracking::WaitForInitializedCo(60);
  // The wait can also end by its timeout; the click is then dropped, and its id is already marked
  // as tracked.
  if (Trackings::SharedTracking::initialized()) Trackings::SharedTracking::instance().TrackNotificationClick(key);
}

}  // namespace Quorvane::Shared::Notifications

namespace Quorvane::Vessaros::Views {

using Schedule = Shared::Notifications::NotificationsViewBase::NotificationSchedule;

std::vector<Schedule> NotificationsView::MakeSchedules(const std::vector<std::pair<std::string, std::string>>& assets) {
  static const std::string kPrefix = "Notification_";
  std::vector<Schedule> out;
  for (const auto& [name, text] : assets) {
    const std::string number = name.rfind(kPrefix, 0) == 0 ? name.substr(kPrefix.size()) : std::string();
    // The digits-only test refuses signs and blanks that stoi would accept.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
      Shared::Log::Error("Invalid notification name: " + name);
      continue;
    }
    try {
      // "Notification_024" gives 24 hours, the key "hours_24" and a delay of 86400 s. A number too
      // large for int makes stoi throw, and only that asset is skipped.
      const int hours = std::stoi(number);
      out.push_back(Schedule{"hours_" + std::to_string(hours), hours * 3600, text});
    } catch (const std::exception&) {
      Shared::Log::Exception(std::current_exception());
    }
  }
  return out;
}

std::vector<Schedule> NotificationsView::notificationSchedules() {
  std::vector<std::pair<std::string, std::string>> assets;
  for (const std::string& path : notifications) {
    const size_t slash = path.find_last_of('/');
    // The hours are read from the last path segment: "texts/Notification_24" yields
    // "Notification_24".
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string text;
    if (auto asset = engine::Resources::Load<StringaTradotta>(path)) text = asset->GetStringaTradotta();
    assets.emplace_back(name, text);
  }
  return MakeSchedules(assets);
}

void NotificationsView::Reflect(engine::Reflector<NotificationsView>& r) {
  ENGINE_FIELDS(r, notifications);
  r.Limit(&NotificationsView::notifications, 0, 64);  // one planned reminder each
}

}  // namespace Quorvane::Vessaros::Views

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Views::NotificationsView, engine::Component)
