/*
 * Takes the app from launch to its main view behind a cover, and lets later code fade that cover
 * in and out. Start registers the models and launches LoadCo, which passes through consent,
 * tracking, Firebase, ads, the initial scenes and the main view in that order. The base class
 * fixes this order while derived views fill in the hooks: one replaces the fades, the next
 * supplies the models, the consent panel and the wait for the game's controller. Requested fades
 * share one queue, and fadeInCorso_ counts those not yet finished.
 */
#include "shell/Loader/LoaderView.h"

#include "PeltoFramework/Base/CoroutineUtil.h"
#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/ThreadUtil.h"
#include "PeltoFramework/Libreria/DateTime.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/store/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "shared/Models/Container.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Models/User.h"
#include "shared/Trackings/Tracking.h"
#include "shell/Controller/Controller.h"
#include "shell/Loader/SceneLoader.h"
#include "shell/Loader/ServiziAvvio.h"
#include "shell/Menus/MenuStart.h"
#include "shell/Menus/MenuWebView.h"
#include "toolkit/Interfaccia/GameObjectUtil.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Shared::Loader {

using Quorvane::Shared::Log;

void LoaderView::Awake() { instance = engine::Ref<LoaderView>(this); }

void LoaderView::OnDestroy() {
  // Cleared only if it still points here, so destroying an older view does not erase a newer one's
  // registration.
  if (instance.get() == this) instance.reset();
}

void LoaderView::LogTime(const std::string& checkpoint) { Log::Info("LoaderView: : " + checkpoint); }

void LoaderView::Start() {
  LogTime("Start");
  // Comes before LoadCo, which relies on Models::User::instance().
  RegisterSingletons(Models::Container::instance());
  Log::Initialize();
  ServiziAvvio::EarlyInitializeLog();
  Quorvane::Shared::Utils::ThreadUtil::Initialize();
  engine::Application::SetTargetFrameRate(engine::Device::RefreshRate());
  engine::Device::KeepScreenOn(true);
  StartCoroutine(LoadCo());
}

void LoaderView::RegisterSingletons(Models::Container&) {}

// The base hook finishes at once, so LoadCo goes straight on unless a derived view overrides it.
engine::Routine LoaderView::OpenAndWaitForConsentPopupCo() { co_return; }

engine::Routine LoaderView::WaitForMainViewCo() { co_return; }

engine::Routine LoaderView::LoadCo() {
  co_await engine::NextFrame{};
  {
    // There is no time limit: startup stays here until a SceneLoader has set its instance.
    engine::WaitUntil loader{[] { return SceneLoader::instance.get() != nullptr; }};
    co_await loader;
  }
  SceneLoader::instance->Initialize();
  LogTime("SceneLoader initialized");

  Models::User* user = Models::User::instance();
  // AppInstalled is called only on this path, when consent had not been recorded at launch.
  // Tracking and ads come later, so that they start after the consent step has returned.
  if (!user->startConsentGiven()) {
    co_await OpenAndWaitForConsentPopupCo();
    Models::User::instance()->AppInstalled();
  }

  InitializeTracking();
  ServiziAvvio::AskNotificationPermission();
  LogTime("LocalNotificationsManager asked for permission");

  co_await InitializeFirebaseCo();
  LogTime("Firebase initialization ended");

  co_await InitializeAdsCo();
  LogTime("Ads initialization ended");

  SceneLoader::instance->Load();
  {
    // The wait also ends if the SceneLoader disappears, since the condition then turns false.
    engine::WaitWhile caricando{[] { return SceneLoader::instance && SceneLoader::instance->isLoading(); }};
    co_await caricando;
  }
  LogTime("Initial scenes loaded");

  co_await WaitForMainViewCo();
  LogTime("MainView ready");

  // Started directly rather than through FadeOutCover, so this first fade is neither queued nor
  // counted in fadeInCorso_.
  StartCoroutine(FadeOutCoverCo());
}

engine::Routine LoaderView::InitializeFirebaseCo() {
  // Shared with the callback, which may arrive after the timeout has ended this coroutine and its
  // locals.
  auto fallito = std::make_shared<bool>(false);
  ServiziAvvio::StartFirebase(*this, [fallito](bool ok) {
    if (!ok) *fallito = true;
  });
  const double scadenza = engine::Time::realtimeSinceStartup() + FIREBASE_TIMEOUT_SECONDS;
  // Three things end the wait: a reported failure, Firebase and the remote config both ready, or
  // the deadline. A success callback alone is not enough. Startup continues in each case.
  engine::WaitUntil fine{[fallito, scadenza] {
    return *fallito || (ServiziAvvio::FirebaseReady() && ServiziAvvio::RemoteConfigInitialized()) ||
           engine::Time::realtimeSinceStartup() >= scadenza;
  }};
  co_await fine;
}

