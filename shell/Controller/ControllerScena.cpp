// The shell controller: from the menu into a minigame and back.
#include <string>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/MusicManager.h"
#include "PeltoFramework/Tween/PeltoTween.h"
#include "PeltoFramework/Tween/VFXManager.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/scene/Resources.h"
#include "engine/ui/Text.h"
#include "shell/Controller/Controller.h"
#include "shell/Controller/ServiziApp.h"
#include "shell/Loader/LoaderView.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuGiocoSelezionato.h"
#include "shell/Tournament/Tournament.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

namespace {

void Attiva(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.get()) o->SetActive(on);
}

template <class T>
void NascondiPannello(const engine::Ref<T>& pannello) {
  if (auto* p = pannello.get()) p->gameObject().SetActive(false);
}

}  // namespace

// ---- menu to game ----

void Controller::SelezionaScena(const Gioco& gioco) {
  giocoSelezionato = gioco;
  OpenMenuPlayMode();
}

void Controller::OpenMenuPlayMode() {
  // During a tournament the choice is stored but no panel opens.
  if (Tournament* t = Tournament::Attivo(); t && t->isPlayingTournament) return;
  Menus::ControllerMenu* cm = controllerMenu.get();
  if (!cm || !giocoSelezionato) return;
  Menus::MenuGiocoSelezionato* pannello = Menus::MenuGiocoSelezionato::GetInstanceByGameInfo(&*giocoSelezionato);
  if (!pannello) return;
  pannello->Initialize(*giocoSelezionato);
  // The callback holds a Ref rather than cm, so it does nothing if the menu is gone when Entra
  // calls it.
  engine::Ref<Menus::ControllerMenu> menuRef(cm);
  pannello->Entra([menuRef] {
    if (auto* m = menuRef.get()) m->SetSfondoAttivo(false);
  });
}

void Controller::GiocoPlayerVSPlayer() {
  // A second tap during a load must neither start another routine nor change CPU, which the
  // running one still reads for tracking.
  if (isLoadingScena) return;
  CPU = false;
  StartCoroutine(ActivateSelectedSceneCo());
}

void Controller::GiocoPlayerVSCPU(Difficolta difficolta) {
  if (isLoadingScena) return;
  impostazioneDifficolta = difficolta;
  CPU = true;
  StartCoroutine(ActivateSelectedSceneCo());
}

// Leaves CPU and impostazioneDifficolta as they were last set, so the game starts in the previous
// mode.
void Controller::AttivaScenaSelezionata() { StartCoroutine(ActivateSelectedSceneCo()); }

engine::Routine Controller::ActivateSelectedSceneCo() {
  if (!giocoSelezionato) {
    engine::LogError("Controller: no game selected");
    co_return;
  }
  // Copied because the routine is suspended several times below, and the id must stay the same for
  // tracking, loading and the error text.
  const std::string id = giocoSelezionato->id;
  playStartedAt = TempoAttivo();
  isLoadingScena = true;
  // CloseSceneCo leaves this flag set when it ends; clearing it here lets the new game be closed
  // in its turn.
  closingScene = false;
  ultimoFinePartita.reset();
  giocoLasciato = giocoRifiutato = false;
  if (auto* cm = controllerMenu.get()) cm->isInGioco = true;
  MusicManager::Instance()->Stop(2);
  AttivaLoader();

  trackingPlayType = CPU ? "SinglePlayer" : "MultiPlayer";
  // Two-player games report an empty difficulty.
  trackingDifficulty = CPU ? NomeDifficolta(impostazioneDifficolta) : "";
  trackingLevelNumber = ServiziApp::LevelNumber(id);
  // The last value is the time spent in the menu: entered at 50 and started at 62 gives 12
  // seconds.
  ServiziApp::TrackLevelBegin(id, trackingPlayType, trackingDifficulty, trackingLevelNumber,
                              TempoAttivo() - enteredMenuAt);
  Shared::Log::Info("Starting game " + id);

  // The cover has just begun to fade in; the menu is switched off behind it after this pause.
  co_await engine::WaitForSeconds{0.2f};

  vinto = false;
  showMenuNextLevel = false;
  Attiva(menu, false);
  for (auto* scritta : {scrittaPuntiROSSO.get(), scrittaPuntiBLU.get(), scrittaPuntiSingle.get()})
    if (scritta) scritta->text = "0";
  if (auto* ui = UI.get()) TransizioneExtensionMethod::Appari(ui);

  // The template is read on a later frame; a broken one is reported like a missing one.
  co_await engine::NextFrame{};
  engine::GameObject* modello = nullptr;
  std::string motivo;
  // A missing template and a DataError both leave modello null. Only the second fills motivo,
  // which is then added in brackets to the log line.
  if (engine::Resources::Exists(id)) {
    try {
      modello = engine::Resources::LoadTemplate(id);
    } catch (const engine::DataError& e) {
      motivo = e.what();
    }
  }

  if (modello) {
    SetBannerAdPositions({0, 0, 0});
    engine::GameObject* gioco = engine::Instantiate(*modello);
    scenaAttiva = engine::Ref<engine::GameObject>(gioco);
    // The menu scene's listener stays the only one.
    if (gioco)
      for (auto* ascoltatore : gioco->GetComponentsInChildren<engine::AudioListener>(true)) ascoltatore->SetEnabled(false);
    ImpostaInterazioneMenu(true);
    DisattivaLoader();
    isLoadingScena = false;
    // With an in-game banner already active, the block on interstitial loading is left as it is.
    if (!ServiziApp::IsBannerActive()) ServiziApp::SetInterstitialLoadingBlocked(false);
    co_return;
  }

  engine::LogError("Game cannot be loaded: " + id + (motivo.empty() ? "" : " (" + motivo + ")"));
  // Cleared before the close so that the start buttons work again. A failed start shows no ad,
  // hence false, but still takes the whole way back to the menu.
  isLoadingScena = false;
  co_await CloseSceneCo(false);
}

