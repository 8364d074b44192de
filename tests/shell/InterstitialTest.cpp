// The interstitial after a game through the ads facade and the ad service stand-in: shown when
// one is ready and an ad may follow, the menu back when it closes, the interval counted from then.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/core/Transform.h"
#include "shell/Catalogo/Gioco.h"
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

namespace {

class BannerTest : public InterstitialTest {
 protected:
  void Avvia() {
    c->giocoSelezionato = Quorvane::Vessaros::Catalogo::Trova("04_TRIS");
    c->GiocoPlayerVSCPU(Difficolta::Hard);
    ASSERT_TRUE(h.RunUntil([&] { return static_cast<bool>(c->scenaAttiva); }, 5));
  }
};

TEST_F(BannerTest, TheInGameBannerLiftsTheBottomUIByItsHeight) {
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(false, false, true));
  RateApp::instance().askedCount = 1;
  Avvia();  // the game asks for the banner against the computer
  auto& ads = AdsManager::instance();
  EXPECT_TRUE(ads.IsBannerActive("InGame"));
  ASSERT_TRUE(h.RunUntil([&] { return c->turnoGiocatoreRosso->transform().localPosition().y > 0; }, 3));
  // Screen pixels to the overlay canvas's units: divided by its scale factor (1280 / 1920).
  const float attesa = static_cast<float>(engine::AdSdk::AdaptiveBannerHeight(720, 1280)) * 1920.0f / 1280.0f;
  EXPECT_NEAR(c->turnoGiocatoreRosso->transform().localPosition().y, attesa, 0.5f);
  c->ChiudiScena();
  ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva && !c->chiusuraInCorso(); }, 5));
  EXPECT_FALSE(ads.IsBannerActive("InGame"));
  EXPECT_EQ(c->turnoGiocatoreRosso->transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(BannerTest, ABannerThatArrivesAfterTheGameClosedIsDestroyed) {
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(false, false, true));
  RateApp::instance().askedCount = 1;
  Avvia();
  c->ChiudiScena();
  ASSERT_TRUE(h.RunUntil([&] { return !c->scenaAttiva; }, 5));
  h.RunFor(2);  // the banner's load answers now
  EXPECT_FALSE(AdsManager::instance().IsBannerActive("InGame"));
  EXPECT_EQ(c->turnoGiocatoreRosso->transform().localPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(BannerTest, NoBannerBeforeTheRatePromptWasEverShown) {
  QueueLoads(Kind::Fill, 1);
  ASSERT_TRUE(Start(false, false, true));
  RateApp::instance().askedCount = 0;
  Avvia();
  EXPECT_FALSE(AdsManager::instance().IsBannerActive("InGame"));
}

}  // namespace
