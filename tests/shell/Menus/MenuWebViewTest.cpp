// The terms and privacy pages: margins, the first page inside and every later link outside (web
// addresses and mail only), the translated titles, and the text link ids.
#include <gtest/gtest.h>

#include "PeltoFramework/Base/ThreadUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "engine/testing/TestHarness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "engine/ui/Text.h"
#include "shell/Menus/MenuWebView.h"

using namespace Quorvane::Vessaros::Menus;
using engine::GameObject;
using engine::Vector2;

namespace {

// The corners run bottom left, top left, top right, bottom right, with y growing upwards. On 1080
// by 1920 the margins are left 40, top 1920 - 1700 = 220, right 1080 - 1040 = 40 and bottom 100.
TEST(WebViewHelper, MarginsFromTheScreenBox) {
  const Vector2 corners[4] = {{40, 100}, {40, 1700}, {1040, 1700}, {1040, 100}};
  EXPECT_EQ(WebViewHelper::MarginsFor(corners, 1080, 1920), (WebViewMargins{40, 220, 40, 100}));
  // Fractions are cut off, not rounded: 40.7 gives 40, 100.9 gives 100, the top 1920 - 1699.5 =
  // 220.5 gives 220 and the right 1080 - 1039.2 = 40.8 gives 40.
  const Vector2 frazioni[4] = {{40.7f, 100.9f}, {40.7f, 1699.5f}, {1039.2f, 1699.5f}, {1039.2f, 100.9f}};
  EXPECT_EQ(WebViewHelper::MarginsFor(frazioni, 1080, 1920), (WebViewMargins{40, 220, 40, 100}));
}

class MenuWebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Quorvane::Shared::Utils::ThreadUtil::Initialize();
    // The two pages have different hosts, so the last opened address tells which of them was
    // loaded.
    engine::Settings::SetOverride("links.terms", "https://example.com/home/terms");
    engine::Settings::SetOverride("links.privacy", "https://privacy.example.org/policy");
    GameObject* canvas = GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    GameObject* panel = GameObject::CreateUI("WebPage", &canvas->transform());
    GameObject* title = GameObject::CreateUI("Title", &panel->transform());
    titolo = &title->AddComponent<engine::Text>();
    title->AddComponent<Traduzione_UI>();
    GameObject::CreateUI("Content", &panel->transform());
    // Kept off while the menu is added and its titles are filled in.
    panel->SetActive(false);
    menu = &panel->AddComponent<MenuWebView>();
    menu->termsL10n.listaTraduzioni = {Traduzione(engine::SystemLanguage::English), Traduzione(engine::SystemLanguage::Italian)};
    menu->termsL10n.listaTraduzioni[0].testo = "Terms of use";
    menu->termsL10n.listaTraduzioni[1].testo = "Termini d'uso";
    menu->privacyPolicyL10n.listaTraduzioni[0].testo = "Privacy policy";
    menu->privacyPolicyL10n.listaTraduzioni[1].testo = "Informativa sulla privacy";
  }
  // Enters the panel, chooses the page, then shows it; the page has to be chosen before
  // ShowWebView, which has no argument to name it. Afterwards webViewHelper and its view exist.
  void Apri(bool termini) {
    menu->Entra();
    termini ? menu->InitializeTerms() : menu->InitializePrivacyPolicy();
    menu->ShowWebView();
  }
  engine::TestHarness h;
  MenuWebView* menu = nullptr;
  engine::Text* titolo = nullptr;
};

TEST_F(MenuWebViewTest, FirstPageLoadsThenLinksLeaveOnlyForWebAndMail) {
  Apri(true);
  EXPECT_EQ(titolo->text, "Terms of use");
  ASSERT_TRUE(menu->webViewHelper && menu->webViewHelper->webView);
  WebView* view = menu->webViewHelper->webView.get();
  // The first page also shows up in lastOpenedURL, so that address alone can't tell inside from
  // outside; pagesOpened does, by staying at 1 when a later link leaves the panel.
  EXPECT_EQ(view->pagesOpened, 1);
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/home/terms");
  h.Step();  // log lines reach the engine log on the main thread's next frame
  EXPECT_TRUE(h.HasLog("WebView opening"));
  EXPECT_TRUE(h.HasLog("WebView LoadURL started"));

  view->Navigate("https://example.com/about");  // hooked: outside, not in the panel
  EXPECT_EQ(view->pagesOpened, 1);
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://example.com/about");
  view->Navigate("mailto:help@example.com");
  EXPECT_EQ(engine::Application::lastOpenedURL(), "mailto:help@example.com");
  // None of these schemes may change the last opened address, so it must still be the mail address
  // from the step before. The loop depends on that order.
  for (const char* address : {"intent://scan#Intent;end", "file:///etc/passwd", "javascript:alert(1)", "market://details?id=x"}) {
    view->Navigate(address);
    EXPECT_EQ(engine::Application::lastOpenedURL(), "mailto:help@example.com") << address;
  }
  h.Step();
  EXPECT_TRUE(h.HasLog(engine::LogType::Warning, "not opening file:///etc/passwd outside"));

  menu->Chiudi();
  // A frame for the view's object to go and for its log line to arrive.
  h.Step();
  EXPECT_EQ(menu->webViewHelper, nullptr);
  EXPECT_EQ(GameObject::Find("WebView"), nullptr);
  EXPECT_TRUE(h.HasLog("WebView destroyed"));

  Apri(false);  // a fresh view with the other page
  EXPECT_EQ(titolo->text, "Privacy policy");
  // A count of 1 again shows that this is a new view and not the closed one navigated further.
  EXPECT_EQ(menu->webViewHelper->webView->pagesOpened, 1);
  EXPECT_EQ(engine::Application::lastOpenedURL(), "https://privacy.example.org/policy");
}

