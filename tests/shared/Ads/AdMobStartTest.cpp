// The ad service start-up and the consent step of every request; the banner provider.
#include <gtest/gtest.h>

#include "AdsTestUtil.h"

using Kind = engine::AdLoadOutcome::Kind;

namespace {

// Drives the ad wrapper from its first Initialize to ready or failed, then checks the consent
// calls made for ad requests and the life of a banner. Start-up advances with simulated time, so
// the tests run the harness until a state or a callback shows up. Callbacks given before the
// wrapper is ready wait in order, and one given afterwards runs inside the call. The banner tests
// queue the outcome of each load first, then start the services, then ask for banners and count
// the answers.
TEST_F(AdsTest, CallbacksRegisteredBeforeReadyRunOnceInOrderAndLaterOnesAtOnce) {
  std::vector<int> calls;
  auto& w = AdMobWrapper::instance();
  w.Initialize([&] { calls.push_back(1); });
  w.Initialize([&] { calls.push_back(2); });
  EXPECT_FALSE(w.initializeFinished());
  ASSERT_TRUE(h.RunUntil([&] { return calls.size() == 2; }, 10));
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
  EXPECT_TRUE(w.ready());
  w.Initialize([&] { calls.push_back(3); });
  EXPECT_EQ(calls.back(), 3) << "inside the call once ready";
  h.RunFor(1);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(AdsTest, OfflineStartWaitsForTheFirstProbeAfterTheNetworkReturns) {
  online = false;
  AdMobWrapper::instance().Initialize(nullptr);
  h.RunFor(95);
  EXPECT_EQ(AdMobWrapper::instance().state(), AdMobWrapper::State::WaitForOnlineAndEnoughMem);
  // By 95 s the probes at 0, 30, 60 and 90 s have run, which makes four.
  EXPECT_EQ(probes, 4);  // at start and every 30 s
  online = true;
  // This reaches 119 s, just short of the probe due at 120 s: the network being back is not
  // noticed between probes. The next wait allows up to 126 s.
  h.RunFor(24);
  EXPECT_EQ(AdMobWrapper::instance().state(), AdMobWrapper::State::WaitForOnlineAndEnoughMem);
  ASSERT_TRUE(h.RunUntil([] { return AdMobWrapper::instance().ready(); }, 7));
}

TEST_F(AdsTest, NoReadyAdapterFailsTheStartAndTheCallbacksNeverRun) {
  // The adapter list must be replaced before Initialize so that the start finds the single adapter
  // that is not ready.
  engine::Settings::SetOverride("ads.adapters", R"([{"name":"Only","ready":false,"description":"off","latency":0}])");
  bool called = false;
  AdMobWrapper::instance().Initialize([&] { called = true; });
  ASSERT_TRUE(h.RunUntil([] { return AdMobWrapper::instance().initializeFinished(); }, 10));
  EXPECT_EQ(AdMobWrapper::instance().state(), AdMobWrapper::State::Failed);
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "AdMobWrapper: No adapters ready => Init failed"));
  EXPECT_TRUE(h.HasLog("AdMobWrapper initStatus: Only => NotReady, description: 'off', latency: 0"));
  // Two more seconds show that the callback is dropped after a failure and not merely late.
  h.RunFor(2);
  EXPECT_FALSE(called);
}

// With no probe address and no ad unit set no ad can ever be shown: the start fails at once,
// without a probe and without a warning or an error. A probe address or one ad unit keeps the
// start waiting for the network as usual.
struct SenzaServizi {
  // The start is expected to fail when both settings are empty; either one alone keeps it waiting
  // for the network.
  const char* probe;
  const char* unit;
  bool fallisce;
};

class AdsWithoutServicesTest : public AdsTest, public ::testing::WithParamInterface<SenzaServizi> {};

