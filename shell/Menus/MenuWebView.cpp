/*
 * Shows a web page over a panel's content area and turns taps on text links into actions. A menu
 * first picks the address and title, then ShowWebView has a WebViewHelper create a WebView object,
 * fit it to the content rectangle and load the page. Once that first load is reported, the helper
 * changes the patterns so that later navigations go to its hook handler. Chiudi destroys the view
 * before the menu leaves. The link handlers at the end work separately: the base class finds the
 * link under the tap and the derived class decides what it opens.
 */
#include "shell/Menus/MenuWebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "PeltoFramework/Base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/scene/Resources.h"
#include "engine/store/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Text.h"
#include "shell/Menus/ControllerMenu.h"

namespace Quorvane::Vessaros::Menus {

using Quorvane::Shared::Log;

namespace {

// The camera that draws the canvas holding `g`: none for a screen-space canvas without a camera.
engine::Camera* CameraPer(const engine::GameObject& g) {
  engine::Canvas* canvas = g.GetComponentInParent<engine::Canvas>(true);
  // The root canvas is asked because a nested canvas is drawn in its root's mode. With no canvas
  // at all, or in the modes not tested below, the main camera is used.
  engine::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
  if (root && (root->renderMode == engine::RenderMode::ScreenSpaceOverlay ||
               (root->renderMode == engine::RenderMode::ScreenSpaceCamera && !root->worldCamera)))
    return nullptr;
  return engine::Camera::main();
}

}  // namespace

// ---- WebView ----

void WebView::Initialize(Handlers handlers, bool, bool, const std::string&) { handlers_ = std::move(handlers); }

// An empty pattern matches nothing, which is how a rule is switched off. A pattern that is not a
// valid regular expression also counts as no match instead of throwing into the navigation.
bool WebView::Matches(const std::string& pattern, const std::string& url) {
  if (pattern.empty()) return false;
  try {
    // regex_search accepts a match anywhere in the address, so a pattern meant for the whole
    // address needs its own ^ and $.
    return std::regex_search(url, std::regex(pattern));
  } catch (const std::regex_error&) {
    return false;
  }
}

void WebView::SetURLPattern(const std::string& allow, const std::string& deny, const std::string& hook) {
  allow_ = allow;
  deny_ = deny;
  hook_ = hook;
}

void WebView::LoadURL(const std::string& url) {
  // Set before the handlers run, so a handler that reads currentUrl sees the new address.
  currentUrl = url;
  if (handlers_.pageStarted) handlers_.pageStarted(url);
  // No embedded browser here: the page itself opens in the system's browser.
  if (engine::Application::OpenURL(url)) ++pagesOpened;
  // Called within LoadURL itself and whatever OpenURL returned, so handlers must be in place
  // before the first load.
  if (handlers_.pageLoaded) handlers_.pageLoaded(url);
}

void WebView::Navigate(const std::string& url) {
  // Deny wins over allow, and an empty allow pattern lets every address through. With allow
  // "example" and deny "login", "example/login" is refused although both match.
  if (Matches(deny_, url) || (!allow_.empty() && !Matches(allow_, url))) return;
  // Tested after the refusals, so a denied address never reaches the hook. A hooked address is not
  // loaded even when no handler is set.
  if (Matches(hook_, url)) {
    if (handlers_.hooked) handlers_.hooked(url);
    return;
  }
  LoadURL(url);
}

// ---- WebViewHelper ----

bool WebViewHelper::IsOpenableOutside(const std::string& url) {
  auto starts = [&](const char* p) {
    const std::string s(p);
    if (url.size() < s.size()) return false;
    for (size_t i = 0; i < s.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != s[i]) return false;
    return true;
  };
  return starts("http://") || starts("https://") || starts("mailto:");
}

WebViewMargins WebViewHelper::MarginsFor(const engine::Vector2 corners[4], int w, int h) {
  // The smallest and largest coordinates are taken over all four corners, so their order does not
  // matter and a rotated rectangle gets its enclosing box.
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, corners[i].x);
    maxX = std::max(maxX, corners[i].x);
    minY = std::min(minY, corners[i].y);
    maxY = std::max(maxY, corners[i].y);
  }
  WebViewMargins m;
  // Screen points count y upwards from the bottom, so the top margin is measured from the height.
  // On a 1080 x 1920 screen, corners spanning x 100 to 980 and y 200 to 1700 give left 100, top
  // 1920 - 1700 = 220, right 1080 - 980 = 100 and bottom 200. Fractions are cut towards zero.
  m.left = static_cast<int>(std::trunc(minX));
  m.top = static_cast<int>(std::trunc(h - maxY));
  m.right = static_cast<int>(std::trunc(w - maxX));
  m.bottom = static_cast<int>(std::trunc(minY));
  return m;
}

engine::Vector2 WebViewHelper::GetPosition(const engine::Camera* camera, const engine::Vector3& position) {
  if (!camera) return engine::Vector2(position.x, position.y);
  const engine::Vector3 p = camera->WorldToScreenPoint(position);
  return engine::Vector2(p.x, p.y);
}

