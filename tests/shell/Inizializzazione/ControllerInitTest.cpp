// The shell's initialisation through the real scenes: the session rule on return from the
// background, and the stop at the update-required panel for an expired version.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/testing/TestHarness.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/Tracking.h"
#include "shell/Controller/Controller.h"
#include "shell/Menus/ControllerMenu.h"

using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::Menus::ControllerMenu;

namespace {

engine::HarnessOptions Opzioni() {
  engine::HarnessOptions o;
  o.frameSeconds = 0.05;
  o.echoLog = false;
  return o;
}

class ControllerInitTest : public ::testing::Test {
 protected:
  // A launch after the first one (consent stored), up to the menu.
  void Avvia() {
    engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
    ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);
    ASSERT_TRUE(h.RunUntil([&] { return h.HasLog("LoaderView: : MainView ready"); }, 60));
    c = Controller::Instance();
    ASSERT_NE(c, nullptr);
    sessioni = Quorvane::Shared::Trackings::SessionTracking::instance();
    ASSERT_NE(sessioni, nullptr);
    Quorvane::Vessaros::Trackings::Tracking::OnStartSession.AddListener([this](int n) { avvii.push_back(n); });
  }
  // Background for `secondi` of calendar time, then back.
  void Sfondo(double secondi) {
    h.Pause();
    h.Step();
    h.AdvanceCalendar(secondi);
    h.Resume();
    h.Step();
  }
  engine::TestHarness h{Opzioni()};
  Controller* c = nullptr;
  Quorvane::Shared::Trackings::SessionTracking* sessioni = nullptr;
  std::vector<int> avvii;
};

TEST_F(ControllerInitTest, ANewSessionOnlyAfterFiveMinutesInTheBackground) {
  Avvia();
  const int n = sessioni->sessionsCount();
  EXPECT_EQ(c->previousSessionCountOnEnterGame, n);
  h.RunFor(30);
  const float interstitial = c->lastInterstitialAt, houseAd = c->lastInterstitialHouseAdAt;

  Sfondo(200);  // the same session: nothing changes
  EXPECT_EQ(sessioni->sessionsCount(), n);
  EXPECT_TRUE(avvii.empty());
  EXPECT_EQ(c->lastInterstitialAt, interstitial);
  EXPECT_EQ(c->lastInterstitialHouseAdAt, houseAd);
  EXPECT_TRUE(h.HasLog("Controller: interstitial loading unblocked"));

  Sfondo(400);  // a new session
  const float ora = Controller::TempoReale();
  ASSERT_EQ(sessioni->sessionsCount(), n + 1);
  EXPECT_EQ(avvii, std::vector<int>{n + 1});
  EXPECT_NEAR(c->lastInterstitialAt, ora - c->interstitialsInterval(), 0.2);  // an interstitial may follow the next game
  EXPECT_NEAR(c->lastInterstitialHouseAdAt, ora - 300 + 120, 0.2);        // the house ad from 120 s on

  h.ClearLogs();
  c->wasShowingAd = true;  // the return from an interstitial does not unblock loading
  Sfondo(10);
  EXPECT_TRUE(h.HasLog("Controller: resuming after an ad"));
  EXPECT_FALSE(h.HasLog("Controller: interstitial loading unblocked"));
  EXPECT_FALSE(c->wasShowingAd);
}

TEST_F(ControllerInitTest, AnExpiredVersionStopsAtTheUpdatePanel) {
  for (const char* k : {"RemoteConfigModel.expiredVersions", "RemoteConfigBase.expiredVersions"})
    engine::Prefs().SetString(k, "0.9.0, <1.0.1");
  Avvia();
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "App version expired: " + engine::Application::version()));
  ControllerMenu* cm = ControllerMenu::Instance();
  ASSERT_NE(cm, nullptr);
  ASSERT_TRUE(cm->menuUpdateRequired);
  EXPECT_TRUE(cm->menuUpdateRequired->gameObject().activeInHierarchy());
  EXPECT_EQ(cm->menuAperto.get(), nullptr);  // not the open panel: the back key acts as on the list
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 1);

  // The back key shows the exit toast and a second one quits.
  const int quits = engine::Device::moveTaskToBackCount();
  h.RunFor(2);
  h.PressKey(engine::KeyCode::Escape);
  EXPECT_TRUE(cm->IsToastUscitaAttivo());
  h.PressKey(engine::KeyCode::Escape);
  EXPECT_EQ(engine::Device::moveTaskToBackCount(), quits + 1);
}

}  // namespace
