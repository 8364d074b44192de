#include <gtest/gtest.h>

#include <condition_variable>

#include "tests/shared/LoopbackServer.h"
#include "tests/shared/SharedTestUtil.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/store/Settings.h"
#include "shared/Trackings/LogstashRecord.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedLogstashTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shared/Trackings/Tracking.h"

using namespace Quorvane;
using Shared::Trackings::LogstashRecord;
using Shared::Trackings::SessionTracking;
using Shared::Trackings::SharedLogstashTracking;
using Shared::Trackings::SharedTracking;
using Shared::Trackings::TrackingType;
using Vessaros::Trackings::Tracking;
using Vessaros::Trackings::VessarosLogstashTracking;

namespace {

// A collector that records every PUT to /vessaros; it can hold its answers or answer 500.
class Collector {
 public:
  Collector() {
    server.server.Put("/vessaros", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex);
      bodies.push_back(req.body);
      contentTypes.push_back(req.get_header_value("Content-Type"));
      ++inFlight;
      maxInFlight = std::max(maxInFlight, inFlight);
      changed.notify_all();
      changed.wait_for(lock, std::chrono::seconds(5), [this] { return !hold; });
      --inFlight;
      res.status = failing ? 500 : 200;
      res.set_content("ok", "text/plain");
    });
  }
  bool Start() { return server.Start(); }
  void Release() {
    std::lock_guard lock(mutex);
    hold = false;
    changed.notify_all();
  }
  size_t received() {
    std::lock_guard lock(mutex);
    return bodies.size();
  }
  ~Collector() {
    Release();
    server.Stop();
  }

  LoopbackServer server;
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> bodies, contentTypes;
  int inFlight = 0, maxInFlight = 0;
  bool hold = false, failing = false;
};

class MetricsSinkTest : public SharedTest {
 protected:
  // The start-up's order: models registered, then the modules started.
  void StartSink(bool withCollector = true, int sampling = 1) {
    if (withCollector) {
      ASSERT_TRUE(collector.Start());
      engine::Settings::SetOverride("net.metricsHost", collector.server.Base());
    }
    prefs().SetInt("RemoteConfigModel.trackingsLogstashSampling", sampling);
    RegisterModels();
    SharedTracking::Initialize({TrackingType::Of<VessarosLogstashTracking>("VessarosLogstashTracking"),
                                TrackingType::Of<SessionTracking>("SessionTracking")});
  }
  SharedLogstashTracking::Sender* sender() {
    auto* go = engine::GameObject::Find(SharedLogstashTracking::SENDER_OBJECT_NAME);
    return go ? go->GetComponent<SharedLogstashTracking::Sender>() : nullptr;
  }
  bool AllSent(size_t n) {
    return StepUntil(h, [&] { return collector.received() >= n && sender() && !sender()->sending(); });
  }
  static std::string Sampled() {
    return R"("sampling":1,"os_v":")" + engine::Device::OperatingSystem() + R"(","sessions_count":1,"user":")" +
           engine::Device::UniqueIdentifier() + R"(","v":")" + engine::Application::version() + R"(")";
  }

  Collector collector;
};

TEST_F(MetricsSinkTest, RecordsArriveWithTheirFieldsInOrder) {
  StartSink();
  Tracking::instance().TrackLevelBegin("7_TRIS", "SinglePlayer", "Medium", 2, 3.0f);
  Tracking::instance().TrackStartConsent(true);
  SharedTracking::instance().TrackAdLoaded("admob", "interstitial", "GameFinished", 12.5f, 0.1f);
  SharedTracking::instance().TrackFirebaseInstallState("OK", 1);
  Tracking::instance().TrackStartSession(1);
  ASSERT_TRUE(AllSent(5));
  const std::string base = R"("env":"live","os":"Android",)";
  const std::string tail = "," + Sampled() + R"(,"games_layout":""})";
  const std::vector<std::string> expected = {
      R"({"action":"level_begin",)" + base +
          R"("level_name":"7_TRIS","level_number":2,"play_type":"SinglePlayer","difficulty":"Medium","menu_time":3.0)" +
          tail,
      R"({"action":"start_consent",)" + base + R"("targeted_ads":1)" + tail,
      R"({"action":"ad_loaded",)" + base +
          R"("network":"admob","ad_type":"interstitial","placement":"GameFinished","time_since_startup":12.5,"load_duration":0.1)" +
          tail,
      R"({"action":"firebase_install_state",)" + base + R"("state":"OK","initialze_count":1)" + tail,
      R"({"action":"start_session","env":"live","os":"Android",)" + Sampled() + R"(,"games_layout":""})",
  };
  EXPECT_EQ(collector.bodies, expected);
  for (const auto& ct : collector.contentTypes) EXPECT_EQ(ct, "application/json");
}