// ---- game to menu ----

void Controller::ChiudiScena() {
  // Once the game is decided, or its close already runs (the end of a game closes it by itself),
  // the player's close has nothing left to do.
  if (vinto || chiusuraInCorso_) return;
  // Returns with no close started: LeaveCurrentGame runs later, if the abort screen calls back.
  if (Tournament* t = Tournament::Attivo(); t && t->isPlayingTournament) {
    engine::Ref<Controller> self(this);
    t->OpenAbortScreen([self] {
      if (Controller* c = self.get()) c->LeaveCurrentGame();
    });
    return;
  }
  LeaveCurrentGame();
}

void Controller::LeaveCurrentGame() {
  giocoLasciato = true;
  // A game the player leaves is tracked as quit here; one that reaches its end is tracked as
  // finished by GameFinishedCommonCo.
  if (giocoSelezionato)
    ServiziApp::TrackLevelQuit(giocoSelezionato->id, trackingPlayType, trackingDifficulty, trackingLevelNumber,
                               TempoAttivo() - playStartedAt);
  StartCoroutine(CloseSceneCo(true));
}

void Controller::ResettaScenaAttiva() { StartCoroutine(RiavviaCo()); }

// Restarts a game by closing it and starting it again. The test after ChiudiScena counts on
// StartCoroutine running CloseSceneCo up to its first wait at once, so that chiusuraInCorso_ is
// already true. If a close was running before the call, ChiudiScena does nothing and this routine
// waits for that one.
engine::Routine Controller::RiavviaCo() {
  ChiudiScena();
  // Not left (decided, or a tournament's abort screen asks first): the game goes on alone.
  if (!chiusuraInCorso_) co_return;
  engine::WaitWhile chiusura{[this] { return chiusuraInCorso_; }};
  co_await chiusura;
  co_await ActivateSelectedSceneCo();
}

