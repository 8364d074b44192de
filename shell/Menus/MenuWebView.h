#pragma once
// The terms-of-use and privacy-policy pages.
//
// MenuWebView places a web view over its "Content" child and shows one of the two pages; its
// "Title" child shows the page's translated title. WebView is the web-view component: this
// machine has no embedded browser, so loading a page hands its address to the system's browser
// (engine::Application::OpenURL, which headless runs only log). The navigation rules are kept as
// a real web view applies them: addresses matching the allow patterns load, the deny patterns
// refuse, the hook patterns are handed to the owner's hook handler instead of loading.
// WebViewHelper lets the first page load, then hooks every later address and opens it outside,
// but only for http, https and mailto addresses.
//
// AbstractHyperlinkHandler turns a tap on a text's link into its link id; TermsHyperlinkHandler
// opens "t" (terms) and "p" (privacy policy) through the start-up view. Failures inside tap
// handlers are logged, never thrown through the event dispatch.
#include <functional>
#include <memory>
#include <regex>
#include <string>

#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventInterfaces.h"
#include "shell/Menus/MenuInterfaccia.h"

namespace engine {
class Camera;
class RectTransform;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros::Menus {

// Pixel margins of the web view from the screen's edges.
struct WebViewMargins {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const WebViewMargins&) const = default;
};

class WebView : public engine::Component {
 public:
  struct Handlers {
    std::function<void(const std::string&)> message, error, pageStarted, pageLoaded, hooked;
  };

  void Initialize(Handlers handlers, bool transparent, bool zoom, const std::string& userAgent);
  void SetMargins(const WebViewMargins& m) { margins = m; }
  void SetVisibility(bool v) { visible = v; }
  void LoadURL(const std::string& url);
  // A navigation the page asks for (a followed link): refused, hooked or loaded by the patterns.
  void Navigate(const std::string& url);
  void SetURLPattern(const std::string& allow, const std::string& deny, const std::string& hook);

  WebViewMargins margins;
  bool visible = false;
  std::string currentUrl;
  int pagesOpened = 0;  // addresses handed to the system's browser

  static void Reflect(engine::Reflector<WebView>&) {}

 private:
  static bool Matches(const std::string& pattern, const std::string& url);
  Handlers handlers_;
  std::string allow_, deny_, hook_;
};

class WebViewHelper {
 public:
  // Only these schemes leave the application from a web page.
  static bool IsOpenableOutside(const std::string& url);
  // The pixel margins that put a view over `corners` (screen points) on a w x h screen.
  static WebViewMargins MarginsFor(const engine::Vector2 corners[4], int screenWidth, int screenHeight);
  // A world point to screen pixels through `camera`; as it is without one.
  static engine::Vector2 GetPosition(const engine::Camera* camera, const engine::Vector3& position);

  void OpenWebView(engine::RectTransform& rectangle, const std::string& url);
  void Close();

  engine::Ref<engine::GameObject> webViewObject;
  engine::Ref<WebView> webView;
};

class MenuWebView : public MenuInterfaccia {
 public:
  static constexpr const char* kSettingTerms = "links.terms";
  static constexpr const char* kSettingPrivacy = "links.privacy";

  engine::Ref<Traduzione_UI> titleL10nUI;
  engine::Ref<engine::RectTransform> content;
  StringaTradotta privacyPolicyL10n;
  StringaTradotta termsL10n;
  std::string url;
  engine::ResetOnCopy<std::unique_ptr<WebViewHelper>> webViewHelper;  // the open page, if any

  void InitializeTerms();
  void InitializePrivacyPolicy();
  void ShowWebView();
  void Chiudi() override;

  void Awake() override;
  static void Reflect(engine::Reflector<MenuWebView>& r);

 private:
  void Inizializza(const std::string& indirizzo, const StringaTradotta& titolo);
};

class AbstractHyperlinkHandler : public engine::Component, public engine::IPointerClickHandler {
 public:
  engine::Ref<engine::Text> text;  // the text with links; the object's own when unset

  void OnPointerClick(engine::PointerEventData& eventData) override;
  virtual void OnLinkIDClick(const std::string& linkID) = 0;

  void Awake() override;
  static void Reflect(engine::Reflector<AbstractHyperlinkHandler>& r);
};

class TermsHyperlinkHandler : public AbstractHyperlinkHandler {
 public:
  // The page of a link id; throws "unknown link-id: " and the id for any other.
  void OnLinkIDClick(const std::string& linkID) override;
  // Where the ids lead (the start-up view's operations, set by it).
  static inline std::function<void()> apriTermini;
  static inline std::function<void()> apriPrivacy;
  static void Reflect(engine::Reflector<TermsHyperlinkHandler>&) {}
};

}  // namespace Quorvane::Vessaros::Menus