engine::Routine LoaderView::InitializeAdsCo() {
  engine::Ref<LoaderView> self(this);
  // The callback may come after the deadline below; the ads manager is then still initialized,
  // provided this view exists.
  ServiziAvvio::StartAds([self] {
    if (!self) return;
    self->LogTime("AdMob init ok, calling InitializeAdsManager");
    self->InitializeAdsManager();
  });
  const double scadenza = engine::Time::realtimeSinceStartup() + ADS_TIMEOUT_SECONDS;
  engine::WaitUntil fine{[scadenza] { return ServiziAvvio::AdsStartFinished() || engine::Time::realtimeSinceStartup() >= scadenza; }};
  co_await fine;
  // Finishing and being ready are separate: a start that finished without becoming ready leaves
  // the wait early and is reported here.
  if (!ServiziAvvio::AdsReady()) Log::Warning("LoaderView: AdMob not ready after 10 seconds");
}

// ---- the cover ----

void LoaderView::FadeInCover() {
  // Counts fades in both directions, from the moment they are requested. Two quick requests give
  // 2, and Conta brings it back to 1 and then 0 as each one ends.
  ++fadeInCorso_;
  engine::Ref<LoaderView> self(this);
  Accoda(FadeInCoverCo());
}

void LoaderView::FadeOutCover() {
  ++fadeInCorso_;
  Accoda(FadeOutCoverCo());
}

// The view comes in as a Ref parameter, which the coroutine keeps in its own frame, so it can be
// tested after the fade even if the view was destroyed meanwhile.
engine::Routine LoaderView::Conta(engine::Ref<LoaderView> self, engine::Routine fade) {
  co_await std::move(fade);
  if (self) --self->fadeInCorso_;
}

void LoaderView::Accoda(engine::Routine fade) {
  // Looks for a queue on this object first and adds one only if none is found; the reference is
  // then kept for later fades.
  if (!coroutineQueue) coroutineQueue = engine::Ref<Views::CoroutineQueueComponent>(gameObject().GetComponent<Views::CoroutineQueueComponent>());
  if (!coroutineQueue) coroutineQueue = engine::Ref<Views::CoroutineQueueComponent>(&gameObject().AddComponent<Views::CoroutineQueueComponent>());
  coroutineQueue->QueueCoroutine(Conta(engine::Ref<LoaderView>(this), std::move(fade)));
}

void LoaderView::ShowCover(bool visible) {
  if (loaderCover) loaderCover->SetActive(visible);
}

bool LoaderView::IsCoverShown() const { return loaderCover && loaderCover->activeSelf(); }

void LoaderView::SetBlocco(bool on) {
  if (loaderCoverCanvasGroup) loaderCoverCanvasGroup->blocksRaycasts = on;
}

engine::Routine LoaderView::FadeInCoverCo() {
  // Blocking comes before the cover check, so touches are stopped from the first moment of the
  // fade, and even when no cover is assigned.
  SetBlocco(true);
  if (!loaderCover) co_return;
  // Made transparent before being shown; otherwise the cover could flash at its previous opacity.
  Quorvane::Shared::Utils::GameObjectUtil::SetAlpha(loaderCover.get(), 0);
  ShowCover(true);
  co_await Quorvane::Shared::Utils::GameObjectUtil::CrossFadeAlphaCo(&loaderCover->transform(), 0, 1, fadeDuration);
}

engine::Routine LoaderView::FadeOutCoverCo() {
  // Touches pass through as soon as the fade starts, not when it ends.
  SetBlocco(false);
  if (!loaderCover) co_return;
  co_await Quorvane::Shared::Utils::GameObjectUtil::CrossFadeAlphaCo(&loaderCover->transform(), 1, 0, fadeDuration);
  // Hidden only after the fade, as an inactive cover would vanish at once.
  ShowCover(false);
}

void LoaderView::Reflect(engine::Reflector<LoaderView>& r) {
  ENGINE_FIELDS(r, loaderCover, loaderCoverCanvasGroup, fadeDuration, coroutineQueue);
  r.Method("FadeInCover", &LoaderView::FadeInCover)
      .Method("FadeOutCover", &LoaderView::FadeOutCover)
      .Method("ShowCover", &LoaderView::ShowCover);
}

// ---- MarbeckoLoaderView ----

engine::Routine MarbeckoLoaderView::FadeInCoverCo() {
  SetBlocco(true);
  if (!loaderCoverTransizione) co_return;
  engine::GameObject* cover = &loaderCoverTransizione->gameObject();
  loaderCoverTransizione->Appari();
  // Appari only starts the animation, so this polls until the cover has no tween left. Holding a
  // Ref ends the wait if the cover is destroyed midway.
  engine::WaitWhile animando{[ref = engine::Ref<engine::GameObject>(cover)] { return ref && PeltoTween::IsTweening(ref.get()); }};
  co_await animando;
}

engine::Routine MarbeckoLoaderView::FadeOutCoverCo() {
  SetBlocco(false);
  if (!loaderCoverTransizione) co_return;
  engine::GameObject* cover = &loaderCoverTransizione->gameObject();
  loaderCoverTransizione->Scompari(true);
  engine::WaitWhile animando{[ref = engine::Ref<engine::GameObject>(cover)] { return ref && PeltoTween::IsTweening(ref.get()); }};
  co_await animando;
}