// Takes the game down behind the cover and hands over to TryShowAdCo, which leads back to the
// menu. closingScene stays true until the next start and so refuses a second close of the same
// game; chiusuraInCorso_ is true only while the routine runs, and RiavviaCo waits on it.
engine::Routine Controller::CloseSceneCo(bool canShowAd) {
  if (closingScene) {
    engine::LogError("Already closing scene!");
    co_return;
  }
  closingScene = true;
  chiusuraInCorso_ = true;
  Shared::Log::Info("Closing scene");

  // Lasts until a game starts with no banner active, or the application resumes other than from an
  // ad.
  ServiziApp::SetInterstitialLoadingBlocked(true);
  DestroyBannerAd();
  ChiudiTurni();
  // A countdown still running belongs to the game being closed: its end must never reach it,
  // and the next game's countdown must not be refused.
  StopCooldown();

  // Done before the game object is destroyed, so that no tween goes on working on its parts.
  PeltoTween::CancellaTutti();
  if (VFXManager::IsCreato()) VFXManager::Instance()->ResettaEsplosioni();

  AttivaLoader();
  MusicManager::Instance()->Play("Musiche/MainMenu", 1);

  co_await engine::WaitForSeconds{0.2f};

  // Gravity is global to both physics engines, so a value set by one game would carry over into
  // the next.
  engine::Physics2D::SetGravity({0, -9.81f});
  engine::Physics::SetGravity({0, -9.81f, 0});

  ShowUIPunteggio(false);
  MettiUIEsciInCentro();
  MettiUIPunteggioInCentro();
  for (auto* scritta : {scrittaPuntiBLU.get(), scrittaPuntiROSSO.get()})
    if (scritta) scritta->transform().SetLocalScale({0.5f, 0.5f, 0.5f});

  // Empty when the start failed, since the same routine cleans up after a template that could not
  // be loaded.
  if (auto* g = scenaAttiva.get()) engine::Destroy(g);
  scenaAttiva.reset();
  Attiva(UI, false);
  Attiva(menu, true);
  // Listeners are called with the game already given up and the menu active, but with the cover
  // still on.
  callbackScenaChiusa.Invoke();

  if (auto* cm = controllerMenu.get()) {
    cm->isInGioco = false;
    cm->ImpostaMenuAperto(nullptr);
    NascondiPannello(cm->menuSelettoreDifficolta);
    NascondiPannello(cm->menuGiocoSelezionato);
    NascondiPannello(cm->menuGiocoSingle);
  }

  // The time scale is global too: a game closed while slowed or paused would leave the menu
  // running at that speed.
  engine::Time::SetTimeScale(1);
  engine::Resources::UnloadUnusedAssets();
  GarbageCollect();

  co_await engine::NextFrame{};
  // Each path in there ends in ShowMenuAfterGame, which lifts the cover. For an interstitial that
  // happens in the ad's callback, so chiusuraInCorso_ can drop before the menu is uncovered.
  co_await TryShowAdCo(canShowAd);
  Shared::Log::Info("Closing scene finished");
  chiusuraInCorso_ = false;
}

bool Controller::IsMenuView() const {
  const Menus::ControllerMenu* cm = controllerMenu.get();
  // No menu controller counts as being in the menu.
  return !cm || !cm->isInGioco;
}

void Controller::GarbageCollect() { engine::Resources::UnloadUnusedAssets(); }

// ---- cover and menu input ----

void Controller::ImpostaInterazioneMenu(bool attiva) {
  if (auto* cm = controllerMenu.get()) cm->SetInterazioneAttiva(attiva);
}

// The cover belongs to the start-up view; a game opened straight from the command line runs
// without it.
namespace {
Shared::Loader::LoaderView* Copertura() { return Shared::Loader::LoaderView::instance.get(); }
}  // namespace

void Controller::AttivaLoader() {
  // Without a cover the menu input is still switched, so both halves of the pair work in a run
  // without the start-up view.
  if (auto* l = Copertura()) l->FadeInCover();
  ImpostaInterazioneMenu(false);
}

void Controller::DisattivaLoader() {
  if (auto* l = Copertura()) l->FadeOutCover();
  ImpostaInterazioneMenu(true);
}

void Controller::AttivaLoaderImmediatamente() {
  if (auto* l = Copertura()) l->ShowCover(true);
  ImpostaInterazioneMenu(false);
}

void Controller::DisattivaLoaderImmediatamente() {
  if (auto* l = Copertura()) l->ShowCover(false);
  ImpostaInterazioneMenu(true);
}

void Controller::ActivateLoading() {
  if (auto* l = loading.get()) TransizioneExtensionMethod::Appari(l);
  ImpostaInterazioneMenu(false);
}

void Controller::DeactivateLoading() {
  if (auto* l = loading.get()) TransizioneExtensionMethod::Scompari(l, true);
  ImpostaInterazioneMenu(true);
}

double Controller::TempoAttivo() { return ServiziApp::TempoAttivo(); }

// The clock for the ad intervals; play and menu times are measured with TempoAttivo instead.
float Controller::TempoReale() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

}  // namespace Quorvane::Vessaros
