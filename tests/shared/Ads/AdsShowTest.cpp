// Full-screen shows through the facade: the reward reaches the game only after its time, the
// canvases and the audio come back before the caller hears the outcome, one show at a time.
#include <gtest/gtest.h>

#include "AdsTestUtil.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

using Kind = engine::AdLoadOutcome::Kind;

namespace {

// What the caller could observe at the moment of the answer. The initial values are the failing
// ones (canvas inactive, audio paused), so a callback that did not run cannot pass for a restored
// game.
struct Outcome {
  bool called = false;
  int calls = 0;
  bool success = false;
  Quorvane::Shared::Ads::AdInfo info;
  double at = -1;
  bool canvasActiveThen = false;
  bool audioPausedThen = true;
};

class AdsShowTest : public AdsTest {
 protected:
  AdsShowTest() {
    uiCanvas = engine::GameObject::CreateUI("GameUi");
    uiCanvas->AddComponent<engine::Canvas>();
    hiddenCanvas = engine::GameObject::CreateUI("HiddenPanel");
    hiddenCanvas->AddComponent<engine::Canvas>();
    // Hidden before a show starts, this canvas reveals a restore that would switch on more than
    // the show had switched off.
    hiddenCanvas->SetActive(false);
  }
  // The state is sampled inside the callback because a check made after it could not tell a
  // restore before the answer from one just after it. The callback keeps a reference to the
  // outcome, which therefore has to outlive the show.
  Quorvane::Shared::Ads::FullScreenCallback Record(Outcome& o) {
    return [this, &o](bool ok, const AdInfo& info) {
      o.called = true;
      ++o.calls;
      o.success = ok;
      o.info = info;
      o.at = engine::Time::realtimeSinceStartup();
      o.canvasActiveThen = uiCanvas->activeSelf();
      o.audioPausedThen = engine::AudioListener::pause();
    };
  }
  // A show does not put the ad on screen inside the call: a short pre-ad delay comes first, and
  // one virtual second covers it.
  bool WaitShowing() {
    return h.RunUntil([] { return engine::AdSdk::Instance().showing() != nullptr; }, 1);
  }
  engine::GameObject* uiCanvas = nullptr;
  engine::GameObject* hiddenCanvas = nullptr;
};

TEST_F(AdsShowTest, RewardReachesTheGameOnlyAfterItsTime) {
  // Shortens the reward time to 3 s, so that the cases below lie on both sides of it: 2.0 s and
  // 1.0 s fall short, 3.5 s is enough. The last case also shows that an earned reward is not
  // carried over to the next ad.
  engine::Settings::SetOverride("ads.rewardSeconds", "3");
  QueueLoads(Kind::Fill, 3);
  ASSERT_TRUE(Start(false, true, false));
  auto& ads = AdsManager::instance();

  struct Case {
    double watch;  // seconds on screen before the close
    bool rewarded;
  };
  // Skipped, then watched to the end, then skipped again after a rewarded one.
  for (const Case& c : {Case{2.0, false}, Case{3.5, true}, Case{1.0, false}}) {
    SCOPED_TRACE("watched " + std::to_string(c.watch) + " s");
    // From the second round on, this wait includes the pause after the previous close and the load
    // of the next ad, hence the generous 30 s.
    ASSERT_TRUE(h.RunUntil([&] { return ads.IsRewardedAdReady("PremiumGame"); }, 30));
    Outcome o;
    const double askedAt = engine::Time::realtimeSinceStartup();
    ads.ShowRewardedAd("PremiumGame", Record(o));
    EXPECT_FALSE(o.called);
    // Canvas and audio are switched off inside the call itself, before the ad appears, so the game
    // cannot be used during the delay.
    EXPECT_FALSE(uiCanvas->activeSelf()) << "the game's UI is hidden during the ad";
    EXPECT_TRUE(engine::AudioListener::pause());
    ASSERT_TRUE(WaitShowing());
    h.RunFor(c.watch);
    EXPECT_FALSE(o.called);
    ASSERT_TRUE(engine::AdSdk::Instance().CloseShowing());
    ASSERT_TRUE(h.RunUntil([&] { return o.called; }, 2));
    EXPECT_EQ(o.success, c.rewarded);
    if (c.rewarded) {
      // The time runs from the request, so a rewarded answer cannot come before 0.2 s of delay and
      // 3.0 s of reward time, 3.2 s together.
      EXPECT_GE(o.at - askedAt, 3.0 + 0.2);  // the pre-ad delay plus the reward time
    }
    ASSERT_TRUE(o.info.has_value()) << "an ad was shown";
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test;
    // the rest of the id is left open.
    EXPECT_EQ(o.info->rfind("PlaceholderAdapter id: placeholder-", 0), 0u) << *o.info;
    EXPECT_TRUE(o.canvasActiveThen) << "restored before the caller hears";
    EXPECT_FALSE(o.audioPausedThen);
    EXPECT_FALSE(hiddenCanvas->activeSelf()) << "a canvas hidden before the show stays hidden";
    // One more second gives a late second answer the chance to show up in the count.
    h.RunFor(1);
    EXPECT_EQ(o.calls, 1);
  }
}

// The person closes the placeholder with a finger on its close button; the game's own event
// system sits under a canvas the facade hides meanwhile.
TEST_F(AdsShowTest, TapOnThePlaceholdersCloseButtonEndsTheShow) {
  // As a child of the canvas, the event system is deactivated together with it. The tap must
  // therefore reach the close button without the game's own input handling.
  engine::GameObject* es = engine::GameObject::Create("EventSystem", &uiCanvas->transform());
  es->AddComponent<engine::EventSystem>();
  es->AddComponent<engine::StandaloneInputModule>();
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  auto& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsInterstitialReady("GameFinished"); }, 10));
  Outcome o;
  ads.ShowInterstitial("GameFinished", Record(o));
  ASSERT_TRUE(WaitShowing());
  h.Step(2);
  // On a screen 720 wide the button side is the larger of 64 and 86.4. Three quarters of it, 64.8,
  // is taken off both screen dimensions, so the finger lands at (655.2, 1215.2).
  const float side = std::max(64.0f, 720 * 0.12f);
  h.Tap(0, engine::Vector2(720 - side * 0.75f, 1280 - side * 0.75f));
  ASSERT_TRUE(h.RunUntil([&] { return o.called; }, 2));
  EXPECT_TRUE(o.success);
  EXPECT_TRUE(o.canvasActiveThen);
  // Restoring the canvas must also make the game's event system the current one again, or the UI
  // would be visible but deaf to touches.
  EXPECT_EQ(engine::EventSystem::current(), es->GetComponent<engine::EventSystem>()) << "the game's event system is back";
}

