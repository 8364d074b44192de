// The remote-configuration stand-in against a configuration server on 127.0.0.1.
#include "engine/services/RemoteConfigService.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "ServiceTestUtil.h"
#include "engine/base/Log.h"
#include "engine/core/Time.h"
#include "engine/net/detail/CurlLoader.h"
#include "engine/store/Files.h"
#include "engine/store/Settings.h"

using namespace engine;
using servicetest::PumpUntil;

namespace {

// A small HTTP server for the tests. Requests are handled on the server's threads while the test
// changes the answer, so the mutex guards status, body and retryAfter. The hit counter is atomic
// because tests read it without the lock.
class ConfigServer {
 public:
  ConfigServer() {
    // The handler keeps a pointer to this object, which therefore must not move. A hit is counted
    // for each request whatever the answer, so the counter shows whether the service went to the
    // network.
    server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      ++hits;
      std::lock_guard lock(mutex);
      res.status = status;
      if (!retryAfter.empty()) res.set_header("Retry-After", retryAfter);
      res.set_content(body, "application/json");
    });
  }
  // Destroying a std::thread that is still joinable ends the program, so the server is stopped and
  // joined first.
  ~ConfigServer() { Stop(); }
  bool Start() {
    // Takes a free port from the system, so test runs side by side do not collide. Binding happens
    // before the thread starts, which means Url() is right as soon as Start returns.
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) return false;
    thread = std::thread([this] { server.listen_after_bind(); });
    // Waits up to about three seconds for the listening thread to come up; a request sent earlier
    // could be missed.
    for (int i = 0; i < 3000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return server.is_running();
  }
  // May run twice: one test stops the server itself and the destructor stops it again. The
  // joinable check makes the second join a no-op.
  void Stop() {
    server.stop();
    if (thread.joinable()) thread.join();
  }
  // Replaces all three parts under one lock, so a request never sees the status of one answer with
  // the body of another. An empty retry leaves the Retry-After header out.
  void Answer(int s, std::string b, std::string retry = "") {
    std::lock_guard lock(mutex);
    status = s;
    body = std::move(b);
    retryAfter = std::move(retry);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port) + "/config"; }

  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::atomic<int> hits{0};
  std::mutex mutex;
  int status = 200;
  std::string body = "{}";
  std::string retryAfter;
};

struct RemoteConfigServiceTest : ::testing::Test {
  // The no_proxy setting keeps a proxy of the machine from catching requests to the loopback
  // address. The server must be up before the override, because its address holds the port chosen
  // in Start.
  void SetUp() override {
    ::setenv("no_proxy", "*", 1);
    ASSERT_TRUE(server.Start());
    Settings::SetOverride("remoteConfig.url", server.Url());
  }
  // Runs one fetch to its end; returns whether `done` came on the main thread.
  bool Fetch(double expiry) {
    bool done = false, onMain = false;
    service().FetchAsync(expiry, [&] {
      done = true;
      onMain = Logger::OnMainThread();
    });
    // EXPECT and not ASSERT, because an ASSERT returns without a value and this helper has one to
    // return. The pump must finish before the return, since the callback writes to locals.
    EXPECT_TRUE(PumpUntil(h, [&] { return done; }));
    return onMain;
  }
  // Runs one activation to its end and returns whether it changed the active values. If no answer
  // comes in time it records a failure and returns false.
  bool Activate() {
    bool done = false, changed = false;
    service().ActivateAsync([&](bool c) {
      done = true;
      changed = c;
    });
    EXPECT_TRUE(PumpUntil(h, [&] { return done; }));
    return changed;
  }
  RemoteConfigService& service() { return RemoteConfigService::Instance(); }

  TestHarness h;
  ConfigServer server;
};

