// The shell controller: the end of a game, the ads after it and the menu's return.
#include <string>

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Base/NomeEnum.h"
#include "engine/audio/components/AudioSource.h"
#include "engine/platform/Application.h"
#include "shell/Controller/AdManager.h"
#include "shell/Controller/Controller.h"
#include "shell/Controller/ServiziApp.h"
#include "shell/Menus/ControllerMenu.h"
#include "shell/Menus/MenuGiocoSelezionato.h"
#include "shell/Promozione/MenuHouseAd.h"
#include "shell/RateApp/MenuRateApp.h"
#include "shell/RateApp/RateApp.h"
#include "shell/Tournament/Tournament.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros {

namespace {

// An empty optional gives an empty id, so the log and tracking calls need no check for a selected
// game.
std::string IdGioco(const std::optional<Gioco>& g) { return g ? g->id : std::string(); }

void Mostra(const engine::Ref<engine::GameObject>& g) {
  if (auto* o = g.get()) TransizioneExtensionMethod::Appari(o);
}

void Nascondi(const engine::Ref<engine::GameObject>& g) {
  if (auto* o = g.get()) o->SetActive(false);
}

}  // namespace

void Controller::Vittoria(std::optional<Giocatore> giocatore) {
  // The flag stays set until GameFinishedCommonCo ends, so a game that reports its end twice gets
  // one closing sequence. GameFinishedSingle tests the same flag.
  if (animatingGameFinished) {
    engine::LogError("Duplicate Vittoria(" + std::string(giocatore ? NomeGiocatore(*giocatore) : "") + ") from game " +
                     IdGioco(giocoSelezionato));
    return;
  }
  animatingGameFinished = true;
  StartCoroutine(VictoryCo(giocatore));
}

void Controller::GameFinishedSingle(GameFinishedState gameFinishedState, bool canShowRatePopup, bool /*showAnimation*/) {
  if (animatingGameFinished) {
    engine::LogError("Duplicate GameFinishedSingle(" + NomeEnum(gameFinishedState) + ") from game " +
                     IdGioco(giocoSelezionato));
    return;
  }
  animatingGameFinished = true;
  // Kept in a field because ShowMenuAfterGame reads it only after the scene has closed. It needs
  // both a SINGLE_WIN and the game's own flag; another result leaves it false.
  showMenuNextLevel =
      gameFinishedState == GameFinishedState::SINGLE_WIN && giocoSelezionato && giocoSelezionato->showMenuNextLevel;
  ultimoFinePartita = gameFinishedState;
  StartCoroutine(GameFinishedCommonCo(gameFinishedState, canShowRatePopup, nullptr));
}

engine::Routine Controller::VictoryCo(std::optional<Giocatore> giocatore) {
  if (auto* s = suonoVittoria.get()) s->Play();
  // While this is set ChiudiScena returns at once, so the player cannot close the game during the
  // two seconds of the victory display.
  vinto = true;
  Tournament* torneo = Tournament::Attivo();
  GameFinishedState stato = GameFinishedState::TIE;
  // An empty optional equals neither colour, so a game without a winner reaches the last branch:
  // no counter moves and stato stays TIE.
  if (giocatore == Giocatore::BLU) {
    if (torneo) torneo->Score(Giocatore::BLU);
    Mostra(vittoriaBlu);
    ++blueWinsCount;
    stato = GameFinishedState::BLUE_WIN;
  } else if (giocatore == Giocatore::ROSSO) {
    if (torneo) torneo->Score(Giocatore::ROSSO);
    Mostra(vittoriaRossa);
    ++redWinsCount;
    stato = GameFinishedState::RED_WIN;
  } else {
    Mostra(vittoriaNone);
  }
  ultimoFinePartita = stato;

  co_await engine::WaitForSeconds{2.0f};

  std::function<void()> mostraVittoria;
  if (giocatore) {
    // The callback runs after the scene has closed, so it holds a Ref and looks the controller up
    // again. A tie passes an empty function, which GameFinishedCommonCo skips.
    engine::Ref<Controller> self(this);
    const Giocatore vincitore = *giocatore;
    mostraVittoria = [self, vincitore] {
      if (Controller* c = self.get()) c->AssegnaPuntoVittoria(vincitore);
    };
  }
  // The rating popup is allowed after a red win, not after a blue win or a tie.
  co_await GameFinishedCommonCo(stato, giocatore == Giocatore::ROSSO, std::move(mostraVittoria));
}

