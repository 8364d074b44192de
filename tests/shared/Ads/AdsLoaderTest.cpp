// The load scheduler of the full-screen ads on the virtual clock: back-off after failures, the
// expiry of a loaded ad, the time-out of a load that never reports.
#include <gtest/gtest.h>

#include "AdsTestUtil.h"

using Kind = engine::AdLoadOutcome::Kind;

namespace {

// With one placement registered, six failures and then a fill give exactly seven requests. The
// waits add up to 610 s and the load latencies to 3.5 s, so the 900 s limit leaves room for
// polling. The expected waits double from 10 s, but the sixth is held at 300 s where doubling
// would give 320 s.
TEST_F(AdsTest, InterstitialFailuresBackOffAndASuccessResetsTheWait) {
  QueueLoads(Kind::Fail, 6);
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  ASSERT_TRUE(h.RunUntil([&] { return failures.size() == 6 && requests.size() == 7; }, 900));
  // Each wait is measured from the failure to the next request, whole polls of 1 s.
  const double expected[] = {10, 20, 40, 80, 160, 300};
  // Requests and failures alternate here, so request i + 1 is the first one after failure i. The
  // upper bound allows one poll of 1 s and a little frame time: after the third failure the
  // request must fall between 40 s and 41.1 s.
  for (size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE("after failure " + std::to_string(i + 1));
    const double wait = requests[i + 1].at - failures[i].at;
    EXPECT_GE(wait, expected[i]);
    EXPECT_LT(wait, expected[i] + 1.1);
  }
  // The seventh request is answered with a fill after its 0.5 s latency, so two seconds are enough
  // for the ad to become ready.
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 2));

  // Shown and closed: the next load may start 5 s after the close.
  bool answered = false;
  AdsManager::instance().ShowInterstitial("GameFinished", [&](bool ok, const AdInfo&) { answered = ok; });
  ASSERT_TRUE(h.RunUntil([&] { return engine::AdSdk::Instance().showing() != nullptr; }, 1));
  // The outcome is queued and the request count taken before the close, so the load that follows
  // the close has its answer waiting and is recognised as a new request.
  QueueLoads(Kind::Fill, 1);
  const size_t before = requests.size();
  ASSERT_TRUE(engine::AdSdk::Instance().CloseShowing());
  const double closedAt = engine::Time::realtimeSinceStartup();
  ASSERT_TRUE(h.RunUntil([&] { return answered; }, 1));
  ASSERT_TRUE(h.RunUntil([&] { return requests.size() > before; }, 10));
  // A wait of about 5 s instead of another 300 s shows that the success cleared the back-off.
  EXPECT_GE(requests.back().at - closedAt, 5.0);
  EXPECT_LT(requests.back().at - closedAt, 6.1);
}

TEST_F(AdsTest, LoadedInterstitialExpiresAfterAnHourAndIsLoadedAnew) {
  QueueLoads(Kind::Fill, 2);
  ASSERT_TRUE(Start(true, false, false));
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 5));
  ASSERT_EQ(requests.size(), 1u);
  // One second more than the 3600 s for which a loaded ad is kept.
  h.AdvanceCalendar(3601);
  h.RunFor(1.05);  // the next poll destroys the old ad and loads nothing
  EXPECT_TRUE(h.HasLog("AdMobAdBase: Loaded ad expired: interstitial GameFinished"));
  EXPECT_FALSE(AdsManager::instance().IsInterstitialReady("GameFinished"));
  EXPECT_EQ(requests.size(), 1u);
  // Expiry and reload fall in different polls, which is why the count was still 1 just above and
  // the second request is waited for separately.
  ASSERT_TRUE(h.RunUntil([&] { return requests.size() == 2; }, 10));
  // Two creation lines prove that a new ad object was made and the expired one was not loaded
  // again.
  EXPECT_EQ(CountLogs("AdMobAdBase creating ad: interstitial GameFinished"), 2);
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 2));
}

