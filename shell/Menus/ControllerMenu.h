#pragma once
// The menu controller of the "Gioco" scene and the small self-closing message panel.
//
// ControllerMenu holds the shell's panels, remembers the open panel (ImpostaMenuAperto is the
// only way it changes), reads the back key once per frame while menu input is allowed, shows the
// exit toast and quits on a second back key. Menu input is blocked (and the full-screen
// `intercettatore` shown) while a panel animates, while the loader cover is shown and while a
// minigame loads.
//
// The back key, each frame:
//   - nothing unless menu input is allowed and the key went down this frame;
//   - with an open panel: its Chiudi when it allows the back key, else nothing at all;
//   - with no open panel: the exit toast; a back key while the toast shows quits (the task goes
//     to the background, the process keeps running).
#include <memory>
#include <string>

#include "PeltoFramework/Base/AudioManager.h"
#include "PeltoFramework/Base/Singleton.h"
#include "PeltoFramework/Base/Traduzione.h"
#include "engine/core/Object.h"
#include "shell/Menus/MenuInterfaccia.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros::Menus {

class MenuToast;

class ControllerMenu : public Singleton<ControllerMenu> {
 public:
  // The mail address that receives game ideas.
  static constexpr const char* kSettingMailSuggerimenti = "links.suggestionMail";

  TipoMenu tipoMenuAperto = TipoMenu::ScrollView;
  engine::Ref<MenuInterfaccia> menuAperto;
  bool interazioneAttiva = false;  // menu input allowed (the back key is read only then)
  bool isInGioco = false;          // a minigame is loading or running

  engine::Ref<MenuInterfaccia> menuDislikeFeedback;
  engine::Ref<MenuInterfaccia> menuEnjoyApp;
  engine::Ref<MenuInterfaccia> menuGiocoSelezionato;  // play-mode panel of the two-player games
  engine::Ref<MenuInterfaccia> menuGiocoSingle;       // play-mode panel of the single-player games
  engine::Ref<MenuInterfaccia> menuHouseAd;
  engine::Ref<MenuInterfaccia> menuOpzioni;
  engine::Ref<MenuInterfaccia> menuSingleGameNextLevel;
  engine::Ref<MenuInterfaccia> menuRateValutaApp;
  engine::Ref<MenuInterfaccia> menuRateApp;
  engine::Ref<MenuInterfaccia> menuRateAppV4;
  engine::Ref<MenuInterfaccia> menuUpdateRequired;
  engine::Ref<MenuInterfaccia> menuSelettoreDifficolta;
  engine::Ref<MenuInterfaccia> menuSuggerimenti;
  engine::Ref<MenuToast> menuToast;
  engine::Ref<MenuInterfaccia> menuTutorialVideo;

  ClipAudio suonoAbbaio;
  engine::Ref<engine::GameObject> intercettatore;  // swallows every touch while input is blocked
  engine::Ref<engine::Canvas> canvasScrollView;    // the canvas of the main game list
  engine::Ref<engine::GameObject> toastUscita;     // the exit toast
  engine::Ref<engine::CanvasGroup> gruppoPannelli;  // the panels: hidden and untouchable while a minigame runs

  void ImpostaMenuAperto(MenuInterfaccia* menu);
  void SetInterazioneAttiva(bool valore);
  // Enables or disables the game list's canvas; disabling also hides the exit toast.
  void SetSfondoAttivo(bool valore);
  // Quits when the exit toast shows; otherwise shows it.
  void CompariToastUscita();
  bool IsToastUscitaAttivo() const;
  void ApriMenuOpzioni();
  void OpenMenuTutorialVideo();
  // Hands the system a mail link to the address that receives game ideas.
  void ApriMenuSuggerimenti();
  void PulsanteMarbeckoTiRingrazia();
  void OpenMenuToast(const StringaTradotta& message);
  // The back key's step (run each frame from Update).
  void GestisciTastoIndietro();

  // The mail link ApriMenuSuggerimenti opens for `address`.
  static std::string MailSuggerimenti(const std::string& address);

  void Awake() override;
  void Update() override;
  static void Reflect(engine::Reflector<ControllerMenu>& r);
};

// A message panel that appears, waits 5 s of game time and disappears by itself. It never becomes
// the open panel and never blocks input.
class MenuToast : public MenuInterfaccia {
 public:
  engine::Ref<engine::Text> toastText;

  void Open(const StringaTradotta& message);
  void Open(const std::string& message);

  void OnDisable() override;
  static void Reflect(engine::Reflector<MenuToast>& r);

 private:
  engine::Routine CloseCo();
};

}  // namespace Quorvane::Vessaros::Menus