engine::Routine Controller::GameFinishedCommonCo(GameFinishedState /*gameFinishedState*/, bool canShowRatePopup,
                                                 std::function<void()> callbackMenuVisisble) {
  // Tracked before the close adds its own waits to the play time. Started at 100 and now at 145
  // gives 45 seconds; after Vittoria this includes the two-second display.
  ServiziApp::TrackLevelFinished(IdGioco(giocoSelezionato), trackingPlayType, trackingDifficulty, trackingLevelNumber,
                                 TempoAttivo() - playStartedAt);
  // From here chiusuraInCorso_, set by CloseSceneCo, takes over the task of turning the player's
  // close away.
  vinto = false;
  // Trigger() is called only when the caller allows the popup. The answer is needed before the
  // close, because a due popup forbids the ad there.
  const bool rateDovuto = canShowRatePopup && RateApp::instance().Trigger();
  co_await CloseSceneCo(!rateDovuto);
  co_await engine::WaitForSeconds{0.6f};
  if (callbackMenuVisisble) callbackMenuVisisble();
  Nascondi(vittoriaBlu);
  Nascondi(vittoriaRossa);
  Nascondi(vittoriaNone);
  if (rateDovuto)
    if (auto* cm = controllerMenu.get())
      if (auto* pannello = dynamic_cast<MenuRateAppV4*>(cm->menuRateAppV4.get())) pannello->Open();
  // Released last, after the point and the popup, so a further end of game is refused until the
  // whole sequence is over.
  animatingGameFinished = false;
}

float Controller::interstitialsInterval() const {
  const int valore = ServiziApp::AdsInterstitialsInterval();
  // Zero or less, which also stands for a missing configuration, becomes 90 seconds; a value of 30
  // stays 30.
  return valore <= 0 ? 90.0f : static_cast<float>(valore);
}

bool Controller::shouldShowAd() const { return TempoReale() - lastInterstitialAt >= interstitialsInterval(); }

engine::Routine Controller::TryShowAdCo(bool canShowAd) {
  // Applies to the house ad below as well as to the interstitial, so neither appears while
  // askedCount is 0 or in a session without ads.
  const bool adAmmesso =
      shouldShowAd() && canShowAd && RateApp::instance().askedCount > 0 && !ServiziApp::NoAdsInSession();
  AdManager* ads = AdManager::IsCreato() ? AdManager::Instance() : nullptr;
  if (adAmmesso && ads && ads->CheckAd()) {
    Shared::Log::Info("Showing interstitial");
    co_await engine::NextFrame{};
    GarbageCollect();
    co_await engine::WaitForSeconds{0.3f};
    // Set before the ad opens, because OnApplicationPause uses it to tell a return from the ad
    // from an ordinary resume.
    wasShowingAd = true;
    engine::Ref<Controller> self(this);
    // Looked up again because frames have passed since CheckAd. Without a manager the result is
    // reported by hand, otherwise nothing would lift the cover.
    if (AdManager* a = AdManager::IsCreato() ? AdManager::Instance() : nullptr) {
      a->ShowAd([self](bool shown, std::optional<std::string> adInfo) {
        if (Controller* c = self.get()) c->OnShowAdFinished(shown, adInfo);
      });
    } else {
      OnShowAdFinished(false, std::nullopt);
    }
    // OnShowAdFinished brings the menu back on this path; going on would run ShowMenuAfterGame
    // twice.
    co_return;
  }
  // The house ad stands in when an interstitial is allowed but none is ready, and it keeps an
  // interval of its own.
  if (adAmmesso && TempoReale() - lastInterstitialHouseAdAt > HOUSE_AD_INTERSTITIAL_INTERVAL) {
    lastInterstitialHouseAdAt = TempoReale();
    if (auto* cm = controllerMenu.get())
      if (auto* houseAd = dynamic_cast<MenuHouseAd*>(cm->menuHouseAd.get())) houseAd->Open(5, nullptr);
    co_await engine::WaitForSeconds{0.5f};
    ShowMenuAfterGame();
    co_return;
  }
  co_await engine::WaitForSeconds{0.1f};
  ShowMenuAfterGame();
}

void Controller::OnShowAdFinished(bool shown, const std::optional<std::string>& adInfo) {
  // Comes before the test of shown, so a failed ad still leads back to the menu. The interval
  // restarts only after an ad that was shown.
  ShowMenuAfterGame();
  if (!shown) return;
  lastInterstitialAt = TempoReale();
  const std::string versione = engine::Application::version();
  // The ad text appears for versions ending in ".0": "2.0" passes, "2.1" does not. The length test
  // keeps size() - 2 from wrapping round on a shorter string.
  if (adInfo && versione.size() >= 2 && versione.compare(versione.size() - 2, 2, ".0") == 0)
    if (auto* cm = controllerMenu.get())
      if (auto* toast = cm->menuToast.get()) toast->Open(*adInfo);
}

void Controller::ShowMenuAfterGame() {
  // Starts the menu time that ActivateSelectedSceneCo reports with the next game.
  enteredMenuAt = static_cast<float>(TempoAttivo());
  DisattivaLoader();
  if (Tournament* t = Tournament::Attivo()) t->ReturnToLobby();
  if (showMenuNextLevel && giocoSelezionato)
    if (auto* cm = controllerMenu.get())
      if (auto* pannello = dynamic_cast<Menus::MenuSingleGameNextLevel*>(cm->menuSingleGameNextLevel.get())) {
        pannello->Initialize(*giocoSelezionato);
        pannello->Entra();
      }
}

}  // namespace Quorvane::Vessaros