TEST_F(RemoteConfigServiceTest, FetchedValuesAreRemoteOnlyOnceActivatedAndOnlyForKeysTheDocumentHolds) {
  // One key each of number, text, boolean and nested object, to be read back through the matching
  // accessors.
  server.Answer(200, R"({"adsMinFreeRam": 64, "gamesOrder": "B", "crossPromoNembrio": true,
                         "trackingsLogstashSamplings": {"1.0.0": 5}})");
  bool defaultsSet = false;
  // This key is not in the server's document, so after activation it must still come from the
  // defaults.
  service().SetDefaultsAsync({{"expiredVersions", "0.9.0"}}, [&] { defaultsSet = true; });
  ASSERT_TRUE(PumpUntil(h, [&] { return defaultsSet; }));

  EXPECT_TRUE(Fetch(3600)) << "the completion must run on the main thread";
  EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Success);
  // A fetch only stores the document; values change at activation. Until then a key without a
  // default reads as Static.
  EXPECT_EQ(service().GetValue("adsMinFreeRam").source(), ConfigValueSource::Static) << "fetched, not yet active";

  EXPECT_TRUE(Activate());
  ConfigValue ram = service().GetValue("adsMinFreeRam");
  EXPECT_EQ(ram.source(), ConfigValueSource::Remote);
  EXPECT_EQ(ram.LongValue(), 64);
  EXPECT_EQ(service().GetValue("gamesOrder").StringValue(), "B");
  EXPECT_TRUE(service().GetValue("crossPromoNembrio").BooleanValue());
  // A nested object comes back as compact JSON text: the space after the colon in the server's
  // answer is gone.
  EXPECT_EQ(service().GetValue("trackingsLogstashSamplings").StringValue(), R"({"1.0.0":5})");
  ConfigValue expired = service().GetValue("expiredVersions");
  EXPECT_EQ(expired.source(), ConfigValueSource::Default);
  EXPECT_EQ(expired.StringValue(), "0.9.0");
  // Neither the document nor the defaults hold this key, which leaves the third source, Static.
  EXPECT_EQ(service().GetValue("adsAdMobRatio").source(), ConfigValueSource::Static);
  EXPECT_FALSE(Activate()) << "activating the same document again changes nothing";
}

// The server's answer changes after the first fetch, so both the hit counter and the value at the
// end show which document was used. The second fetch succeeds from the kept document; at 3601
// seconds that document is older than the 3600 allowed, and the third fetch asks again.
TEST_F(RemoteConfigServiceTest, CacheExpiryDecidesWhetherTheNetworkIsAsked) {
  server.Answer(200, R"({"gamesOrder": "A"})");
  Fetch(3600);
  EXPECT_EQ(server.hits, 1);
  server.Answer(200, R"({"gamesOrder": "B"})");
  Fetch(3600);  // the kept document is young enough
  EXPECT_EQ(server.hits, 1);
  EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Success);
  h.AdvanceCalendar(3601);
  Fetch(3600);
  EXPECT_EQ(server.hits, 2);
  Activate();
  EXPECT_EQ(service().GetValue("gamesOrder").StringValue(), "B");
  // The fetched document is kept in a file in the private folder.
  EXPECT_TRUE(Files::Exists(Files::Join(Files::PrivateDir(), "remote-config.json")));
}

