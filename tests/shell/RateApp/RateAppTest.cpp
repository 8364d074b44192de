// The rate prompt: when the model invites the player, what it stores and takes over from the
// older prompt, the five-star panel's outcomes, and the older prompt's mail link.
#include <gtest/gtest.h>

#include "engine/platform/Application.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/ui/Image.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/RateApp/MenuRateApp.h"
#include "shell/RateApp/RateApp.h"
#include "shell/RateApp/ValutaApp.h"
#include "tests/shell/ShellTestUtil.h"

namespace shelltest {
namespace {

// Exercises the rate prompt at three levels: the RateApp model alone, the star panel over that
// model, and the whole menu flow after real matches. The model is a singleton backed by stored
// preferences, so tests replace it with a fresh RateApp to force a reload or to clear what an
// earlier case left. Triggers feed the model a session number and it answers whether to invite;
// star presses then write the outcome back into it. The older prompt enters through its legacy
// keys and its mail link.
class RateAppTest : public ShellTest {
 protected:
  RateApp& Modello() { return RateApp::instance(); }
  // A five-star panel like the authored one.
  MenuRateAppV4* Pannello() {
    auto* g = engine::GameObject::CreateUI("RateV4");
    auto& p = g->AddComponent<MenuRateAppV4>();
    // A straight line from 0 to 1, so a star's scale settles at exactly 1 when its animation ends.
    p.starAppearAnimationCurve = engine::Curve({{0, 0}, {1, 1}});
    for (int n = 1; n <= 5; ++n) {
      auto* stella = engine::GameObject::CreateUI("Star" + std::to_string(n), &g->transform());
      auto* piena = engine::GameObject::CreateUI("Star" + std::to_string(n) + "_Full", &stella->transform());
      piena->AddComponent<engine::Image>();
      // Stars are added in order, so star n is at index n - 1, each with its filled picture as a
      // child named after it.
      p.stars.push_back(engine::Ref<engine::GameObject>(stella));
    }
    g->SetActive(false);
    return &p;
  }
};

TEST_F(RateAppTest, TheInvitationComesAtTheSecondTriggerOfSessionTwoThenTwelve) {
  struct Caso {
    int sessione;
    bool atteso;
  };
  const Caso casi[] = {
      {1, false}, {1, false}, {1, false},            // the first session never asks
      {2, false}, {2, true},  {2, false},            // the second trigger of session 2
      {3, false}, {3, false}, {11, false}, {11, false},  // then not before session 12
      {12, false}, {12, true}, {12, false}, {22, false}, {22, true},
  };
  // One model runs through the whole table, so each row depends on those before it. Invitations
  // fall at the second trigger of sessions 2, 12 and 22, ten sessions apart. All 15 triggers are
  // counted, including those that could not lead to an invitation.
  int i = 0;
  for (const Caso& k : casi) EXPECT_EQ(Modello().Trigger(k.sessione), k.atteso) << "trigger " << i++;
  EXPECT_EQ(Modello().askedCount, 3);
  EXPECT_EQ(Modello().triggersCount, 15);
  // Stored under the model's keys, and read back by a fresh model.
  EXPECT_EQ(engine::Prefs().GetInt("RateApp.askedCount"), 3);
  EXPECT_EQ(engine::Prefs().GetInt("RateApp.lastTriggerInSession"), 22);
  EXPECT_EQ(engine::Prefs().GetInt("RateApp.triggersInSessionCount"), 2);
  // Drops the values held in memory, so the ones checked next must come from the preferences.
  RateApp::instance() = RateApp{};
  EXPECT_EQ(Modello().askedCount, 3);
  EXPECT_EQ(Modello().triggersCount, 15);
}

TEST_F(RateAppTest, AfterARatingOrADislikeOrTenInvitationsNothingIsCounted) {
  struct Caso {
    const char* nome;
    std::function<void(RateApp&)> prepara;
  };
  const Caso casi[] = {
      {"rated", [](RateApp& r) { r.rated = true; }},
      {"disliked", [](RateApp& r) { r.disliked = true; }},
      {"ten invitations", [](RateApp& r) { r.askedCount = 10; }},
  };
  for (const Caso& k : casi) {
    RateApp::instance() = RateApp{};
    RateApp& r = Modello();
    // Discards whatever the instance may have read from the preferences. caricato then marks the
    // model as loaded, so stored values do not replace the state that prepara sets.
    r = RateApp{};
    r.caricato = true;
    k.prepara(r);
    // Sessions 100 to 102 with two triggers each are far beyond the usual gaps, so the second
    // trigger would invite if the prepared state did not block it.
    for (int s = 100; s < 103; ++s) {
      EXPECT_FALSE(r.Trigger(s)) << k.nome;
      EXPECT_FALSE(r.Trigger(s)) << k.nome;
    }
    EXPECT_EQ(r.triggersCount, 0) << k.nome;
    EXPECT_EQ(r.lastTriggerInSession, 0) << k.nome;
  }
}

TEST_F(RateAppTest, TheOlderPromptsKeysAreTakenOverOnceAndDeleted) {
  engine::Prefs().SetInt(RateApp::kChiaveLegacyAccensioni, 3);
  engine::Prefs().SetInt(RateApp::kChiaveLegacyMostrato, 1);
  RateApp::instance() = RateApp{};
  // The old counter is converted at ten triggers for each unit, 3 becoming 30, and the old shown
  // flag becomes one invitation already made.
  EXPECT_EQ(Modello().triggersCount, 30);
  EXPECT_EQ(Modello().askedCount, 1);
  EXPECT_FALSE(engine::Prefs().HasKey(RateApp::kChiaveLegacyAccensioni));
  EXPECT_FALSE(engine::Prefs().HasKey(RateApp::kChiaveLegacyMostrato));
  // The first invitation now waits for session 12.
  EXPECT_FALSE(Modello().Trigger(5));
  EXPECT_FALSE(Modello().Trigger(5));
  EXPECT_FALSE(Modello().Trigger(12));
  EXPECT_TRUE(Modello().Trigger(12));
  RateApp::instance() = RateApp{};
  // 30 taken over plus the 4 triggers above.
  EXPECT_EQ(Modello().triggersCount, 34);  // taken over only once
}

TEST_F(RateAppTest, EachStarCountLeadsToItsOutcome) {
  using namespace Quorvane::Shared::Trackings;
  SharedTracking::Initialize({TrackingType::Of<SessionTracking>("SessionTracking")});
  engine::Settings::SetOverride("links.store", "https://example.invalid/store");
  struct Caso {
    int stelle;
    bool disliked, rated;
  };
  const Caso casi[] = {{1, true, false}, {2, true, false}, {3, true, false}, {4, false, false}, {5, false, true}};
  for (const Caso& k : casi) {
    // The keys are deleted before the model is replaced, otherwise the fresh one would read back
    // the previous case's outcome.
    engine::Prefs().DeleteKey("RateApp.disliked");
    engine::Prefs().DeleteKey("RateApp.rated");
    RateApp::instance() = RateApp{};
    MenuRateAppV4* p = Pannello();
    p->closeDelay = 0.5f;
    p->Open();
    h.RunFor(0.5);
    // The opening animation fills the first three stars and leaves the fourth empty, whatever is
    // pressed later.
    EXPECT_FLOAT_EQ(p->StellaPiena(3)->transform().localScale().x, 1) << k.stelle;
    EXPECT_FLOAT_EQ(p->StellaPiena(4)->transform().localScale().x, 0) << k.stelle;
    p->StarPressed(k.stelle);
    // The second tap is chosen to lead to a different outcome from the first, so counting it would
    // change disliked or rated.
    p->StarPressed(k.stelle == 5 ? 1 : 5);  // a second tap does not count
    // 0.3 s is shorter than the 0.5 closeDelay, so the panel must still be there.
    h.RunFor(0.3);
    EXPECT_TRUE(p->gameObject().activeSelf()) << k.stelle;  // closes after the sequence
    h.RunFor(1.5);
    EXPECT_FALSE(p->gameObject().activeSelf()) << k.stelle;
    EXPECT_EQ(Modello().disliked, k.disliked) << k.stelle;
    EXPECT_EQ(Modello().rated, k.rated) << k.stelle;
    EXPECT_EQ(engine::Prefs().GetInt("RateApp.rated"), k.rated ? 1 : 0) << k.stelle;
    if (k.stelle == 4) EXPECT_GT(p->StellaPiena(4)->transform().localScale().x, 0.9f);
  }
  // Five stars is the last case and the one that counts as a rating, so the store address is
  // checked after the loop.
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.invalid/store");
  EXPECT_TRUE(SessionTracking::instance()->noAdsInSession());
}

TEST_F(RateAppTest, ABadStarNumberIsLoggedAndThePanelCanStillClose) {
  MenuRateAppV4* p = Pannello();
  p->closeDelay = 0.1f;
  p->Open();
  p->StarPressed(7);
  EXPECT_TRUE(h.HasLog(engine::LogType::Error, "Invalid star number: 7"));
  // A refused number must leave pressed false; if it were set, the valid press that follows would
  // be ignored as a second tap and the panel would stay open.
  EXPECT_FALSE(p->pressed);
  p->StarPressed(4);
  h.RunFor(1);
  EXPECT_FALSE(p->gameObject().activeSelf());
}

TEST_F(RateAppTest, AfterTheSecondRedWinOfSessionTwoTheStarPanelOpensInsteadOfAnAd) {
  using namespace Quorvane::Shared::Trackings;
  // One stored session before Initialize makes the one it starts the second, the first in which
  // the model may invite. It must be written first, because the count is taken during
  // initialization.
  engine::Prefs().SetInt("SessionTracking.sessionsCount", 1);
  SharedTracking::Initialize({TrackingType::Of<SessionTracking>("SessionTracking")});
  ASSERT_EQ(RateApp::SessioneCorrente(), 2);
  auto* pannello = dynamic_cast<MenuRateAppV4*>(c->controllerMenu->menuRateAppV4.get());
  ASSERT_NE(pannello, nullptr);  // authored in the scene
  // Each red win gives the model one trigger, so the first match leaves the panel closed and the
  // second opens it.
  for (int partita = 1; partita <= 2; ++partita) {
    Avvia("04_TRIS", false);
    ASSERT_TRUE(AttendiGioco()) << Registro();
    c->Vittoria(Giocatore::ROSSO);
    ASSERT_TRUE(AttendiMenu()) << Registro();
    h.RunFor(1);
    EXPECT_EQ(pannello->gameObject().activeSelf(), partita == 2) << partita;
  }
  EXPECT_EQ(Modello().askedCount, 1);
  EXPECT_EQ(c->controllerMenu->menuAperto.get(), nullptr);  // it never becomes the open panel
  EXPECT_FALSE(h.HasLog("Showing interstitial"));
  // Four stars neither rates nor dislikes, which closes the panel without a further step.
  pannello->StarPressed(4);
  h.RunFor(2);
  EXPECT_FALSE(pannello->gameObject().activeSelf());
}

TEST_F(RateAppTest, TheOlderPromptsMailLinkIsEscaped) {
  ValutaApp::ParametriMail m;
  m.mail = "feedback@example.invalid";
  m.oggetto = "What I don't like";
  m.messaggio = "a&b=c?d #e";
  // Each reserved character is percent-encoded, so the & and = in the message cannot be read as a
  // new field, nor the # as the start of a fragment.
  EXPECT_EQ(ValutaApp::LinkMail(m),
            "mailto:feedback@example.invalid?subject=What%20I%20don%27t%20like&body=a%26b%3Dc%3Fd%20%23e");
  // An address that carries its own ?cc= must not add a recipient to the link.
  m.mail = "x@y.invalid?cc=other@z.invalid";
  EXPECT_EQ(ValutaApp::LinkMail(m).find("?cc="), std::string::npos);
}

}  // namespace
}  // namespace shelltest
