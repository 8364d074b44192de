// The start-up sequence through the real "Loader" and "Gioco" scenes on the headless harness:
// checkpoint order, the consent panel on the first launch only, and the bounded waits with every
// platform service failing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/runtime/Services.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"
#include "shared/Models/User.h"
#include "shell/Loader/LoaderView.h"
#include "shell/Menus/MenuStart.h"

using Quorvane::Shared::Loader::LoaderView;
using Quorvane::Vessaros::Loader::VessarosLoaderView;

namespace {

const char* kCheckpoints[] = {"Start", "SceneLoader initialized", "LocalNotificationsManager asked for permission",
                              "Firebase initialization ended", "Ads initialization ended", "Initial scenes loaded",
                              "MainView ready"};

engine::HarnessOptions Opzioni() {
  engine::HarnessOptions o;
  o.frameSeconds = 0.05;  // coarse frames: the bounds are many seconds long
  o.echoLog = false;
  return o;
}

class StartupTest : public ::testing::Test {
 protected:
  // Runs frames until a checkpoint is logged; its real time, or -1 after `limit` simulated seconds.
  double Fino(const std::string& checkpoint, double limit = 60) {
    const std::string line = "LoaderView: : " + checkpoint;
    if (!h.RunUntil([&] { return h.HasLog(line); }, limit)) return -1;
    return engine::Time::realtimeSinceStartup();
  }
  std::vector<std::string> Checkpoints() const {
    std::vector<std::string> out;
    for (const auto& m : h.logs())
      if (m.message.rfind("LoaderView: : ", 0) == 0) out.push_back(m.message.substr(14));
    return out;
  }
  void Avvia() { ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr); }

  engine::TestHarness h{Opzioni()};
};

TEST_F(StartupTest, FirstLaunchAsksConsentOnceThenReachesTheMenuInOrder) {
  Avvia();
  ASSERT_GE(Fino("SceneLoader initialized"), 0);
  auto* view = dynamic_cast<VessarosLoaderView*>(LoaderView::instance.get());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(h.RunUntil([&] { return view->menuStart && view->menuStart->gameObject().activeInHierarchy(); }, 2));
  h.RunFor(5);  // the start-up waits for the choice
  EXPECT_FALSE(h.HasLog("LoaderView: : LocalNotificationsManager asked for permission"));
  view->menuStart->PlayPressed();
  ASSERT_GE(Fino("MainView ready"), 0);
  std::vector<std::string> atteso(std::begin(kCheckpoints), std::end(kCheckpoints));
  EXPECT_EQ(Checkpoints(), atteso);
  auto* user = Quorvane::Shared::Models::User::instance();
  EXPECT_TRUE(user->startConsentGiven());
  EXPECT_TRUE(user->targetedAds);
  EXPECT_EQ(user->firstAppVersion(), engine::Application::version());
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 1);
}

TEST_F(StartupTest, ALaterLaunchSkipsConsentAndCountsTheLaunch) {
  engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
  engine::Prefs().SetInt("User.targetedAds", 0);
  engine::Prefs().SetInt("accensioni", 1);
  Avvia();
  ASSERT_GE(Fino("MainView ready"), 0);
  auto* view = dynamic_cast<VessarosLoaderView*>(LoaderView::instance.get());
  EXPECT_FALSE(view->menuStart->gameObject().activeSelf());
  EXPECT_FALSE(engine::Prefs().HasKey("User.firstAppVersion"));  // recorded only in the launch that asks
  EXPECT_EQ(engine::Prefs().GetInt("accensioni"), 2);
}

// Offline, with each service failing its own way, every wait ends at its bound.
TEST(Startup, EveryWaitIsBoundedWithoutServices) {
  struct Caso {
    const char* dependencies;  // how the analytics start-up answers
    double firebaseMax;        // seconds from the permission checkpoint (a failure ends the wait early)
  };
  for (const Caso& c : {Caso{"UnavailableDisabled", 5}, Caso{"available", 10.5}}) {
    SCOPED_TRACE(c.dependencies);
    engine::TestHarness run(Opzioni());
    engine::Settings::SetOverride("services.dependencies", c.dependencies);
    engine::Prefs().SetString("User.startConsentGivenAt", "2026-01-01 00:00:00Z");
    ASSERT_NE(engine::SceneManager::LoadScene("Loader"), nullptr);
    auto at = [&](const char* checkpoint) {
      const std::string line = std::string("LoaderView: : ") + checkpoint;
      return run.RunUntil([&] { return run.HasLog(line); }, 60) ? engine::Time::realtimeSinceStartup() : -1.0;
    };
    const double permesso = at("LocalNotificationsManager asked for permission");
    const double firebase = at("Firebase initialization ended");
    const double ads = at("Ads initialization ended");
    const double pronto = at("MainView ready");
    ASSERT_GE(permesso, 0);
    ASSERT_GE(firebase, 0);
    ASSERT_GE(ads, 0);
    ASSERT_GE(pronto, 0);
    EXPECT_LE(firebase - permesso, c.firebaseMax);
    EXPECT_NEAR(ads - firebase, 12, 0.2);
    EXPECT_TRUE(run.HasLog(engine::LogType::Warning, "LoaderView: AdMob not ready after 10 seconds"));
    EXPECT_LE(pronto - ads, 1.0);
  }
}

}  // namespace