TEST_F(AdsShowTest, ShowBeforeInitializeOrWhenNothingIsReadyAnswersAtOnce) {
  Outcome before;
  AdsManager::instance().ShowInterstitial("GameFinished", Record(before));
  // Checked without stepping a frame: a refused show must answer before the call returns, or a
  // caller waiting for the outcome could hang.
  EXPECT_TRUE(before.called) << "answered inside the call";
  EXPECT_FALSE(before.success);
  EXPECT_FALSE(before.info);

  // A value outside the enumeration is logged and leaves the facade without providers, so the
  // calls below behave as they do before initialization.
  AdsManager::instance().Initialize(static_cast<AdsManager::Provider>(7));
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Unsupported ad provider: 7"));
  Outcome unsupported;
  AdsManager::instance().ShowRewardedAd("PremiumGame", Record(unsupported));
  EXPECT_TRUE(unsupported.called);
  EXPECT_FALSE(AdsManager::instance().IsBannerActive("InGame"));
  EXPECT_TRUE(uiCanvas->activeSelf()) << "nothing was touched";
}

TEST_F(AdsShowTest, SecondShowWhileOneRunsIsAnsweredAtOnceAndTheCanvasesComeBack) {
  // One fill for the interstitial and one for the rewarded ad; both must be ready, so that the
  // refusal below comes from the running show and not from a missing ad.
  QueueLoads(Kind::Fill, 2);
  ASSERT_TRUE(Start(true, true, false));
  auto& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsInterstitialReady("GameFinished") && ads.IsRewardedAdReady("PremiumGame"); }, 30));

  Outcome first, second;
  ads.ShowInterstitial("GameFinished", Record(first));
  // The first show is still in its pre-ad delay here, so a show counts as running from the request
  // on and not from the ad's appearance.
  ads.ShowRewardedAd("PremiumGame", Record(second));
  EXPECT_TRUE(second.called) << "the second show is answered at once";
  EXPECT_FALSE(second.success);
  EXPECT_FALSE(second.info);
  EXPECT_FALSE(first.called);
  ASSERT_TRUE(WaitShowing());
  engine::AdSdk::Instance().CloseShowing();
  ASSERT_TRUE(h.RunUntil([&] { return first.called; }, 2));
  EXPECT_TRUE(first.success);
  // The refused show must not disturb the canvases that the first one has hidden and will restore.
  EXPECT_TRUE(first.canvasActiveThen);
  EXPECT_TRUE(uiCanvas->activeSelf());
  EXPECT_FALSE(ads.showInProgress());
}

