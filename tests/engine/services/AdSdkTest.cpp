// The ad service stand-in: loads answered after their latency, the placeholder full-screen ad on
// screen with its close button pressed through the UI event system, the timed reward, the banner.
#include "engine/services/AdSdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/render/Render.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/UI.h"

using namespace engine;

namespace {

// Positions, colours and button sizes checked further down are worked out for this screen size, so
// changing it moves the sampled pixels.
constexpr int kW = 360, kH = 640;

HarnessOptions Small() {
  HarnessOptions o;
  o.screenWidth = kW;
  o.screenHeight = kH;
  return o;
}

// Compares red, green and blue with a tolerance for each channel and leaves alpha out, so small
// shifts from blending or rounding still count as the same colour.
bool Near(Color32 a, Color32 b, int tol = 12) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Counts what an ad reports. The listeners hold a raw pointer to this object, so it must stay
// where it is and outlive the ad's events; the tests declare it before the ad for that reason.
struct Events {
  int loaded = 0, failed = 0, opened = 0, closed = 0, showFailed = 0, impressions = 0, paid = 0, rewards = 0;
  std::string lastError;
  // Stays -1 until a reward arrives, then holds the unscaled clock at that moment, to be compared
  // with the time of showing.
  double rewardAt = -1;
  void Watch(FullScreenAd& ad) {
    ad.OnAdLoaded.AddListener([this] { ++loaded; });
    ad.OnAdFailedToLoad.AddListener([this](const AdError& e) {
      ++failed;
      lastError = e.message;
    });
    ad.OnAdFullScreenContentOpened.AddListener([this] { ++opened; });
    ad.OnAdFullScreenContentClosed.AddListener([this] { ++closed; });
    ad.OnAdFullScreenContentFailed.AddListener([this](const AdError& e) {
      ++showFailed;
      lastError = e.message;
    });
    ad.OnAdImpressionRecorded.AddListener([this] { ++impressions; });
    ad.OnAdPaid.AddListener([this](const AdValue&) { ++paid; });
    ad.OnUserEarnedReward.AddListener([this](const AdReward&) {
      ++rewards;
      rewardAt = Time::realtimeSinceStartup();
    });
  }
};

struct AdSdkTest : ::testing::Test {
  // The harness is built in the initializer list, before the body touches the service. Scripted
  // mode is what lets tests queue a load outcome.
  AdSdkTest() : h(Small()) { AdSdk::Instance().SetScripted(true); }
  AdSdk& sdk() { return AdSdk::Instance(); }
  // Returns an ad that has already loaded. The listeners go on before Load so that the load event
  // is counted, and the outcome is queued before Load so that this request takes it. With a
  // latency of 0.5 seconds, running 0.6 is enough for the answer. Formats other than Rewarded
  // become interstitials.
  std::shared_ptr<FullScreenAd> LoadedAd(AdFormat format, Events& ev) {
    auto ad = format == AdFormat::Rewarded ? sdk().CreateRewarded("unit") : sdk().CreateInterstitial("unit");
    ev.Watch(*ad);
    sdk().QueueLoadOutcome({AdLoadOutcome::Kind::Fill, "", 0.5});
    ad->Load(AdRequest{});
    h.RunFor(0.6);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
  TestHarness h;
};

// No outcome is queued here, so the answer comes from the settings. With a latency of 2 seconds
// nothing may arrive by 1.9, and the answer must be there by 2.2; for "never" both counters stay
// at zero even then.
TEST_F(AdSdkTest, LoadsAnswerAfterTheirLatencyAsTheSettingsSay) {
  struct Case {
    std::string fill;
    std::string unit;
    int loaded, failed;
    std::string error;
  };
  const Case cases[] = {
      {"fill", "unit", 1, 0, ""},
      {"fail", "unit", 0, 1, "No fill"},
      {"never", "unit", 0, 0, ""},
      {"fill", "", 0, 1, "Invalid ad unit id"},
  };
  Settings::SetOverride("ads.latencySeconds", "2");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fill + " unit '" + c.unit + "'");
    Settings::SetOverride("ads.interstitial.fill", c.fill);
    Events ev;
    auto ad = sdk().CreateInterstitial(c.unit);
    ev.Watch(*ad);
    ad->Load(AdRequest{});
    // An empty unit id is refused without waiting for the latency: that case skips this wait, so
    // its error must arrive within the 0.3 seconds below, far short of the 2 second latency.
    if (!c.unit.empty()) {
      h.RunFor(1.9);
      EXPECT_EQ(ev.loaded + ev.failed, 0) << "answered before the latency";
    }
    h.RunFor(0.3);
    EXPECT_EQ(ev.loaded, c.loaded);
    EXPECT_EQ(ev.failed, c.failed);
    EXPECT_EQ(ev.lastError, c.error);
    EXPECT_EQ(ad->IsLoaded(), c.loaded == 1);
    if (c.loaded) {
      // Stops the test if there is no response info, since the next line dereferences it.
      ASSERT_TRUE(ad->GetResponseInfo());
      EXPECT_EQ(ad->GetResponseInfo()->mediationAdapterClassName, "PlaceholderAdapter");
    }
  }
}

