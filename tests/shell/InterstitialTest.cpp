// The interstitial after a game through the ads facade and the ad service stand-in: shown when
// one is ready and an ad may follow, the menu back when it closes, the interval counted from then.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "shell/Controller/Controller.h"
#include "shell/RateApp/RateApp.h"
#include "tests/shared/Ads/AdsTestUtil.h"

namespace {

using Quorvane::Vessaros::Controller;
using Quorvane::Vessaros::RateApp;
using Kind = engine::AdLoadOutcome::Kind;

class InterstitialTest : public AdsTest {
 protected:
  InterstitialTest() {
    RateApp::instance() = RateApp{};
    engine::SceneManager::LoadScene("Gioco", engine::LoadSceneMode::Single);
    h.Step();
    c = Controller::Instance();
  }
  Controller* c = nullptr;
};

TEST_F(InterstitialTest, AReadyInterstitialFollowsAGameAndTheIntervalRestartsWhenItCloses) {
  QueueLoads(Kind::Fill, 2);
  ASSERT_TRUE(Start(true, false, false));
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 10));
  RateApp::instance().askedCount = 1;
  c->lastInterstitialAt = Controller::TempoReale() - 200;
  c->enteredMenuAt = -1;
  c->StartCoroutine(c->TryShowAdCo(true));
  EXPECT_EQ(CountLogs("Showing interstitial"), 1);
  ASSERT_TRUE(h.RunUntil([&] { return c->wasShowingAd; }, 1));
  ASSERT_TRUE(h.RunUntil([&] { return (engine::AdSdk::Instance().showing() != nullptr); }, 5));
  EXPECT_FLOAT_EQ(c->enteredMenuAt, -1) << "the menu waits for the ad";
  h.RunFor(1);
  engine::AdSdk::Instance().CloseShowing();
  ASSERT_TRUE(h.RunUntil([&] { return c->enteredMenuAt > 0; }, 2));
  EXPECT_NEAR(c->lastInterstitialAt, Controller::TempoReale(), 0.5);

  // Within the interval the next game goes straight back to the menu, and a rate prompt that is
  // due keeps the ad away too.
  ASSERT_TRUE(h.RunUntil([&] { return AdsManager::instance().IsInterstitialReady("GameFinished"); }, 10));
  c->StartCoroutine(c->TryShowAdCo(true));
  c->lastInterstitialAt -= 200;
  c->StartCoroutine(c->TryShowAdCo(false));
  h.RunFor(0.5);
  EXPECT_EQ(CountLogs("Showing interstitial"), 1);
  EXPECT_FALSE((engine::AdSdk::Instance().showing() != nullptr));
}

}  // namespace
