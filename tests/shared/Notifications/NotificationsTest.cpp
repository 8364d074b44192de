#include <gtest/gtest.h>

#include "tests/shared/LoopbackServer.h"
#include "tests/shared/SharedTestUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/scene/TemplateLoader.h"
#include "engine/services/LocalNotifications.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "shared/Notifications/LocalNotificationsManager.h"
#include "shared/Notifications/NotificationsViewBase.h"
#include "shared/Trackings/SharedTracking.h"

using namespace Quorvane;
using Shared::Notifications::LocalNotificationsManager;
using Shared::Notifications::NotificationDescriptor;
using Shared::Notifications::NotificationsViewBase;
using Shared::Trackings::SharedTracking;
using Vessaros::Views::NotificationsView;

namespace {

class FixedReminders : public NotificationsViewBase {
 public:
  std::vector<NotificationSchedule> notificationSchedules() override {
    return {{"hours_24", 24 * 3600, "Torna!"}, {"hours_72", 72 * 3600, "Ci manchi"}};
  }
};

using NotificationsTest = SharedTest;

TEST_F(NotificationsTest, DescriptorLaunchData) {
  EXPECT_EQ(NotificationDescriptor(3, "hours_24").ToJsonString(true), R"({"key":"hours_24","id":3})");
  EXPECT_EQ(NotificationDescriptor(3, "hours_24").ToJsonString(false), R"({"key":"hours_24"})");
  struct Case {
    std::optional<std::string> data;
    std::optional<std::string> parsed;  // ToString of the result
  };
  const Case cases[] = {
      {R"({"key":"hours_24","id":3})", "3/hours_24"},
      {R"({"id":3})", std::nullopt},
      {R"({"key":"hours_24"})", "0/hours_24"},
      {R"({"key":"hours_24","id":"tre"})", std::nullopt},
      {"[1,2]", std::nullopt},
      {"non json", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data.value_or("<null>"));
    auto d = NotificationDescriptor::FromJsonString(c.data);
    EXPECT_EQ(d ? std::optional<std::string>(d->ToString()) : std::nullopt, c.parsed);
  }
}

TEST_F(NotificationsTest, RemindersComeFromWellNamedTexts) {
  auto s = NotificationsView::MakeSchedules({{"Notification_24", "a"}, {"Notification_72", "b"}, {"Reminder", "c"}});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].key, "hours_24");
  EXPECT_EQ(s[0].delay, 24 * 3600);
  EXPECT_EQ(s[1].key, "hours_72");
  EXPECT_EQ(s[1].delay, 72 * 3600);
  EXPECT_EQ(s[1].text, "b");
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Invalid notification name: Reminder"), 1);
}

TEST_F(NotificationsTest, TheProductsRemindersAreReadFromItsTranslatedTexts) {
  NotificationsView& view = engine::GameObject::Create("Notifiche")->AddComponent<NotificationsView>();
  view.notifications = {"Notifiche/Notification_24", "Notifiche/Notification_72"};
  const auto s = view.notificationSchedules();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].key, "hours_24");
  EXPECT_EQ(s[0].text, "Your friends are waiting: one more match?");
  EXPECT_EQ(s[1].delay, 72 * 3600);
}

TEST_F(NotificationsTest, NothingIsPlannedBeforePermissionWasAsked) {
  auto& m = LocalNotificationsManager::instance();
  m.CreateNotification(NotificationDescriptor(1, "k"), "t", "x", 60);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "Never asked for permission!"), 1);
  EXPECT_TRUE(engine::LocalNotificationService::Instance().scheduled().empty());
}