TEST_F(AdsShowTest, ProviderAnswersASecondPendingShowAtOnceAndKeepsTheFirst) {
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  auto& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsInterstitialReady("GameFinished"); }, 10));
  // Goes past the facade, whose own check would refuse the second show earlier, to reach the
  // provider's guard for a callback that is still pending.
  auto* provider = ads.interstitial.get();
  Outcome first, second;
  provider->Show("GameFinished", Record(first));
  provider->Show("GameFinished", Record(second));
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "AdMobAdBase: callback still set. last call to Show was "));
  EXPECT_TRUE(second.called);
  EXPECT_FALSE(second.success);
  // The refusal answers the new callback and leaves the pending one in place, so the first show
  // goes on to its normal end.
  EXPECT_TRUE(provider->showing());
  ASSERT_TRUE(WaitShowing());
  engine::AdSdk::Instance().CloseShowing();
  h.Step(2);
  EXPECT_TRUE(first.called);
  EXPECT_TRUE(first.success);
  EXPECT_EQ(second.calls, 1);
}

TEST_F(AdsShowTest, ShowThatTheServiceRefusesRestoresTheCanvases) {
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  auto& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsInterstitialReady("GameFinished"); }, 10));
  // Set after the ad is ready, so the load succeeds and the show alone is refused.
  engine::Settings::SetOverride("ads.showFails", "true");
  std::vector<std::string> showFailures;
  SharedTracking::OnAdFailedToShow.AddListener(
      [&](const std::string&, const std::string&, const std::string&, const std::string& e) { showFailures.push_back(e); });
  Outcome o;
  ads.ShowInterstitial("GameFinished", Record(o));
  ASSERT_TRUE(h.RunUntil([&] { return o.called; }, 2));
  EXPECT_FALSE(o.success);
  // The info stays empty because no ad reached the screen; a caller can tell this from a skipped
  // ad, which fails too but carries its info.
  EXPECT_FALSE(o.info);
  EXPECT_TRUE(o.canvasActiveThen);
  // Comparing the whole list also checks that the failure was reported once.
  EXPECT_EQ(showFailures, std::vector<std::string>{"The ad could not be shown"});
}

TEST_F(AdsShowTest, PaidImpressionIsLoggedToAnalytics) {
  engine::Settings::SetOverride("ads.paidValueMicros", "1234");
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(true, false, false));
  auto& ads = AdsManager::instance();
  ASSERT_TRUE(h.RunUntil([&] { return ads.IsInterstitialReady("GameFinished"); }, 10));
  Outcome o;
  ads.ShowInterstitial("GameFinished", Record(o));
  ASSERT_TRUE(WaitShowing());
  nlohmann::ordered_json paid;
  // The service also records other events. The last one with this name is kept, and the JSON value
  // stays null when there is none.
  for (auto& r : engine::AnalyticsService::Instance().records())
    if (r.value("name", "") == "paid_ad_impression") paid = r;
  ASSERT_FALSE(paid.is_null());
  // The ordered JSON type keeps the fields in insertion order, so comparing the dumped text fixes
  // their order as well as their names and values.
  EXPECT_EQ(paid["parameters"].dump(),
            R"({"valuemicros":1234,"currency":"USD","precision":1,"adunitid":"unit-interstitial","network":"PlaceholderAdapter"})");
}

}  // namespace