// Destroying the ad must silence a load that was already requested. The two seconds after Destroy
// give a late answer time to turn up, and the counters cover the whole run, so an answer before
// Destroy would fail the test as well.
TEST_F(AdSdkTest, DestroyedAdsHearNothingFromTheirLoad) {
  Events ev;
  auto ad = sdk().CreateInterstitial("unit");
  ev.Watch(*ad);
  ad->Load(AdRequest{});
  h.RunFor(0.2);
  ad->Destroy();
  h.RunFor(2);
  EXPECT_EQ(ev.loaded + ev.failed, 0);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdSdkTest, StartUpReportsTheAdaptersOfTheSettings) {
  Settings::SetOverride("ads.adapters",
                        R"([{"name":"Own","ready":true,"description":"d1","latency":3},
                            {"name":"Other","ready":true,"description":"d2","latency":9}])");
  // Has to come before Initialize. Both adapters are set as ready, yet afterwards "Other" must be
  // NotReady while "Own" keeps its state and its latency.
  sdk().DisableMediationInitialization();
  std::optional<InitializationStatus> got;
  sdk().Initialize([&](const InitializationStatus& s) { got = s; });
  // The start-up completes off the main thread: wait for it in real time.
  for (int i = 0; i < 2000 && !got; ++i) {
    h.Step();
    // One millisecond for each of up to 2000 rounds gives the other thread at least about two
    // seconds of real time; virtual frames alone would pass too quickly.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(got);
  ASSERT_EQ(got->adapters.size(), 2u);
  EXPECT_EQ(got->adapters["Own"].state, AdapterInitState::Ready);
  EXPECT_EQ(got->adapters["Own"].latencyMillis, 3);
  EXPECT_EQ(got->adapters["Other"].state, AdapterInitState::NotReady) << "mediation start-up was turned off";
}

// Show without a Load is reported through the failure event and not by a return value, and it must
// not leave the ad registered as showing.
TEST_F(AdSdkTest, ShowingAnAdThatIsNotLoadedFails) {
  Events ev;
  auto ad = sdk().CreateInterstitial("unit");
  ev.Watch(*ad);
  ad->Show();
  h.Step(2);
  EXPECT_EQ(ev.showFailed, 1);
  EXPECT_EQ(ev.opened, 0);
  EXPECT_EQ(sdk().showing(), nullptr);
}

// The placeholder draws over the game's own UI, and a press on its close button closes it, from
// a finger or from the mouse.
TEST_F(AdSdkTest, PlaceholderIsDrawnAndClosesFromItsCloseButton) {
  RenderOptions ro;
  ro.headless = true;
  ro.width = kW;
  ro.height = kH;
  ASSERT_TRUE(RenderSystem::Init(ro));
  // The black clear colour is what the last pixel check of each round expects to find once the
  // placeholder has gone.
  GameObject::Create("Camera")->AddComponent<Camera>().backgroundColor = Color(0, 0, 0, 1);
  // Presses reach the close button through this event system and its input module; without them a
  // tap or click would have no effect on the UI.
  GameObject* es = GameObject::Create("EventSystem");
  es->AddComponent<EventSystem>();
  es->AddComponent<StandaloneInputModule>();
  // For a width of 360, 0.12 gives 43.2, so the minimum of 64 applies. The centre lies 48 in from
  // the far edges: 360 - 48 = 312 and 640 - 48 = 592.
  const float side = std::max(64.0f, kW * 0.12f);
  const Vector2 closeButton(kW - side * 0.75f, kH - side * 0.75f);

  // Each round loads a new ad, because closing one leaves it unloaded. The finger and the mouse
  // take different input paths to the same button.
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "mouse" : "finger");
    Events ev;
    auto ad = LoadedAd(AdFormat::Interstitial, ev);
    ad->Show();
    h.Step(2);
    EXPECT_EQ(ev.opened, 1);
    EXPECT_EQ(ev.impressions, 1);
    EXPECT_EQ(ev.paid, 1);
    ASSERT_EQ(sdk().showing(), ad.get());
    if (!mouse) RenderSystem::SaveScreenshot(h.dataDir() + "/placeholder-ad.png");
    PixelBuffer px = RenderSystem::ReadPixels();
    // The pixel (180, 280) is read twice: here it must show the card, and after the close it must
    // be the camera's black.
    EXPECT_TRUE(Near(px.At(kW / 2, kH / 2 - 40), Color32(245, 194, 46, 255))) << "the card in the middle";
    EXPECT_TRUE(Near(px.At(20, 20), Color32(20, 26, 36, 255))) << "the dark background";
    // Sampled 25.6 pixels left of the centre, at x = 286, so the test reads the button's face near
    // its edge and not whatever is drawn in its middle.
    EXPECT_TRUE(Near(px.At(static_cast<int>(closeButton.x - side * 0.4f), static_cast<int>(closeButton.y)),
                     Color32(242, 242, 242, 255)))
        << "the close button's face";

    // A press elsewhere does not close it.
    h.Tap(1, Vector2(kW / 2.0f, 60));
    EXPECT_EQ(ev.closed, 0);
    if (mouse)
      h.Click(0, closeButton);
    else
      h.Tap(0, closeButton);
    h.Step(2);
    EXPECT_EQ(ev.closed, 1);
    EXPECT_EQ(sdk().showing(), nullptr);
    EXPECT_FALSE(ad->IsLoaded()) << "an ad shows once";
    px = RenderSystem::ReadPixels();
    EXPECT_TRUE(Near(px.At(kW / 2, kH / 2 - 40), Color32(0, 0, 0, 255))) << "the placeholder is gone";
  }
  RenderSystem::Shutdown();
}

