#include <gtest/gtest.h>

#include "tests/shared/LoopbackServer.h"
#include "tests/shared/SharedTestUtil.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/services/Analytics.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/store/Settings.h"
#include "shared/Models/FirebaseWrapper.h"
#include "shared/Models/RemoteConfigBase.h"

using namespace Quorvane;
using Shared::Models::FirebaseWrapper;
using Shared::Models::RemoteConfigBase;
using State = Shared::Models::RemoteConfigBase::State;
using Vessaros::Models::RemoteConfigModel;

namespace {

class RemoteConfigTest : public SharedTest {
 protected:
  // A later launch: the preference file is read again from disk and every model is made anew.
  void Relaunch() {
    const std::string path = prefs().path();
    prefs().Close();
    ASSERT_TRUE(prefs().Open(path));
    Shared::Models::Container::instance().Clear();
    FirebaseWrapper::ResetInstance();
    RegisterModels();
  }
};

TEST_F(RemoteConfigTest, ValuesComeFromTheServerAndStayForAnOfflineLaunch) {
  LoopbackServer server;
  int served = 0;
  server.server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
    ++served;
    res.set_content(R"({"adsInterstitialsInterval": 120, "expiredVersions": "<0.9.0",
                        "trackingsLogstashSamplings": {"1.0.0": 3, "*": 7},
                        "gamesLayout": "grid", "gamesOrder": "b", "crossPromoNembrio": true,
                        "adsAdMobRatio": 0.25})",
                    "application/json");
  });
  ASSERT_TRUE(server.Start());
  engine::Settings::SetOverride("remoteConfig.url", server.Base() + "/config");
  prefs().SetInt("RemoteConfigModel.adsMinFreeRam", 64);  // not in the document: kept

  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  EXPECT_EQ(model->adsMinFreeRam(), 64) << "stored values are there from creation on";
  model->Initialize();
  ASSERT_TRUE(StepUntil(h, [&] { return model->initialized(); }));

  EXPECT_EQ(served, 1);
  EXPECT_EQ(model->adsInterstitialsInterval(), 120);
  EXPECT_EQ(model->adsMinFreeRam(), 64);
  EXPECT_EQ(model->expiredVersions(), "<0.9.0");
  EXPECT_EQ(model->trackingsLogstashSampling(), 3) << "the member named as the running version";
  EXPECT_EQ(model->gamesLayout, "grid");
  EXPECT_EQ(model->gamesOrder, "b");
  EXPECT_TRUE(model->crossPromoNembrio);
  EXPECT_FLOAT_EQ(model->adsAdMobRatio, 0.25f);
  EXPECT_EQ(prefs().GetInt("RemoteConfigModel.trackingsLogstashSampling"), 3);
  EXPECT_EQ(engine::AnalyticsService::Instance().userProperty("first_app_version"), std::optional<std::string>(""));
  EXPECT_TRUE(FirebaseWrapper::instance().ready());

  model->Initialize();
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Initialize already started!"), 1);

  // Next launch without network (the host is gone, and the kept document is too old to serve).
  server.Stop();
  h.AdvanceCalendar(2 * 3600);
  Relaunch();
  RemoteConfigModel* next = RemoteConfigModel::instance();
  ASSERT_NE(next, model);
  EXPECT_EQ(next->adsInterstitialsInterval(), 120);
  EXPECT_EQ(next->gamesLayout, "grid");
  EXPECT_EQ(next->trackingsLogstashSampling(), 3);
  next->Initialize();
  ASSERT_TRUE(StepUntil(h, [&] { return next->stateMachine.state() == State::Fetch; }));
  // A failed fetch is retried after 30 s; meanwhile the stored values serve.
  h.RunFor(29);
  EXPECT_EQ(next->stateMachine.state(), State::Fetch);
  EXPECT_FALSE(next->initialized());
  EXPECT_EQ(next->adsInterstitialsInterval(), 120);
}

// No source configured: the published configuration has no values, so the model is initialised
// within a few frames and every stored value stays.
TEST_F(RemoteConfigTest, WithoutASourceTheModelIsInitializedAtOnceWithItsStoredValues) {
  prefs().SetString("RemoteConfigModel.gamesOrder", "stored");
  prefs().SetInt("RemoteConfigModel.adsMinFreeRam", 64);
  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  model->Initialize();
  h.Step(10);
  EXPECT_TRUE(model->initialized());
  EXPECT_EQ(model->gamesOrder, "stored");
  EXPECT_EQ(model->adsMinFreeRam(), 64);
  EXPECT_EQ(model->adsInterstitialsInterval(), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, ""), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0);
}

TEST_F(RemoteConfigTest, DefaultAndStaticValuesLeaveStoredFieldsAlone) {
  auto& service = engine::RemoteConfigService::Instance();
  service.SetScripted(true);
  engine::RemoteConfigService::ScriptedFetch ok;
  ok.document = {{"gamesOrder", "z"}};
  service.QueueFetch(ok);
  prefs().SetString("RemoteConfigModel.gamesLayout", "stored");
  prefs().SetInt("RemoteConfigModel.adsInterstitialsInterval", 45);
  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  model->Initialize();
  ASSERT_TRUE(StepUntil(h, [&] { return model->initialized(); }));
  EXPECT_EQ(model->gamesOrder, "z");
  EXPECT_EQ(model->gamesLayout, "stored");
  EXPECT_EQ(model->adsInterstitialsInterval(), 45);
}