TEST_P(AdsWithoutServicesTest, TheStartFailsAtOnceAndQuietlyOnlyWithNeitherAProbeNorAnAdUnit) {
  const SenzaServizi& c = GetParam();
  engine::Settings::SetOverride("net.connectivityProbeUrl", c.probe);
  engine::Settings::SetOverride("ads.unit.InGame", c.unit);
  // With no check installed, the outcome has to come from the two settings above.
  AdsManager::connectivityCheck = nullptr;
  bool called = false;
  auto& w = AdMobWrapper::instance();
  w.Initialize([&] { called = true; });
  // Waits for the machine to leave its two opening states; the two steps after that give a wrong
  // move out of the expected state a chance to show.
  ASSERT_TRUE(h.RunUntil([&] { return !w.stateMachine.IsIn(AdMobWrapper::State::Blank, AdMobWrapper::State::WaitForFirebase); }, 1));
  h.Step(2);
  EXPECT_EQ(w.state(), c.fallisce ? AdMobWrapper::State::Failed : AdMobWrapper::State::WaitForOnlineAndEnoughMem);
  // Failed counts as finished, so initializeFinished alone does not say that ads can be shown;
  // ready does.
  EXPECT_EQ(w.initializeFinished(), c.fallisce);
  EXPECT_FALSE(called);
  EXPECT_EQ(CountLogs(engine::LogType::Warning, ""), 0);
  EXPECT_EQ(CountLogs(engine::LogType::Error, ""), 0);
  // The same text is an error when the adapters are at fault, as tested above, but a plain line
  // when no service is set up.
  EXPECT_EQ(CountLogs(engine::LogType::Plain, "AdMobWrapper: No adapters ready => Init failed"), c.fallisce ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Impostazioni, AdsWithoutServicesTest,
                         ::testing::Values(SenzaServizi{"", "", true}, SenzaServizi{"http://127.0.0.1:9/", "", false},
                                           SenzaServizi{"", "unit-banner", false}));

TEST_F(AdsTest, ConsentIsHandedToTheNetworksOncePerChoiceAndNonTargetedRequestsSayNpa) {
  auto& w = AdMobWrapper::instance();
  auto* user = Quorvane::Shared::Models::User::instance();
  auto& sdk = engine::AdSdk::Instance();
  user->targetedAds = false;
  auto first = w.CreateAppRequestBuilder().Build();
  auto second = w.CreateAppRequestBuilder().Build();
  EXPECT_EQ(first.extras.at("npa"), "1");
  EXPECT_EQ(second.extras.at("npa"), "1");
  const size_t afterFirst = sdk.consentCalls().size();
  // 2 + 4 = 6 calls, although two requests were built: the second finds the choice unchanged and
  // sends nothing.
  EXPECT_EQ(afterFirst, 6u);  // the consent-text network twice, four flag networks once
  EXPECT_EQ(sdk.consentCalls()[1].value, "0");

  user->targetedAds = true;
  auto third = w.CreateAppRequestBuilder().Build();
  EXPECT_TRUE(third.extras.empty());
  EXPECT_EQ(sdk.consentCalls().size(), 12u);
  // Index 7 is the second call of the second batch, the counterpart of index 1 in the first, and
  // now carries the opposite value.
  EXPECT_EQ(sdk.consentCalls()[7].value, "1");
  // The choice is the same as before, so the count stays at 2 * 6 = 12.
  w.CreateAppRequestBuilder();
  EXPECT_EQ(sdk.consentCalls().size(), 12u);
}

// Records what a banner callback reported. The counter catches a missing or repeated answer, and
// the height of -1 marks one that has not been given.
struct BannerAnswer {
  int calls = 0;
  bool loaded = false;
  float height = -1;
};

TEST_F(AdsTest, BannerShowsAtTheBottomAndAnswersWithItsHeight) {
  // One fill is for the first banner and one for the banner shown after the destroy; the refused
  // request in between uses none.
  QueueLoads(Kind::Fill, 2);
  ASSERT_TRUE(Start(false, false, true));
  auto& ads = AdsManager::instance();
  BannerAnswer a, again;
  ads.ShowBanner("InGame", [&](bool ok, float hgt) {
    ++a.calls;
    a.loaded = ok;
    a.height = hgt;
  });
  EXPECT_TRUE(ads.IsBannerActive("InGame"));
  // The placement is already taken, so the refusal arrives inside this call, while the first
  // banner is still loading and gets its own answer later.
  ads.ShowBanner("InGame", [&](bool ok, float) {
    ++again.calls;
    again.loaded = ok;
  });
  EXPECT_EQ(again.calls, 1) << "a second request is answered at once";
  EXPECT_FALSE(again.loaded);
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "AdMobBanner: Already showing banner for InGame"));
  ASSERT_TRUE(h.RunUntil([&] { return a.calls == 1; }, 2));
  EXPECT_TRUE(a.loaded);
  EXPECT_EQ(a.height, static_cast<float>(engine::AdSdk::AdaptiveBannerHeight(720, 1280)));
  EXPECT_NE(engine::GameObject::Find("PlaceholderBanner"), nullptr);

  ads.DestroyBanner("InGame");
  EXPECT_FALSE(ads.IsBannerActive("InGame"));
  BannerAnswer b;
  ads.ShowBanner("InGame", [&](bool ok, float) {
    ++b.calls;
    b.loaded = ok;
  });
  ASSERT_TRUE(h.RunUntil([&] { return b.calls == 1; }, 2));
  EXPECT_TRUE(b.loaded) << "a new banner view after the destroy";
  // Neither the destroy nor the second banner may call the first callback again.
  EXPECT_EQ(a.calls, 1);
}

TEST_F(AdsTest, DestroyingABannerEndsItsLoad) {
  // This load never reports by itself, so any answer in this test has to come from the destroy.
  QueueLoads(Kind::Never, 1);
  ASSERT_TRUE(Start(false, false, true));
  auto& ads = AdsManager::instance();
  BannerAnswer a;
  ads.ShowBanner("InGame", [&](bool ok, float) {
    ++a.calls;
    a.loaded = ok;
  });
  h.Step(2);
  EXPECT_TRUE(ads.loading());
  ads.DestroyBanner("InGame");
  // No step lies between the destroy and this check: the pending callback is answered with false
  // inside DestroyBanner.
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.loaded);
  EXPECT_FALSE(ads.loading()) << "the destroyed banner's load no longer holds back other loads";
}

TEST_F(AdsTest, BannerLoadThatNeverReportsTimesOut) {
  QueueLoads(Kind::Never, 1);
  ASSERT_TRUE(Start(false, false, true));
  auto& ads = AdsManager::instance();
  BannerAnswer a;
  ads.ShowBanner("InGame", [&](bool ok, float) {
    ++a.calls;
    a.loaded = ok;
  });
  // Stops one second short of the limit, where the load must still be pending. The two seconds
  // that follow end one second past it, so the timeout has to fall in between.
  h.RunFor(Quorvane::Shared::Ads::AdsLoader::LOAD_TIMEOUT - 1);
  EXPECT_TRUE(ads.loading());
  EXPECT_EQ(a.calls, 0);
  h.RunFor(2);
  EXPECT_FALSE(ads.loading());
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(a.loaded);
  EXPECT_TRUE(ads.IsBannerActive("InGame")) << "active until destroyed, as after any failed load";
}

}  // namespace