TEST_F(MenuWebViewTest, TitlesFollowTheSystemLanguage) {
  engine::Settings::SetOverride("LUDO_LANGUAGE", "Italian");
  Apri(true);
  EXPECT_EQ(titolo->text, "Termini d'uso");
  menu->Chiudi();
  // The language changes between two openings of the same menu, so the title has to be chosen anew
  // at each opening.
  engine::Settings::SetOverride("LUDO_LANGUAGE", "English");
  Apri(false);
  EXPECT_EQ(titolo->text, "Privacy policy");
}

TEST(TermsHyperlinkHandler, KnownIdsOpenTheirPageAndOthersAreErrors) {
  engine::TestHarness h;
  int termini = 0, privacy = 0;
  // The two callbacks are static and shared by the handlers, so they can be set before the
  // component exists.
  TermsHyperlinkHandler::apriTermini = [&] { ++termini; };
  TermsHyperlinkHandler::apriPrivacy = [&] { ++privacy; };
  auto& handler = GameObject::CreateUI("Consenso")->AddComponent<TermsHyperlinkHandler>();
  handler.OnLinkIDClick("t");
  handler.OnLinkIDClick("p");
  EXPECT_EQ(termini, 1);
  EXPECT_EQ(privacy, 1);
  // Called directly, the handler throws on an unknown id; the next test sends the same id through
  // a real tap.
  try {
    handler.OnLinkIDClick("x");
    FAIL() << "an unknown id must be refused";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "unknown link-id: x");
  }
  // The callbacks outlive the test and hold references to its local counters, so they are cleared
  // before those go.
  TermsHyperlinkHandler::apriTermini = nullptr;
  TermsHyperlinkHandler::apriPrivacy = nullptr;
}

// A tap on a link that no page answers is logged; nothing is thrown through the event dispatch.
TEST(TermsHyperlinkHandler, ATapOnAnUnknownLinkIsLogged) {
  engine::TestHarness h;
  Quorvane::Shared::Utils::ThreadUtil::Initialize();
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<engine::Canvas>();
  canvas->AddComponent<engine::GraphicRaycaster>();
  GameObject* es = GameObject::Create("EventSystem");
  // The tap needs the whole input chain: the raycaster on the canvas, the event system and its
  // input module.
  es->AddComponent<engine::EventSystem>();
  es->AddComponent<engine::StandaloneInputModule>();
  GameObject* g = GameObject::CreateUI("Consenso", &canvas->transform());
  // A wide box with large centred letters, so that the tap at 360, 640, the middle of a 720 by
  // 1280 screen, lands on the link's text.
  static_cast<engine::RectTransform&>(g->transform()).SetSizeDelta({700, 300});
  auto& text = g->AddComponent<engine::Text>();
  text.fontSize = 80;
  text.alignment = engine::TextAnchor::MiddleCenter;
  text.text = "<link=\"x\">XXXXXXX</link>";
  int aperte = 0;
  TermsHyperlinkHandler::apriTermini = [&] { ++aperte; };
  g->AddComponent<TermsHyperlinkHandler>();
  h.Step();
  h.Tap(0, {360, 640});
  h.Step();
  // Zero would also hold if the tap had missed; the logged exception below proves that it reached
  // the link.
  EXPECT_EQ(aperte, 0);
  EXPECT_TRUE(h.HasLog(engine::LogType::Exception, "unknown link-id: x"));
  TermsHyperlinkHandler::apriTermini = nullptr;
}

}  // namespace
