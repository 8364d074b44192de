// Which ad may follow a game: the interstitial interval, the rate-prompt and ad-free rules and the
// house-ad gap, on the harness's virtual clock.
#include <gtest/gtest.h>

#include <vector>

#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Models/User.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shell/Controller/AdManager.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Promozione/MenuHouseAd.h"
#include "tests/shell/ShellTestUtil.h"

using namespace shelltest;

namespace {

class AdPacingTest : public ShellTest {
 protected:
  AdPacingTest() {
    using namespace Quorvane;
    // The model is registered under its base type and its own type, so a request for either one
    // finds a registration.
    auto& container = Shared::Models::Container::instance();
    container.RegisterSingleton<Shared::Models::RemoteConfigBase, Vessaros::Models::RemoteConfigModel>();
    container.RegisterSingleton<Vessaros::Models::RemoteConfigModel, Vessaros::Models::RemoteConfigModel>();
    engine::GameObject* g = engine::GameObject::Create("HouseAd");
    // Hidden from the start, so a later activeSelf() of true means that the code under test opened
    // it.
    g->SetActive(false);
    houseAd = &g->AddComponent<MenuHouseAd>();
    c->controllerMenu->menuHouseAd = houseAd;
  }

  void Intervallo(int secondi) {
    auto* model = Quorvane::Vessaros::Models::RemoteConfigModel::instance();
    // The value goes through the stored preferences, and the model takes it up on Load; without
    // that call it would keep the interval of the previous case.
    engine::Prefs().SetInt(model->GetPrefKey("adsInterstitialsInterval"), secondi);
    model->Load();
  }

  // Runs the decision after a close; true when the house ad opened (no interstitial is ready
  // here, so an ad that may follow is the house ad).
  bool CasaAperta(bool canShowAd) {
    // A house ad left open by an earlier case would otherwise read as a fresh opening.
    houseAd->gameObject().SetActive(false);
    c->StartCoroutine(c->TryShowAdCo(canShowAd));
    // Longer than the half second the menu waits after a house ad, so one decision has finished
    // before the next case starts.
    h.RunFor(0.7);
    return houseAd->gameObject().activeSelf();
  }

