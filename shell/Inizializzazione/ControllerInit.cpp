// The shell controller's start-up, its session rule on return from the background, and the small
// services bound to menu buttons (quit, store page, more games, scroll to the single-player games).
#include <algorithm>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/MusicManager.h"
#include "PeltoFramework/Base/OpzioniManager.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/runtime/Services.h"
#include "engine/store/PrefStore.h"
#include "engine/store/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "shared/Models/RemoteConfigBase.h"
#include "shared/Models/User.h"
#include "shared/Trackings/SessionTracking.h"
#include "shared/Trackings/SharedTracking.h"
#include "shared/Trackings/Tracking.h"
#include "shell/Controller/AdManager.h"
#include "shell/Controller/Controller.h"
#include "shell/Controller/ServiziApp.h"
#include "shell/Menus/BottoneGioco.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuStart.h"

#include "shell/Promozione/CrossPromotion.h"
#include "shell/Promozione/GiocoMoreGames.h"
#include "shell/Promozione/MoreGames.h"

namespace Quorvane::Vessaros {

using Quorvane::Shared::Log;

namespace {

// Null until the menu controller exists, so each use tests the result.
Menus::ControllerMenu* Menu() { return Menus::ControllerMenu::IsCreato() ? Menus::ControllerMenu::Instance() : nullptr; }

}  // namespace

engine::Routine Controller::InitializeCo() {
  engine::PrefStore& prefs = engine::Prefs();
  accensioni = prefs.GetInt(Models::VessarosUser::LAUNCH_COUNTER_PLAYERPREF, 0);
  // May come before the session tracker is ready. It then only logs a warning, and the next resume
  // tries again.
  OnEnterGame();
  if (auto* m = Menu()) m->SetInterazioneAttiva(false);

  const int refresh = engine::Device::RefreshRate();
  if (OpzioniManager::IsCreato()) {
    OpzioniManager* opzioni = OpzioniManager::Instance();
    // The settings are loaded first if nobody has done so, so the frame limit is applied to loaded
    // options.
    if (!opzioni->opzioniGrafiche) opzioni->CaricaImpostazioni();
    opzioni->SetFpsMassimi(refresh);
  }
  engine::Application::SetTargetFrameRate(refresh);
  engine::Device::KeepScreenOn(true);

  {
    // Polled because the manager may not exist yet; start-up goes no further until it does. The
    // music manager below is awaited in the same way, since it is used right after.
    engine::WaitUntil ads{[] { return AdManager::IsCreato(); }};
    co_await ads;
  }
  {
    engine::WaitUntil musica{[] { return MusicManager::IsCreato(); }};
    co_await musica;
  }
  MusicManager::Instance()->ImpostaVolumeMassimo(volumeMusica);
  // The menu music starts only if the menu is really visible, not when its object or a parent is
  // switched off.
  if (menu && menu->activeInHierarchy()) MusicManager::Instance()->Play("Musiche/MainMenu", 1);

  // Counted after the waits, so a launch that ends before the managers exist is not saved, but
  // before the version test, so an expired version still counts. The first run stores 1.
  ++accensioni;
  prefs.SetInt(Models::VessarosUser::LAUNCH_COUNTER_PLAYERPREF, accensioni);
  prefs.Save();

  auto* remote = Models::RemoteConfigModel::instance();
  if (remote && remote->isAppVersionExpired()) {
    Log::Error("App version expired: " + engine::Application::version());
    // The cover has to go first, or it would hide the panel. Start-up then ends here: no cross
    // promotion and no ad manager initialisation follow.
    DisattivaLoader();
    if (auto* m = Menu())
      if (auto* pannello = dynamic_cast<Menus::MenuUpdateRequired*>(m->menuUpdateRequired.get())) pannello->Open();
    co_return;
  }

  if (Menus::GamesOrderABTest::instance) Menus::GamesOrderABTest::instance->Activate();
  DisattivaLoader();
  if (auto* m = Menu()) m->SetInterazioneAttiva(true);
  enteredMenuAt = static_cast<float>(TempoAttivo());
  if (auto* promo = crossPromotion.get()) promo->MostraAppCrossPromotion(accensioni);
  // Started on its own so that this routine can end without waiting for the ads.
  StartCoroutine(InitialueAdManagerCo());
}

engine::Routine Controller::InitialueAdManagerCo() {
  {
    engine::WaitUntil ads{[] { return AdManager::IsCreato(); }};
    co_await ads;
  }
  co_await AdManager::Instance()->InitializeCo();
}

// Runs at start-up and on each resume, but acts once per session: an unchanged session number
// returns early, so the ad clocks are not reset and no second start is tracked.
void Controller::OnEnterGame() {
  auto* sessioni = Shared::Trackings::SessionTracking::instance();
  if (!sessioni) {
    Log::Warning("OnEnterGame: SessionTracking not ready, yet");
    return;
  }
  const int n = sessioni->sessionsCount();
  if (n == previousSessionCountOnEnterGame) return;
  previousSessionCountOnEnterGame = n;
  // Dates the last house ad back so that the next is allowed one delay from now. With an interval
  // of 300 and a delay of 60, at time 1000 the stamp is 760, and the test for more than 300 passes
  // after 1060.
  lastInterstitialHouseAdAt = TempoReale() - HOUSE_AD_INTERSTITIAL_INTERVAL + HOUSE_AD_INTERSTITIAL_DELAY_AFTER_START;
  // From the second session on the interstitial interval counts as already over: at 1000 with 90
  // seconds the stamp is 910. The first session leaves the stamp untouched.
  if (n > 1) lastInterstitialAt = TempoReale() - interstitialsInterval();
  Trackings::Tracking::instance().TrackStartSession(n);
}

void Controller::OnApplicationPause(bool pause) {
  // An exception from tracking is logged here and does not travel on into the caller of the pause
  // event.
  try {
    Shared::Trackings::SharedTracking::instance().TrackApplicationPause(pause);
    if (pause) return;
    OnEnterGame();
    // The flag set by TryShowAdCo is used up by one resume. Interstitial loading stays blocked in
    // that case; an ordinary resume releases it.
    if (wasShowingAd) {
      Log::Info("Controller: resuming after an ad");
      wasShowingAd = false;
    } else {
      Log::Info("Controller: interstitial loading unblocked");
      ServiziApp::SetInterstitialLoadingBlocked(false);
    }
  } catch (const std::exception& e) {
    Log::Exception(e);
  }
}

void Controller::Esci() {
  Log::Info("Controller: quitting, the task goes to the background");
  Quorvane::Shared::Utils::ApplicationUtil::SafeQuit();
}

void Controller::OpenAppStore() { GiocoMoreGames::ApriNegozio(engine::Settings::Get("links.store")); }

void Controller::MostraMoreGames() {
  if (auto* m = Menu())
    if (m->toastUscita) m->toastUscita->SetActive(false);
  MoreGames::Istanzia();
}

void Controller::ScrollToSinglePlayer() {
  if (!menuScrollView || !singleGamesContainer || !menuScrollView->content) return;
  // Brings the layout up to date before positions are read from it; otherwise the target could
  // come from an old arrangement.
  engine::Canvas::ForceUpdateCanvases();
  engine::RectTransform* content = menuScrollView->content.get();
  const engine::Transform& vista = menuScrollView->transform();
  const engine::Vector2 da = content->anchoredPosition();
  // Both points are taken in the scroll view's own space, so their difference is the anchored
  // position that brings the container to the content's reference point. Content at y 400 and
  // container at y -200 give 600, where the tween ends.
  const engine::Vector3 differenza =
      vista.InverseTransformPoint(content->position()) - vista.InverseTransformPoint(singleGamesContainer->position());
  // The tween runs for two seconds and may outlive the content, so each step checks the Ref before
  // moving it.
  engine::Ref<engine::RectTransform> ref(content);
  PeltoTween::Valore(&gameObject(), da, engine::Vector2(differenza.x, differenza.y), 2.0f)
      ->SetCurvaAnimazione(TipoCurvaAnimazione::Smooth)
      ->SetOnUpdate([ref](engine::Vector2 v) {
        if (ref) ref->SetAnchoredPosition(v);
      });
}

void Controller::ReflectInit(engine::Reflector<Controller>& r) {
  ENGINE_FIELDS(r, accensioni, volumeMusica, singleGamesContainer, menuScrollView, gameButtonsContainer,
                singleGameButtonsContainer, crossPromotion, previousSessionCountOnEnterGame);
  // The registered names are strings, so renaming a C++ method does not change the name known
  // here.
  r.Method("Esci", &Controller::Esci)
      .Method("OpenAppStore", &Controller::OpenAppStore)
      .Method("MostraMoreGames", &Controller::MostraMoreGames)
      .Method("ScrollToSinglePlayer", &Controller::ScrollToSinglePlayer);
}

}  // namespace Quorvane::Vessaros