// A refusal is reported as such: the reminders are then never planned.
TEST_F(NotificationsTest, ARefusedPermissionIsReportedAndNothingIsPlanned) {
  engine::Settings::SetOverride("notifications.permission", "denied");
  auto& m = LocalNotificationsManager::instance();
  engine::GameObject::Create("Notifiche")->AddComponent<FixedReminders>();
  m.AskForPermission();
  EXPECT_FALSE(m.permissionGranted()) << "nothing is assumed before the answer";
  ASSERT_TRUE(StepUntil(h, [] { return engine::LocalNotificationService::Instance().permissionAnswered(); }));
  h.Step(5);
  EXPECT_FALSE(m.permissionGranted());
  EXPECT_TRUE(engine::LocalNotificationService::Instance().scheduled().empty());
}

TEST_F(NotificationsTest, APlanIsRemadeAtMostEveryFiveMinutesAndEveryTenInTheForeground) {
  auto& service = engine::LocalNotificationService::Instance();
  engine::GameObject::Create("Notifiche")->AddComponent<FixedReminders>();
  h.Step(5);
  EXPECT_TRUE(service.scheduled().empty()) << "the plan waits for permission";
  LocalNotificationsManager::instance().AskForPermission();
  ASSERT_TRUE(StepUntil(h, [&] { return service.scheduled().size() == 2; }));
  auto ids = [&] {
    std::vector<int> v;
    for (const auto& p : service.scheduled()) v.push_back(std::stoi(p.notification.intentData.substr(p.notification.intentData.find("\"id\":") + 5)));
    return v;
  };
  ASSERT_EQ(ids(), (std::vector<int>{1, 2}));
  EXPECT_EQ(service.scheduled()[0].channelId, "PlayReminder");
  EXPECT_EQ(service.scheduled()[0].notification.title, engine::Application::productName());

  h.RunFor(200);
  h.Pause();
  h.Resume();
  h.Step(5);
  EXPECT_EQ(ids(), (std::vector<int>{1, 2})) << "200 s after the last plan: nothing new";

  h.RunFor(100);
  h.Pause();
  h.Resume();
  h.Step(5);
  EXPECT_EQ(ids(), (std::vector<int>{3, 4})) << "300 s after it: planned again from now";

  h.RunFor(601);
  EXPECT_EQ(ids(), (std::vector<int>{5, 6})) << "and again 600 s later in the foreground";
}

TEST_F(NotificationsTest, ATapIsReportedOncePerProcess) {
  engine::Settings::SetOverride("notifications.launchData", R"({"key":"hours_24","id":3})");
  std::vector<std::string> clicks;
  SharedTracking::OnNotificationClick.AddListener([&](const std::string& k) { clicks.push_back(k); });
  SharedTracking::Initialize({});
  engine::GameObject::Create("Notifiche")->AddComponent<FixedReminders>();
  h.Step(3);
  h.Pause();
  h.Resume();
  h.Step(3);
  h.Pause();
  h.Resume();
  h.Step(3);
  EXPECT_EQ(clicks, std::vector<std::string>{"hours_24"});
}

TEST_F(NotificationsTest, TheAuthoredReminderListIsCopiedAndBounded) {
  std::string list;
  for (int i = 0; i < 65; ++i) list += std::string(i ? ", " : "") + "\"Notifiche/Notification_" + std::to_string(i + 1) + "\"";
  const auto build = [](const std::string& paths) {
    return engine::TemplateLoader::Build("Reminders.json",
        R"({"name": "N", "components": [{"type": "Quorvane.Vessaros.Views.NotificationsView", "notifications": [)" +
            paths + "]}]}");
  };
  try {
    build(list);
    ADD_FAILURE() << "65 reminders were accepted";
  } catch (const engine::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("notifications"), std::string::npos) << e.what();
  }

  engine::GameObject* tpl = build(R"("Notifiche/Notification_24", "Notifiche/Notification_72")");
  engine::GameObject* copy = engine::Instantiate(*tpl);
  EXPECT_EQ(copy->GetComponent<NotificationsView>()->notifications,
            (std::vector<std::string>{"Notifiche/Notification_24", "Notifiche/Notification_72"}));
}

}  // namespace