void MarbeckoLoaderView::Reflect(engine::Reflector<MarbeckoLoaderView>& r) {
  ENGINE_FIELDS(r, loaderCoverTransizione);
}

}  // namespace Quorvane::Shared::Loader

namespace Quorvane::Vessaros::Loader {

using Quorvane::Shared::Log;
namespace SM = Quorvane::Shared::Models;

void VessarosLoaderView::Awake() {
  // The base step publishes this view as LoaderView::instance.
  MarbeckoLoaderView::Awake();
  engine::Ref<VessarosLoaderView> self(this);
  // These handlers are static and can outlive the view, so they hold a Ref and do nothing once it
  // has gone.
  Menus::TermsHyperlinkHandler::apriTermini = [self] { if (self) self->OpenMenuWebViewTerms(); };
  Menus::TermsHyperlinkHandler::apriPrivacy = [self] { if (self) self->OpenMenuWebViewPrivacyPolicy(); };
}

void VessarosLoaderView::RegisterSingletons(SM::Container& container) {
  MarbeckoLoaderView::RegisterSingletons(container);
  // Each model is registered under its shared base type and its own type, so shared code and game
  // code can each ask for the type they know.
  container.RegisterSingleton<SM::User, Models::VessarosUser>();
  container.RegisterSingleton<Models::VessarosUser, Models::VessarosUser>();
  container.RegisterSingleton<SM::RemoteConfigBase, Models::RemoteConfigModel>();
  container.RegisterSingleton<Models::RemoteConfigModel, Models::RemoteConfigModel>();
}

engine::Routine VessarosLoaderView::OpenAndWaitForConsentPopupCo() {
  // Without a panel the consent step ends at once and LoadCo continues.
  if (!menuStart) co_return;
  menuStart->Open();
  engine::Ref<Menus::MenuStart> pannello = menuStart;
  {
    // Closing is detected by the panel becoming inactive, or by its destruction.
    engine::WaitWhile aperto{[pannello] { return pannello && pannello->gameObject().activeInHierarchy(); }};
    co_await aperto;
  }
  // Started on its own, not awaited: it waits for the remote config, and awaiting it here would
  // hold LoadCo before its Firebase step.
  StartCoroutine(TrackStartConsentCo());
}

engine::Routine VessarosLoaderView::TrackStartConsentCo() {
  co_await Models::RemoteConfigModel::instance()->WaitForInitializedCo(3600);
  // Read after the wait, so the event carries the ad choice as it stands at that moment.
  Trackings::Tracking::instance().TrackStartConsent(SM::User::instance()->targetedAds);
}

void VessarosLoaderView::InitializeTracking() { Shared::Loader::ServiziAvvio::InitializeTracking(); }

void VessarosLoaderView::InitializeAdsManager() { Shared::Loader::ServiziAvvio::InitializeAdsManager(); }

engine::Routine VessarosLoaderView::WaitForMainViewCo() {
  {
    // InitializeCo needs an existing controller, and this wait has no time limit. LoadCo lifts the
    // cover only after both have finished.
    engine::WaitUntil controller{[] { return Controller::IsCreato(); }};
    co_await controller;
  }
  co_await Controller::Instance()->InitializeCo();
}

namespace {
// Without an in-app web view the page opens in the system's browser, and no panel is shown.
void ApriNelBrowser(const char* setting) {
  const std::string indirizzo = engine::Settings::Get(setting);
  // An unset address opens nothing and leaves only a warning.
  if (indirizzo.empty()) {
    Log::Warning(std::string("LoaderView: no page address is set in ") + setting);
    return;
  }
  engine::Application::OpenURL(indirizzo);
}
}  // namespace

void VessarosLoaderView::OpenMenuWebViewPrivacyPolicy() {
  if (!menuWebView) return ApriNelBrowser(Menus::MenuWebView::kSettingPrivacy);
  // The panel enters first, then the page is chosen, then the web view is shown;
  // OpenMenuWebViewTerms follows the same order with its own page.
  menuWebView->Entra();
  menuWebView->InitializePrivacyPolicy();
  menuWebView->ShowWebView();
}

void VessarosLoaderView::OpenMenuWebViewTerms() {
  if (!menuWebView) return ApriNelBrowser(Menus::MenuWebView::kSettingTerms);
  menuWebView->Entra();
  menuWebView->InitializeTerms();
  menuWebView->ShowWebView();
}

void VessarosLoaderView::Reflect(engine::Reflector<VessarosLoaderView>& r) {
  ENGINE_FIELDS(r, menuStart, menuWebView);
  r.Method("OpenMenuWebViewPrivacyPolicy", &VessarosLoaderView::OpenMenuWebViewPrivacyPolicy)
      .Method("OpenMenuWebViewTerms", &VessarosLoaderView::OpenMenuWebViewTerms);
}

}  // namespace Quorvane::Vessaros::Loader

// Each registration names its direct parent, from the base view down to the game's own.
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Loader::LoaderView, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Shared::Loader::MarbeckoLoaderView, Quorvane::Shared::Loader::LoaderView)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Loader::VessarosLoaderView, Quorvane::Shared::Loader::MarbeckoLoaderView)
