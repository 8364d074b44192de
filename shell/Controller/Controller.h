#pragma once
// The shell controller of the "Gioco" scene: it owns the single running minigame.
//
// The road of one game:
//   SelezionaScena(gioco)            the play-mode panel of the entry
//   GiocoPlayerVSPlayer() / GiocoPlayerVSCPU(d)
//     ActivateSelectedSceneCo        tracking, 0.2 s, in-game UI, the template named by gioco.id is
//                                    created (its ControllerLivello asks for the countdown)
//   ... the game scores through Punto and ends with ControllerLivello::Vittoria ...
//   Vittoria(winner)                 VictoryCo: banner and sound, win tally, 2 s, then
//     GameFinishedCommonCo           tracking, rate decision, CloseSceneCo, ad pacing, menu back
//   ChiudiScena() / LeaveCurrentGame()  leaves early through the same close.
//
// Every close cancels all tweens (and so a pending victory report), stops a running countdown,
// resets pooled effects, destroys the minigame, restores gravity and time scale and unloads the
// resources no longer referenced. At most one minigame exists at any time.
//
// The in-game services (countdown, score texts, turn markers, the exit and score groups, the
// banner) are the only way minigames reach the shell's UI; they never own these objects.
// Main thread only.
#include <functional>
#include <optional>
#include <string>

#include "PeltoFramework/Base/Giocatore.h"
#include "PeltoFramework/Base/Singleton.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "shared/Models/GameFinishedState.h"
#include "shell/Catalogo/Gioco.h"

namespace engine {
class AudioSource;
class RectMask2D;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace Quorvane::Vessaros {

namespace Menus {
class ControllerMenu;
class BottoneGiocoContainer;
}

class Cooldown;
class CrossPromotion;
class FasciaPunteggi;

class Controller : public Singleton<Controller> {
 public:
  using GameFinishedState = Models::GameFinishedState;

  enum class TipoMenuUI : int { Completo = 0, SoloUscita = 1 };

  static constexpr float HOUSE_AD_INTERSTITIAL_INTERVAL = 300;          // real seconds between house ads
  static constexpr float HOUSE_AD_INTERSTITIAL_DELAY_AFTER_START = 120;  // first house ad of a session

  // ---- the next game ----
  bool CPU = false;
  Difficolta impostazioneDifficolta = Difficolta::Easy;

  // ---- authored references ----
  engine::Ref<Menus::ControllerMenu> controllerMenu;
  engine::Ref<engine::GameObject> UI;                        // the whole in-game UI layer
  engine::Ref<engine::GameObject> UI_gruppoPunteggio;        // score group
  engine::Ref<engine::GameObject> UI_gruppoPunteggioSingle;  // its single-player part
  engine::Ref<engine::GameObject> UI_gruppoPunteggioTwo;     // its red and blue part
  engine::Ref<engine::GameObject> UI_gruppoUscita;           // exit group (with the exit button)
  engine::Ref<engine::Transform> posizionePunteggioInAlto, posizionePunteggioInBasso, posizionePunteggioInCentro;
  engine::Ref<engine::Transform> posizioneEsciInAlto, posizioneEsciInBasso, posizioneEsciInCentro;
  engine::Ref<engine::Text> scrittaPuntiROSSO, scrittaPuntiBLU, scrittaPuntiSingle;  // resting scale 0.5
  engine::Ref<engine::GameObject> turnoGiocatoreRosso, turnoGiocatoreRossoBlocco;
  engine::Ref<engine::GameObject> turnoGiocatoreBlu, turnoGiocatoreBluBlocco;
  engine::Ref<engine::RectMask2D> mascheraScrollView;  // the main menu list's mask
  engine::Ref<Cooldown> cooldown;
  engine::Ref<FasciaPunteggi> fasciaPunteggi;
  engine::Color coloreRosso{0.898f, 0.2235f, 0.2078f, 1};  // #E53935
  engine::Color coloreBlu{0.1176f, 0.5333f, 0.898f, 1};     // #1E88E5
  engine::Ref<engine::GameObject> loading;  // small loading indicator over the menu
  engine::Event<> callbackScenaChiusa;      // the main menu is back after a game
  engine::Ref<engine::GameObject> menu;     // the main menu's root
  engine::Ref<engine::GameObject> vittoriaBlu, vittoriaRossa, vittoriaNone;  // victory banners
  engine::Ref<engine::AudioSource> suonoVittoria;

  // ---- run-time state ----
  engine::Ref<engine::GameObject> scenaAttiva;  // the running minigame's root
  std::optional<Gioco> giocoSelezionato;
  bool vinto = false;
  bool showMenuNextLevel = false;
  bool isLoadingScena = false;
  double playStartedAt = 0;  // active time at the start of the game
  std::string trackingDifficulty;
  int trackingLevelNumber = 0;
  std::string trackingPlayType;
  float enteredMenuAt = 0;  // active time at which the menu was last entered
  bool closingScene = false;
  bool animatingGameFinished = false;
  float lastInterstitialAt = 0;         // real time since start-up
  float lastInterstitialHouseAdAt = 0;  // real time since start-up
  bool wasShowingAd = false;
  int redWinsCount = 0, blueWinsCount = 0;  // since the application started
  // How the last game ended (none while it runs); the command-line entry prints it.
  std::optional<GameFinishedState> ultimoFinePartita;
  // How the last game was left before an end: by the player (LeaveCurrentGame, the close button's
  // road) or because its template was refused. Both false again when the next game starts.
  bool giocoLasciato = false;
  bool giocoRifiutato = false;