void WebViewHelper::OpenWebView(engine::RectTransform& rectangle, const std::string& url) {
  Log::Info("WebView opening");
  engine::GameObject* go = engine::GameObject::Create("WebView");
  webViewObject = engine::Ref<engine::GameObject>(go);
  WebView& view = go->AddComponent<WebView>();
  webView = engine::Ref<WebView>(&view);
  // The view keeps this handler, so it holds a Ref that tests false once the view has been
  // destroyed.
  engine::Ref<WebView> weak(&view);
  WebView::Handlers handlers;
  handlers.pageLoaded = [weak](const std::string&) {
    // The first page is in; every later address leaves the application.
    if (weak) weak->SetURLPattern(".*", "", ".*");
  };
  // The scheme test stands here because the hook pattern set above catches every address, whatever
  // its scheme. A refused address is only logged, and the page stays as it is.
  handlers.hooked = [](const std::string& address) {
    if (!IsOpenableOutside(address)) {
      Log::Warning("WebView: not opening " + address + " outside (only http, https and mailto are)");
      return;
    }
    engine::Application::OpenURL(address);
  };
  // Must come before LoadURL, which reports the loaded page straight away; without the handlers
  // the patterns would never be switched to hooking.
  view.Initialize(std::move(handlers), false, true, "");
  const engine::Camera* camera = CameraPer(rectangle.gameObject());
  engine::Vector3 world[4];
  rectangle.GetWorldCorners(world);
  engine::Vector2 screen[4];
  // The corners are in world space while margins are in pixels, so each goes through the canvas's
  // camera, or is taken as pixels already when there is none.
  for (int i = 0; i < 4; ++i) screen[i] = GetPosition(camera, world[i]);
  view.SetMargins(MarginsFor(screen, engine::Screen::width(), engine::Screen::height()));
  view.SetVisibility(true);
  view.LoadURL(url);
  Log::Info("WebView LoadURL started");
}

void WebViewHelper::Close() {
  // Both references are dropped with the object, so closing twice destroys nothing the second
  // time.
  if (webViewObject) engine::Destroy(webViewObject.get());
  webViewObject.reset();
  webView.reset();
  engine::Resources::UnloadUnusedAssets();
  Log::Info("WebView destroyed");
}

// ---- MenuWebView ----

void MenuWebView::Awake() {
  MenuInterfaccia::Awake();
  // A missing "Title" child leaves the reference empty, and Inizializza then sets the address
  // without touching any title.
  if (engine::Transform* t = transform().Find("Title")) titleL10nUI = engine::Ref<Traduzione_UI>(t->gameObject().GetComponent<Traduzione_UI>());
  if (engine::Transform* c = transform().Find("Content")) content = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(c));
}

void MenuWebView::Inizializza(const std::string& indirizzo, const StringaTradotta& titolo) {
  url = indirizzo;
  if (titleL10nUI) {
    // The title must use the list handed over here and not a shared string; list and language are
    // set before Traduci, which applies them.
    titleL10nUI->usaStringaGlobale = false;
    titleL10nUI->listaTraduzioni.listaElementi = titolo.listaTraduzioni;
    titleL10nUI->lingua = engine::Application::systemLanguage();
    titleL10nUI->Traduci();
  }
}

void MenuWebView::InitializeTerms() { Inizializza(engine::Settings::Get(kSettingTerms), termsL10n); }
void MenuWebView::InitializePrivacyPolicy() { Inizializza(engine::Settings::Get(kSettingPrivacy), privacyPolicyL10n); }

void MenuWebView::ShowWebView() {
  if (!content) {
    Log::Error("MenuWebView: no \"Content\" child to place the page over");
    return;
  }
  webViewHelper = std::make_unique<WebViewHelper>();
  webViewHelper->OpenWebView(*content, url);
}

void MenuWebView::Chiudi() {
  // The page is its own object, not made as a child of this panel here, so it is closed explicitly
  // before the panel leaves.
  if (webViewHelper) {
    webViewHelper->Close();
    webViewHelper.reset();
  }
  Esci();
  if (ControllerMenu::IsCreato()) ControllerMenu::Instance()->ImpostaMenuAperto(nullptr);
}

void MenuWebView::Reflect(engine::Reflector<MenuWebView>& r) {
  ENGINE_FIELDS(r, privacyPolicyL10n, termsL10n);
  r.Method("InitializeTerms", &MenuWebView::InitializeTerms)
      .Method("InitializePrivacyPolicy", &MenuWebView::InitializePrivacyPolicy)
      .Method("ShowWebView", &MenuWebView::ShowWebView);
}

// ---- hyperlinks ----

void AbstractHyperlinkHandler::Awake() {
  if (!text) text = engine::Ref<engine::Text>(gameObject().GetComponent<engine::Text>());
}

void AbstractHyperlinkHandler::OnPointerClick(engine::PointerEventData& eventData) {
  if (!text) return;
  // OnLinkIDClick may throw, as the terms handler does for an unknown id; catching it here turns a
  // bad link into a log entry.
  try {
    const std::string id = text->FindLinkAtPoint(eventData.position, CameraPer(gameObject()));
    if (id.empty()) return;
    OnLinkIDClick(id);
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void AbstractHyperlinkHandler::Reflect(engine::Reflector<AbstractHyperlinkHandler>& r) {
  ENGINE_FIELDS(r, text);
}

void TermsHyperlinkHandler::OnLinkIDClick(const std::string& linkID) {
  // A known id whose function is not set yet falls through all three tests and does nothing; only
  // an id other than "t" and "p" throws.
  if (linkID == "t" && apriTermini) apriTermini();
  else if (linkID == "p" && apriPrivacy) apriPrivacy();
  else if (linkID != "t" && linkID != "p") throw std::runtime_error("unknown link-id: " + linkID);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::WebView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuWebView, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::AbstractHyperlinkHandler, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::TermsHyperlinkHandler, Quorvane::Vessaros::Menus::AbstractHyperlinkHandler)