TEST_F(RemoteConfigServiceTest, FailedFetchesReportTheirReasonAndKeepTheActiveValues) {
  server.Answer(200, R"({"adsInterstitialsInterval": 120})");
  // An expiry of 0 accepts no kept document, so this fetch and those below go to the network.
  Fetch(0);
  Activate();

  struct Case {
    int status;
    std::string body, retryAfter;
    FetchFailureReason reason;
    double throttleSeconds;  // < 0: no throttle end expected
  };
  // Status 200 is not enough: the body must be a JSON object, so plain text and an array both
  // fail. A 429 counts as throttled, for the seconds given in Retry-After or for 60 when the
  // header is missing.
  const Case cases[] = {
      {500, "{}", "", FetchFailureReason::Error, -1},
      {200, "not json", "", FetchFailureReason::Error, -1},
      {200, "[1, 2]", "", FetchFailureReason::Error, -1},
      {429, "{}", "120", FetchFailureReason::Throttled, 120},
      {429, "{}", "", FetchFailureReason::Throttled, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.status) + " " + c.body + " retry " + c.retryAfter);
    server.Answer(c.status, c.body, c.retryAfter);
    // Read before the fetch. The calendar moves on while frames are stepped, hence the tolerance
    // of one second on the throttle end.
    const double now = Time::NowUtcSeconds();
    Fetch(0);
    FetchInfo info = service().info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, c.reason);
    if (c.throttleSeconds >= 0) {
      EXPECT_NEAR(info.throttledEndUtcSeconds, now + c.throttleSeconds, 1.0);
    }
    // Activating after a failed fetch must find nothing new and leave the good document active.
    Activate();
    // This 120 is the value from the first document and has nothing to do with the 120 seconds of
    // the throttled case.
    EXPECT_EQ(service().GetValue("adsInterstitialsInterval").LongValue(), 120);
  }

  // The server gone: the request fails, the active values still serve.
  server.Stop();
  // No connection is possible now, and the failure is reported as Error, like a bad status or
  // body.
  Fetch(0);
  EXPECT_EQ(service().info().lastFetchFailureReason, FetchFailureReason::Error);
  EXPECT_EQ(service().GetValue("adsInterstitialsInterval").source(), ConfigValueSource::Remote);
}

// A program without its HTTP plugin: the fetch fails as any failed fetch does, nothing reaches
// the server, and the values active before still serve.
TEST_F(RemoteConfigServiceTest, WithoutTheHttpPluginTheFetchFailsAndTheActiveValuesStay) {
  server.Answer(200, R"({"gamesOrder": "A"})");
  Fetch(0);
  Activate();
  // A path inside the harness's own folder where no file exists, so loading the plugin has to
  // fail. The same path must show up in the warning.
  const std::string missing = Files::Join(Files::PrivateDir(), "missing.so");
  net_detail::SetCurlPluginFile(missing);
  std::vector<std::string> warnings;
  // Collects warnings only, so other log lines written during the fetch do not disturb the count
  // of one.
  const uint64_t listener = Logger::AddListener([&](const LogMessage& m) {
    if (m.type == LogType::Warning) warnings.push_back(m.message);
  });
  server.Answer(200, R"({"gamesOrder": "B"})");
  Fetch(0);
  h.Step();  // lines written on the worker reach listeners at a frame
  // The listener refers to a local vector and the plugin path outlives this test, so both are
  // undone before the first ASSERT, which would leave the function on failure.
  Logger::RemoveListener(listener);
  net_detail::SetCurlPluginFile("");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "Remote configuration: fetch failed: HTTP is not available: " + missing + " does not exist");
  EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Failure);
  EXPECT_EQ(service().info().lastFetchFailureReason, FetchFailureReason::Error);
  // Still the one hit of the first fetch: the failed one never got as far as the server.
  EXPECT_EQ(server.hits, 1);
  Activate();
  EXPECT_EQ(service().GetValue("gamesOrder").StringValue(), "A");
}

// Without an address the configuration has no source: it is published empty, at once, and
// nothing is sent; a document activated earlier gives way to it, so no value stays remote.
TEST_F(RemoteConfigServiceTest, WithoutAnAddressTheFetchSucceedsEmptyAtOnceAndSendsNothing) {
  server.Answer(200, R"({"gamesOrder": "A"})");
  Fetch(3600);
  Activate();
  ASSERT_EQ(service().GetValue("gamesOrder").source(), ConfigValueSource::Remote);
  // The document fetched a moment ago is well within its 3600 seconds, yet it is not reused: a
  // missing address is looked at before the age of the kept document.
  Settings::SetOverride("remoteConfig.url", "");
  bool done = false;
  service().FetchAsync(3600, [&] { done = true; });
  EXPECT_FALSE(done) << "answered at the next frame, never inside the call";
  h.Step(2);
  EXPECT_TRUE(done);
  EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Success);
  EXPECT_EQ(service().info().lastFetchFailureReason, FetchFailureReason::None);
  EXPECT_EQ(server.hits, 1);
  EXPECT_EQ(service().networkFetchCount(), 1);
  // The empty document differs from the active one, so the activation reports a change and takes
  // the remote value away.
  EXPECT_TRUE(Activate());
  EXPECT_EQ(service().GetValue("gamesOrder").source(), ConfigValueSource::Static);
}