// The reward depends on time on screen: with 3 seconds required, closing after 2.5 gives none and
// closing after 3.5 gives exactly one. The ad closes normally in both cases.
TEST_F(AdSdkTest, RewardComesOnlyAfterItsTimeOnScreen) {
  Settings::SetOverride("ads.rewardSeconds", "3");
  struct Case {
    double closeAfter;
    int rewards;
  };
  for (const Case& c : {Case{2.5, 0}, Case{3.5, 1}}) {
    SCOPED_TRACE("closed after " + std::to_string(c.closeAfter));
    Events ev;
    auto ad = LoadedAd(AdFormat::Rewarded, ev);
    ad->Show();
    // Taken right after Show and before a frame runs, so the distance to the reward covers the
    // full time on screen. The check below allows a millionth of a second for rounding.
    const double shownAt = Time::realtimeSinceStartup();
    h.RunFor(c.closeAfter);
    // Closed through the service, because this test sets up no event system to press the button
    // with. The result must be true, which shows the ad was still up.
    ASSERT_TRUE(sdk().CloseShowing());
    h.Step();
    EXPECT_EQ(ev.rewards, c.rewards);
    EXPECT_EQ(ev.closed, 1);
    if (c.rewards) {
      EXPECT_GE(ev.rewardAt - shownAt, 3.0 - 1e-6);
    }
  }
}

// Both ads are loaded before either is shown, so the second failure can only come from the first
// ad being on screen. The refusal must not use up the second ad's load.
TEST_F(AdSdkTest, OnlyOneFullScreenAdShowsAtATime) {
  Events a, b;
  auto first = LoadedAd(AdFormat::Interstitial, a);
  auto second = LoadedAd(AdFormat::Interstitial, b);
  first->Show();
  second->Show();
  h.Step(2);
  EXPECT_EQ(a.opened, 1);
  EXPECT_EQ(b.showFailed, 1);
  EXPECT_EQ(b.lastError, "Another ad is showing");
  EXPECT_TRUE(second->IsLoaded()) << "the refused ad stays loaded";
}

TEST_F(AdSdkTest, LoadedBannerIsABarAtTheBottomUntilDestroyed) {
  // 360 / 320 * 50 is 56.25, which becomes 56 whole pixels.
  const int height = AdSdk::AdaptiveBannerHeight(kW, kH);
  EXPECT_EQ(height, 56);  // 50 at 320 pixels wide, scaled with the width
  auto banner = sdk().CreateBanner("unit", height);
  int loaded = 0;
  // Counted by hand, since Events::Watch takes a full-screen ad and not a banner.
  banner->OnAdLoaded.AddListener([&] { ++loaded; });
  sdk().QueueLoadOutcome({AdLoadOutcome::Kind::Fill, "", 0.5});
  banner->Load(AdRequest{});
  h.RunFor(0.6);
  ASSERT_EQ(loaded, 1);
  EXPECT_TRUE(banner->isVisible());
  // The bar is looked up by its object name, and looked up again after Destroy instead of reusing
  // this pointer, which may no longer be valid by then.
  GameObject* bar = GameObject::Find("PlaceholderBanner");
  ASSERT_NE(bar, nullptr);
  banner->Destroy();
  h.Step(2);
  EXPECT_FALSE(banner->isVisible());
  EXPECT_EQ(GameObject::Find("PlaceholderBanner"), nullptr);
}

}  // namespace