TEST_F(AdsTest, LoadThatNeverReportsTimesOutAsAFailure) {
  // This outcome sends no answer at all, so the loader's own time-out is the one thing that can
  // end the load. The fill behind it serves the retry.
  QueueLoads(Kind::Never, 1);
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  ASSERT_TRUE(h.RunUntil([&] { return requests.size() == 1; }, 5));
  EXPECT_TRUE(AdsManager::instance().loading());
  // Stops 1.5 s before the limit, where the load must still count as running. The 3 s allowed next
  // cover the remaining 1.5 s and the poll that notices the time-out.
  h.RunFor(Quorvane::Shared::Ads::AdsLoader::LOAD_TIMEOUT - 1.5);
  EXPECT_TRUE(AdsManager::instance().loading());
  ASSERT_TRUE(h.RunUntil([&] { return !AdsManager::instance().loading(); }, 3));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].error, "Load timed out");
  // Counted as a failure: the next load waits out the back-off, then loads normally.
  ASSERT_TRUE(h.RunUntil([&] { return requests.size() == 2; }, 15));
  EXPECT_GE(requests[1].at - failures[0].at, 10.0);
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 2));
}

TEST_F(AdsTest, OfflinePollsProbeAndLoadingStartsWhenTheNetworkReturns) {
  ASSERT_TRUE(Start(true, false, false));
  // Start returns before a load has been requested, so going offline here still holds back the
  // very first one. The probe count is cleared to leave out probes made during the start.
  online = false;
  probes = 0;
  h.RunFor(10);
  EXPECT_GE(probes, 9);
  EXPECT_TRUE(requests.empty());
  online = true;
  // Slightly more than one poll period: the first poll that finds the network must request the
  // load itself, without a further wait.
  ASSERT_TRUE(h.RunUntil([&] { return requests.size() == 1; }, 1.1));
}

TEST_F(AdsTest, BlockedInterstitialLoadingStartsNoLoadButALoadedAdStillShows) {
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 5));
  AdMobInterstitial::loadingBlocked = true;
  bool shown = false;
  AdsManager::instance().ShowInterstitial("GameFinished", [&](bool ok, const AdInfo&) { shown = ok; });
  ASSERT_TRUE(h.RunUntil([&] { return engine::AdSdk::Instance().showing() != nullptr; }, 1));
  engine::AdSdk::Instance().CloseShowing();
  ASSERT_TRUE(h.RunUntil([&] { return shown; }, 1));
  // Twenty seconds are far longer than the 5 s wait after a close, so a count that stays at 1 is
  // due to the block and not to that wait.
  h.RunFor(20);
  EXPECT_EQ(requests.size(), 1u);
  AdMobInterstitial::loadingBlocked = false;
  ASSERT_TRUE(h.RunUntil([&] { return requests.size() == 2; }, 2));
}

TEST_F(AdsTest, FreeMemoryGate) {
  struct Case {
    int freeMB;
    std::optional<int> minFreeRam;  // none: the configuration's default
    bool enough;
  };
  // The limit itself is enough: 64 MB passes a minimum of 64 and 63 MB does not. A reading of -1
  // passes although it is below 32, so a negative value does not stop loading.
  const Case cases[] = {{31, std::nullopt, false}, {32, std::nullopt, true}, {-1, std::nullopt, true},
                        {63, 64, false},           {64, 64, true}};
  auto* config = Quorvane::Shared::Models::Container::instance().GetInstance<Quorvane::Shared::Models::RemoteConfigBase>();
  ASSERT_NE(config, nullptr);
  ASSERT_EQ(config->adsMinFreeRam(), 32);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.freeMB) + " MB free");
    prefs().SetInt("RemoteConfigModel.adsMinFreeRam", c.minFreeRam.value_or(32));
    // The model holds its values in memory, so the changed preference takes effect once it is
    // loaded again. A case without a minimum writes 32, the default asserted above.
    config->Load();
    freeMemory = c.freeMB;
    EXPECT_EQ(AdsManager::enoughFreeRam(), c.enough);
  }
}

}  // namespace