TEST_F(RemoteConfigTest, FailedFetchesAreRetriedAfterTheThrottleOrThirtySeconds) {
  auto& service = engine::RemoteConfigService::Instance();
  service.SetScripted(true);
  engine::AppServices::Instance().SetScripted(true);
  engine::RemoteConfigService::ScriptedFetch throttled;
  throttled.status = engine::LastFetchStatus::Failure;
  throttled.reason = engine::FetchFailureReason::Throttled;
  throttled.throttledEndUtcSeconds = engine::Time::NowUtcSeconds() + 100;
  engine::RemoteConfigService::ScriptedFetch error;
  error.status = engine::LastFetchStatus::Failure;
  error.reason = engine::FetchFailureReason::Error;
  engine::RemoteConfigService::ScriptedFetch ok;
  ok.document = {{"gamesOrder", "c"}};
  service.QueueFetch(throttled);
  service.QueueFetch(error);
  service.QueueFetch(ok);
  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  model->Initialize();
  h.RunFor(1);
  EXPECT_EQ(model->stateMachine.state(), State::Fetch);
  h.RunFor(98);
  EXPECT_EQ(model->stateMachine.state(), State::Fetch) << "waits for the end of the throttle";
  h.RunFor(2);
  EXPECT_EQ(model->stateMachine.state(), State::Fetch) << "the error fetch waits 30 s";
  h.RunFor(28);
  EXPECT_FALSE(model->initialized());
  h.RunFor(3);
  EXPECT_TRUE(model->initialized());
  EXPECT_EQ(model->gamesOrder, "c");
  EXPECT_GT(model->initializationDelay(), 129.0f);
}

TEST_F(RemoteConfigTest, WithoutAnalyticsServicesTheStartFails) {
  engine::AppServices::Instance().SetDependencies(engine::DependencyStatus::UnavailableMissing,
                                                  engine::DependencyStatus::UnavailableDisabled);
  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  model->Initialize();
  ASSERT_TRUE(StepUntil(h, [&] { return model->stateMachine.state() == State::Failed; }));
  EXPECT_EQ(CountLogs(engine::LogType::Error, "Cannot initialize RemoteConfig - Firebase not available!"), 1);
}

TEST_F(RemoteConfigTest, WaitingEndsAtItsTimeoutWithAWarning) {
  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  bool ended = false;
  Shared::Utils::ThreadUtil::StartCoroutine([](RemoteConfigModel* m, bool* e) -> engine::Routine {
    co_await m->WaitForInitializedCo(60);
    *e = true;
  }(model, &ended));
  h.RunFor(59.5);
  EXPECT_FALSE(ended);
  h.RunFor(1);
  EXPECT_TRUE(ended);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, "RemoteConfigModel not initialized after 60s"), 1);
}

TEST_F(RemoteConfigTest, ExpiredVersionsTable) {
  RegisterModels();
  RemoteConfigModel* model = RemoteConfigModel::instance();
  auto setListed = [&](const std::string& listed) {
    prefs().SetString("RemoteConfigModel.expiredVersions", listed);
    model->Load();
  };
  struct Case {
    const char* listed;
    const char* running;
    bool expired;
    int invalid;  // entries reported as invalid
  };
  const Case cases[] = {
      {"1.2.3, <2.0.0", "1.5.0", true, 0},
      {"1.2.3, <2.0.0", "2.0.0", false, 0},
      {"1.2.3, <2.0.0", "1.2.3", true, 0},
      {"=1.2.3", "1.2.3", true, 0},
      {" = 1.2.3 ", "1.2.3", true, 0},
      {"<1.2.3", "1.2.2", true, 0},
      {"<1.2.3", "1.2.3", false, 0},
      {"1.2", "1.2", false, 1},
      {"1.2,1.0.0", "1.0.0", true, 1},
      {">1.0.0", "2.0.0", false, 1},
      {"1.2.3.4", "1.2.3", false, 1},
      {"", "1.0.0", false, 0},
      {"1.0.0,,2.0.0", "2.0.0", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("listed \"") + c.listed + "\" running " + c.running);
    setListed(c.listed);
    h.ClearLogs();
    EXPECT_EQ(model->IsVersionExpired(c.running), c.expired);
    EXPECT_EQ(CountLogs(engine::LogType::Error, "Invalid version in expiredVersions: "), c.invalid);
  }
  setListed("=" + engine::Application::version());
  EXPECT_TRUE(model->isAppVersionExpired());
}

TEST_F(RemoteConfigTest, SamplingIsReadForTheRunningVersion) {
  EXPECT_EQ(RemoteConfigBase::ParseSampling(R"({"1.2.3": 10, "*": 100})", "1.2.3"), 10);
  EXPECT_EQ(RemoteConfigBase::ParseSampling(R"({"1.2.3": 10, "*": 100})", "1.2.4"), 100);
  EXPECT_EQ(RemoteConfigBase::ParseSampling(R"({"1.0.0": 5})", "1.2.4"), 1);
  EXPECT_ANY_THROW(RemoteConfigBase::ParseSampling("[1]", "1.0.0"));
  EXPECT_ANY_THROW(RemoteConfigBase::ParseSampling("dieci", "1.0.0"));
}

}  // namespace