// With hold on, fetches and activations wait until they are released, and their completions then
// arrive at the next frame. The queued outcomes take the server's place, so it counts no hits
// although its address is set.
TEST_F(RemoteConfigServiceTest, ScriptedFetchesTakeTheQueuedOutcomesInOrder) {
  service().SetScripted(true, /*hold=*/true);
  // The first outcome reports Pending and carries no values, so the first fetch completes without
  // success; the second brings the value that is activated at the end.
  service().QueueFetch({LastFetchStatus::Pending, FetchFailureReason::None, 0, {}});
  service().QueueFetch({LastFetchStatus::Success, FetchFailureReason::None, 0, {{"gamesLayout", "grid"}}});
  int done = 0;
  service().FetchAsync(3600, [&] { ++done; });
  h.Step(3);
  EXPECT_EQ(done, 0) << "held until released";
  EXPECT_EQ(service().ReleaseHeld(), 1u);
  h.Step();
  EXPECT_EQ(done, 1);
  EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Pending);
  service().FetchAsync(3600, [&] { ++done; });
  service().ReleaseHeld();
  h.Step();
  EXPECT_EQ(service().info().lastFetchStatus, LastFetchStatus::Success);
  service().ActivateAsync();
  // Activation goes through the same held queue as a fetch and needs its own release.
  service().ReleaseHeld();
  h.Step();
  EXPECT_EQ(service().GetValue("gamesLayout").StringValue(), "grid");
  EXPECT_EQ(server.hits, 0);
}

// Each text is read as whole number, decimal and boolean. An empty expectation means that reading
// must throw std::invalid_argument instead of returning a fallback.
TEST(ConfigValueTest, ReadingsOfTexts) {
  struct Case {
    std::string text;
    std::optional<int64_t> asLong;
    std::optional<double> asDouble;
    std::optional<bool> asBool;
  };
  // The readings are strict. "12abc" fails all three because of the trailing letters, and "0.25"
  // is no whole number. As booleans "1" and "0" work but "42" does not, letter case is ignored,
  // and an empty text is false though it is no number. The largest 64-bit integer still reads
  // exactly as a whole number.
  const Case cases[] = {
      {"42", 42, 42.0, std::nullopt},
      {"-7", -7, -7.0, std::nullopt},
      {"1", 1, 1.0, true},
      {"0", 0, 0.0, false},
      {"0.25", std::nullopt, 0.25, std::nullopt},
      {"true", std::nullopt, std::nullopt, true},
      {"FALSE", std::nullopt, std::nullopt, false},
      {"", std::nullopt, std::nullopt, false},
      {"12abc", std::nullopt, std::nullopt, std::nullopt},
      {"9223372036854775807", INT64_MAX, 9223372036854775807.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    ConfigValue v(ConfigValueSource::Remote, c.text);
    if (c.asLong) {
      EXPECT_EQ(v.LongValue(), *c.asLong);
    } else {
      EXPECT_THROW(v.LongValue(), std::invalid_argument);
    }
    if (c.asDouble) {
      EXPECT_DOUBLE_EQ(v.DoubleValue(), *c.asDouble);
    } else {
      EXPECT_THROW(v.DoubleValue(), std::invalid_argument);
    }
    if (c.asBool) {
      EXPECT_EQ(v.BooleanValue(), *c.asBool);
    } else {
      EXPECT_THROW(v.BooleanValue(), std::invalid_argument);
    }
  }
}

}  // namespace
