// The local-notification stand-in: the plan in the preference store, launch data, permission.
#include "engine/services/LocalNotifications.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"

using namespace engine;

namespace {

// Follows two notifications from the plan to the display. Cancelling empties the plan alone,
// clearing empties the display alone, and the channel outlives both.
TEST(LocalNotificationsTest, PlanLivesInThePreferenceStoreAndFiresByTime) {
  TestHarness h;
  auto& n = LocalNotificationService::Instance();
  NotificationChannel channel;
  channel.id = "PlayReminder";
  channel.name = "Play Reminder";
  channel.description = "Reminds you to play the game again.";
  n.RegisterChannel(channel);
  LocalNotification soon;
  soon.title = "Ludoverra";
  soon.text = "Come back";
  soon.color = NotificationColor{0, 196, 237, 255};
  soon.fireTimeLocalSeconds = Time::NowUtcSeconds() + 60;
  soon.intentData = R"({"key":"hours_1","id":1})";
  // Copies everything from the first one, so only the fire time tells the two apart: 60 seconds
  // ahead against 3600.
  LocalNotification later = soon;
  later.fireTimeLocalSeconds = Time::NowUtcSeconds() + 3600;
  EXPECT_EQ(n.SendNotification(soon, "PlayReminder"), 1);
  EXPECT_EQ(n.SendNotification(later, "PlayReminder"), 2);
  // An unknown channel is refused with an exception and adds nothing: the counts further down find
  // one notification on display and one planned, which are the two accepted ones.
  EXPECT_THROW(n.SendNotification(soon, "Unknown"), std::invalid_argument);
  // Looks for the bare key only, because the quotes of nested JSON may be escaped in the stored
  // text.
  EXPECT_NE(Prefs().GetString("services.notifications").find("hours_1"), std::string::npos);

  // 120 seconds passes the first fire time (60) but not the second (3600).
  h.AdvanceCalendar(120);
  ASSERT_EQ(n.displayed().size(), 1u);
  EXPECT_EQ(n.displayed()[0].notification.color->g, 196);
  ASSERT_EQ(n.scheduled().size(), 1u);
  n.CancelAllScheduled();
  EXPECT_TRUE(n.scheduled().empty());
  EXPECT_EQ(n.displayed().size(), 1u) << "cancelling the plan leaves what is on display";
  n.ClearAllDisplayed();
  EXPECT_TRUE(n.displayed().empty());
  EXPECT_EQ(n.channels().size(), 1u);
}

TEST(LocalNotificationsTest, LaunchArgumentDeliversTheTappedData) {
  TestHarness h;
  auto& n = LocalNotificationService::Instance();
  EXPECT_FALSE(n.LastIntentData());
  Settings::SetOverride("notifications.launchData", R"({"key":"hours_24","id":3})");
  EXPECT_EQ(n.LastIntentData(), R"({"key":"hours_24","id":3})");
  // A tap without data replaces the launch data, even though the setting is still there.
  n.SimulateTap(std::nullopt);
  EXPECT_FALSE(n.LastIntentData());
}

TEST(LocalNotificationsTest, PermissionIsWhatThePlatformAnswered) {
  for (const char* answer : {"granted", "denied"}) {
    SCOPED_TRACE(answer);
    TestHarness h;
    Settings::SetOverride("notifications.permission", answer);
    auto& n = LocalNotificationService::Instance();
    // With the service scripted, a single frame is enough for the answer to arrive.
    n.SetScripted(true);
    std::optional<bool> got;
    n.RequestPermissionAsync([&](bool g) { got = g; });
    // The request must not answer inside the call; the answer is still open here and comes with
    // the next step.
    EXPECT_FALSE(n.permissionAnswered());
    h.Step();
    ASSERT_TRUE(got);
    EXPECT_EQ(*got, std::string(answer) == "granted");
    EXPECT_EQ(n.permissionGranted(), *got);
  }
}

}  // namespace