  // ---- countdown and in-game UI ----
  void AttivaCoolDown(float rotation, std::function<void()> metodoDaChiamareDopoCooldown = nullptr);
  void StopCooldown();
  void TestAttivaCoolDown();
  void Punto(Giocatore giocatore, int punteggio, bool lampeggia = true);
  void PuntoSingle(int punteggio, bool lampeggia = true);
  void Turno(Giocatore giocatore);
  void ChiudiTurni();
  void AttivaMenu(TipoMenuUI tipoMenu = TipoMenuUI::Completo);
  void DisattivaMenu();
  void ShowUIPunteggio(bool single = false);
  void HideUIPunteggio();
  void MostraUIPunteggio() { ShowUIPunteggio(false); }
  void NascondiUIPunteggio() { HideUIPunteggio(); }
  void MettiUIPunteggioInAlto();
  void MettiUIPunteggioInCentro();
  void MettiUIPunteggioInBasso();
  void MettiUIEsciInAlto();
  void MettiUIEsciInCentro();
  void MettiUIEsciInBasso();
  engine::Color PrendiColoreGiocatore(Giocatore giocatore) const;
  void AttivaMask2D();
  void DisattivaMask2D();
  void ShowBannerAd();
  void DestroyBannerAd();
  void SetBannerAdPositions(const engine::Vector3& position);
  void AssegnaPuntoVittoria(Giocatore giocatore);

  // ---- menu to game ----
  void SelezionaScena(const Gioco& gioco);
  void OpenMenuPlayMode();
  void GiocoPlayerVSPlayer();
  void GiocoPlayerVSCPU(Difficolta difficolta);
  void SetCPU(bool cpu) { CPU = cpu; }
  void AttivaScenaSelezionata();

  // ---- game to menu ----
  void ChiudiScena();
  void LeaveCurrentGame();
  // Closes the running game and plays the same entry again once the close has finished; nothing
  // more when the game was not left (already decided, or a tournament's abort screen opened).
  void ResettaScenaAttiva();
  bool IsMenuView() const;
  // A close is running (from its start to the menu's return).
  bool chiusuraInCorso() const { return chiusuraInCorso_; }
  void GarbageCollect();

  // ---- cover and menu input ----
  void AttivaLoader();
  void DisattivaLoader();
  void AttivaLoaderImmediatamente();
  void DisattivaLoaderImmediatamente();
  void ActivateLoading();
  void DeactivateLoading();

  // ---- end of game ----
  void Vittoria(std::optional<Giocatore> giocatore);
  void GameFinishedSingle(GameFinishedState gameFinishedState, bool canShowRatePopup, bool showAnimation);
  void ShowMenuAfterGame();
  void OnShowAdFinished(bool shown, const std::optional<std::string>& adInfo);
  // adsInterstitialsInterval of the remote configuration, 90 when 0 or less.
  float interstitialsInterval() const;
  // At least interstitialsInterval seconds of real time since the last interstitial.
  bool shouldShowAd() const;

  // ---- the frame-stepped routines ----
  engine::Routine ActivateSelectedSceneCo();
  engine::Routine CloseSceneCo(bool canShowAd);
  engine::Routine VictoryCo(std::optional<Giocatore> giocatore);
  engine::Routine GameFinishedCommonCo(GameFinishedState gameFinishedState, bool canShowRatePopup,
                                       std::function<void()> callbackMenuVisisble);
  engine::Routine TryShowAdCo(bool canShowAd);

  // Active time: seconds since start-up without the time spent in the background.
  static double TempoAttivo();
  // Real time since start-up, background included (the ad clocks).
  static float TempoReale();

  // ---- start-up, sessions, menu services (shell/Inizializzazione/ControllerInit.cpp) ----
  int accensioni = 0;        // launches, mirrored in the preference "accensioni"
  float volumeMusica = 0.4f;
  engine::Ref<engine::Transform> singleGamesContainer;  // head of the single-player section
  engine::Ref<engine::ScrollRect> menuScrollView;
  engine::Ref<Menus::BottoneGiocoContainer> gameButtonsContainer, singleGameButtonsContainer;
  engine::Ref<CrossPromotion> crossPromotion;  // offered once per launch when the menu is ready
  int previousSessionCountOnEnterGame = 0;
  engine::Routine InitializeCo();
  engine::Routine InitialueAdManagerCo();
  void OnEnterGame();
  void OnApplicationPause(bool pause) override;
  void Esci();
  // The product's store page; without one set, the toast saying the store is not set.
  void OpenAppStore();
  // Hides the exit toast and opens the more-games view.
  void MostraMoreGames();
  void ScrollToSinglePlayer();
  static void ReflectInit(engine::Reflector<Controller>& r);

  void Awake() override;
  static void Reflect(engine::Reflector<Controller>& r);

 private:
  engine::Routine RiavviaCo();
  void ImpostaInterazioneMenu(bool attiva);
  void RiportaInScala(engine::Text* scritta, int punteggio, bool lampeggia);
  void TracciaFinePartita(bool uscita);

  bool chiusuraInCorso_ = false;  // CloseSceneCo is running
};

}  // namespace Quorvane::Vessaros