  MenuHouseAd* houseAd = nullptr;
};

TEST_F(AdPacingTest, IntervalAndRateRulesDecideWhetherAnAdFollows) {
  struct Caso {
    int intervallo;           // remote configuration
    float dopoInterstitial;   // real seconds since the last interstitial
    bool canShowAd;           // no rate prompt is due
    int askedCount;           // rate prompt shown so far
    float dopoCasa;           // real seconds since the last house ad
    bool attesa;
  };
  // An interval of 0 or below falls back to 90 s: 90 passes and 89.5 does not, while 45 is used as
  // given. The house-ad gap must be more than 300 s, so 301 passes and 300 fails. A prompt that is
  // due, or an askedCount of 0, blocks the ad even after 500 s.
  const std::vector<Caso> casi = {
      {0, 90, true, 1, 301, true},    {0, 89.5f, true, 1, 301, false}, {-5, 90, true, 1, 301, true},
      {-5, 80, true, 1, 301, false},  {45, 45, true, 1, 301, true},    {45, 44.5f, true, 1, 301, false},
      {0, 500, false, 1, 301, false}, {0, 500, true, 0, 301, false},   {0, 500, true, 3, 301, true},
      {0, 500, true, 1, 300, false},  {0, 500, true, 1, 299, false},
  };
  for (const Caso& k : casi) {
    SCOPED_TRACE(testing::Message() << "interval " << k.intervallo << ", " << k.dopoInterstitial << " s, canShowAd "
                                    << k.canShowAd << ", asked " << k.askedCount << ", house ad " << k.dopoCasa << " s");
    Intervallo(k.intervallo);
    RateApp::instance().askedCount = k.askedCount;
    // Read anew for each case, since every run moves the clock. The decision is made inside
    // StartCoroutine, before a frame passes, so limits such as exactly 300 s can be tested.
    const float ora = Controller::TempoReale();
    c->lastInterstitialAt = ora - k.dopoInterstitial;
    c->lastInterstitialHouseAdAt = ora - k.dopoCasa;
    EXPECT_EQ(CasaAperta(k.canShowAd), k.attesa);
  }
  Intervallo(45);
  EXPECT_FLOAT_EQ(c->interstitialsInterval(), 45);
  Intervallo(0);
  EXPECT_FLOAT_EQ(c->interstitialsInterval(), 90);
}

TEST_F(AdPacingTest, HouseAdOnceEveryFiveMinutesAndTheMenuHalfASecondLater) {
  RateApp::instance().askedCount = 1;
  // 1000 s is past both the 90 s interval and the 300 s gap, so neither holds the ad back.
  c->lastInterstitialAt = Controller::TempoReale() - 1000;
  c->lastInterstitialHouseAdAt = Controller::TempoReale() - 1000;
  // -1 marks a menu not yet entered; the real entry time is above 0.
  c->enteredMenuAt = -1;
  c->StartCoroutine(c->TryShowAdCo(true));
  // No frame has run yet: the house ad opens in the coroutine's first step, and just the menu is
  // delayed.
  EXPECT_TRUE(houseAd->gameObject().activeSelf());
  EXPECT_EQ(houseAd->counter, 5);
  h.RunFor(0.45);
  EXPECT_FLOAT_EQ(c->enteredMenuAt, -1) << "the menu waits 0.5 s";
  h.RunFor(0.1);
  EXPECT_GT(c->enteredMenuAt, 0);
  EXPECT_FALSE(CasaAperta(true)) << "a second house ad within 300 s";
  // Five minutes later on the clock (the last house ad moved back instead of 18000 frames).
  c->lastInterstitialHouseAdAt -= 300;
  // About 1.25 s have passed since the first house ad; with the 300 s taken off above, the gap is
  // about 301 s, just over the limit.
  EXPECT_TRUE(CasaAperta(true));
}

TEST_F(AdPacingTest, WithoutAnAdTheMenuReturnsAfterATenthOfASecond) {
  RateApp::instance().askedCount = 0;
  c->enteredMenuAt = -1;
  c->StartCoroutine(c->TryShowAdCo(true));
  // 0.05 s is before the tenth of a second and 0.05 + 0.1 = 0.15 s after it, which encloses the
  // menu's return.
  h.RunFor(0.05);
  EXPECT_FLOAT_EQ(c->enteredMenuAt, -1);
  h.RunFor(0.1);
  EXPECT_GT(c->enteredMenuAt, 0);
  EXPECT_FALSE(houseAd->gameObject().activeSelf());
}

TEST_F(AdPacingTest, AnAdFreeSessionShowsNoAd) {
  using namespace Quorvane::Shared::Trackings;
  // The ad-free mark is kept by the session module, so it has to be running before it can be set.
  SharedTracking::Initialize({TrackingType::Of<SessionTracking>("SessionTracking")});
  ASSERT_NE(SessionTracking::instance(), nullptr);
  RateApp::instance().askedCount = 1;
  c->lastInterstitialAt = Controller::TempoReale() - 1000;
  c->lastInterstitialHouseAdAt = Controller::TempoReale() - 1000;
  EXPECT_TRUE(CasaAperta(true));
  // The house ad just shown would block the next one by its 300 s gap; moving it back leaves the
  // ad-free mark as the one reason for a refusal.
  c->lastInterstitialHouseAdAt = Controller::TempoReale() - 1000;
  SessionTracking::instance()->ActivateNoAdsInSession();
  EXPECT_FALSE(CasaAperta(true));
}

TEST_F(AdPacingTest, SimulatedMissingConnectionNeverReportsAnInterstitial) {
  AdManager* ads = AdManager::Instance();
  ASSERT_NE(ads, nullptr);
  ads->simulaConnessioneAssente = true;
  EXPECT_FALSE(ads->CheckAd());
  // Both start at the opposite of the expected value, so a callback that is not run, or one that
  // reports an ad, fails the test.
  bool mostrato = true, chiamato = false;
  ads->ShowAd([&](bool shown, std::optional<std::string>) {
    chiamato = true;
    mostrato = shown;
  });
  // The callback has to run before ShowAd returns, as no frame is stepped in between.
  EXPECT_TRUE(chiamato);
  EXPECT_FALSE(mostrato);
}

}  // namespace