TEST_F(MetricsSinkTest, AnUnsampledInstallationSendsOnlyTheBaseAndKindFields) {
  StartSink(true, 0);
  Tracking::instance().TrackStartSession(3);
  engine::Logger::Write(engine::LogType::Warning, "just a warning");
  engine::Logger::Write(engine::LogType::Error, "boom", "at frame 1");
  ASSERT_TRUE(AllSent(2));
  EXPECT_EQ(collector.bodies, (std::vector<std::string>{
                                  R"({"action":"start_session","env":"live","os":"Android","games_layout":""})",
                                  R"({"action":"Error","env":"live","os":"Android","stack":"boom\nat frame 1","games_layout":""})"}));
}

TEST_F(MetricsSinkTest, OneRequestAtATimeAndTheOldestWaitingIsDroppedBeyondEleven) {
  collector.hold = true;
  StartSink(true, 0);
  for (int i = 1; i <= 13; ++i) SharedTracking::instance().TrackNotificationClick("k" + std::to_string(i));
  ASSERT_TRUE(StepUntil(h, [&] { return collector.received() == 1; }));
  EXPECT_EQ(sender()->waiting(), 11u);
  collector.Release();
  ASSERT_TRUE(AllSent(12));
  h.Step(10);
  ASSERT_EQ(collector.received(), 12u);
  EXPECT_EQ(collector.maxInFlight, 1);
  std::vector<std::string> keys;
  for (const auto& b : collector.bodies) {
    const size_t at = b.find(R"("key":")") + 7;
    keys.push_back(b.substr(at, b.find('"', at) - at));
  }
  std::vector<std::string> expected{"k1"};
  for (int i = 3; i <= 13; ++i) expected.push_back("k" + std::to_string(i));
  EXPECT_EQ(keys, expected) << "k2, the oldest waiting, made room; none doubled";
}

TEST_F(MetricsSinkTest, FailingAnswersDoNotStopTheFollowingRecords) {
  collector.failing = true;
  StartSink(true, 0);
  for (int i = 0; i < 5; ++i) SharedTracking::instance().TrackRemoteConfigDelay(static_cast<float>(i));
  ASSERT_TRUE(AllSent(5));
  h.Step(10);
  ASSERT_EQ(collector.received(), 5u) << "nothing retried, nothing lost";
  EXPECT_NE(collector.bodies[0].find(R"("delay":0.0)"), std::string::npos);
  EXPECT_NE(collector.bodies[4].find(R"("delay":4.0)"), std::string::npos);
}

TEST_F(MetricsSinkTest, WithoutACollectorHostNothingIsSent) {
  StartSink(false);
  Tracking::instance().TrackStartSession(1);
  engine::Logger::Write(engine::LogType::Error, "boom");
  h.Step(5);
  ASSERT_NE(sender(), nullptr);
  EXPECT_FALSE(sender()->sending());
  EXPECT_EQ(engine::Http().pendingCount(), 0u);
}

// Completing a record fails (no configuration model is registered): the failure is logged once
// and its log line makes no new record.
TEST_F(MetricsSinkTest, AFailingRecordDoesNotFeedItself) {
  ASSERT_TRUE(collector.Start());
  engine::Settings::SetOverride("net.metricsHost", collector.server.Base());
  SharedTracking::Initialize({TrackingType::Of<VessarosLogstashTracking>("VessarosLogstashTracking")});
  SharedTracking::instance().TrackNotificationClick("k");
  h.Step(20);
  int exceptions = 0;
  for (const auto& m : h.logs()) exceptions += m.type == engine::LogType::Exception;
  EXPECT_EQ(exceptions, 1);
  EXPECT_EQ(collector.received(), 0u);
  EXPECT_FALSE(sender()->sending());
}

TEST(LogstashRecordTest, FloatsAreShortestWithADecimal) {
  struct Case {
    float value;
    const char* text;
  };
  for (const Case& c : {Case{3.0f, "3.0"}, Case{0.1f, "0.1"}, Case{12.5f, "12.5"}, Case{-2.0f, "-2.0"},
                        Case{0.0f, "0.0"}, Case{1e20f, "1.0e+20"}, Case{1.5e-7f, "1.5e-07"}})
    EXPECT_EQ(LogstashRecord::FormatFloat(c.value), c.text);
  LogstashRecord r;
  r.Add("t", std::string("a\"b\\c\nd"));
  r.AddNull("n");
  r.Add("i", -4);
  EXPECT_EQ(r.ToJson(), R"({"t":"a\"b\\c\nd","n":null,"i":-4})");
}

TEST(LogstashRecordTest, UserIdHash) {
  EXPECT_EQ(SharedLogstashTracking::UserIdHash("abc"), 1099313834);
  EXPECT_EQ(SharedLogstashTracking::UserIdHash(""), static_cast<int>(5381u + 5381u * 1566083941u));
}

}  // namespace
