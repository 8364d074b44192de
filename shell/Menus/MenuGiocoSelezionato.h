#pragma once
// The panels on the road from a game button to a game:
// - MenuGiocoSelezionato, the play-mode panel (one authored layout for the two-player games, one
//   for the single-player games): the entry's header picture, colour, translated name and
//   description, the level badge and the tutorial button; its buttons start a game against a
//   person, or against the computer through the difficulty panel (straight at Easy for an entry
//   that skips the difficulty);
// - MenuTutorialVideo, the entry's tutorial video;
// - MenuSingleGameNextLevel, offered after a single-player win: play the next level.
// Back from any of them leaves no panel open (the play-mode and next-level panels also enable
// the game list again).
#include <string>

#include "PeltoFramework/Base/Traduzione.h"
#include "engine/platform/Application.h"
#include "shell/Catalogo/Gioco.h"
#include "shell/Menus/MenuInterfaccia.h"

class VideoStreaming;
namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Quorvane::Vessaros::Menus {

class MenuSelettoreDifficolta;
class MenuTutorialVideo;

class MenuGiocoSelezionato : public MenuInterfaccia {
 public:
  engine::Ref<engine::Image> immagineBanner;
  engine::Ref<engine::Image> immagineBannerMirror;
  engine::Ref<engine::Image> immagineMaschera;
  engine::Ref<Traduzione_UI> scrittaTitolo;
  engine::Ref<Traduzione_UI> scrittaDescrizione;
  engine::Ref<engine::GameObject> pulsanteTutorial;
  engine::Ref<engine::GameObject> levelNumber;  // the level badge (may be absent)
  engine::Ref<engine::Text> levelNumberText;
  engine::Ref<MenuSelettoreDifficolta> menuSelettoreDifficolta;
  engine::Ref<MenuTutorialVideo> menuTutorialVideo;
  engine::SystemLanguage lingua = engine::SystemLanguage::English;

  MenuGiocoSelezionato() { tipoMenu = TipoMenu::GiocoSelezionato; }

  // The single-player panel when the shell's selected entry is single-player, else the
  // two-player one (the argument is not consulted: the shell sets its selection first).
  static MenuGiocoSelezionato* GetInstanceByGameInfo(const Gioco* gioco);

  void Initialize(const Gioco& gioco);
  void PremiPulsanteVSHuman();
  void PremiPulsanteVSCPU();
  void Chiudi() override;

  void Start() override;
  static void Reflect(engine::Reflector<MenuGiocoSelezionato>& r);
};

class MenuTutorialVideo : public MenuInterfaccia {
 public:
  engine::Ref<engine::Image> immagineBanner;
  engine::Ref<engine::Image> immagineBannerMirror;
  engine::Ref<engine::Image> immagineMaschera;
  engine::Ref<engine::Image> backgroundImage;
  engine::Ref<Traduzione_UI> gameName;
  engine::Ref<VideoStreaming> videoStreaming;

  void Initialize(const Gioco& gioco);
  void Chiudi() override;
  static void Reflect(engine::Reflector<MenuTutorialVideo>& r);
};

class MenuSingleGameNextLevel : public MenuInterfaccia {
 public:
  engine::Ref<engine::Image> immagineBanner;
  engine::Ref<Traduzione_UI> scrittaTitolo;
  engine::Ref<engine::GameObject> levelNumber;
  engine::Ref<engine::Text> levelNumberText;
  engine::ResetOnCopy<std::optional<Gioco>> gioco;  // the entry shown, set by Initialize

  void Initialize(const Gioco& gioco);
  // The same game again at the shell's current setting; an entry that is not single-player is a
  // catalogue error ("Unsupported game mode!", logged) and nothing starts.
  void PlayPressed();
  void ClosePressed() { Chiudi(); }
  void Chiudi() override;
  static void Reflect(engine::Reflector<MenuSingleGameNextLevel>& r);
};

// Writes a translated string into a translated text and shows it in the system language.
void ScriviTraduzione(Traduzione_UI* testo, const StringaTradotta& stringa);
// The level badge: shown with the number when the entry's level is above 0.
void MostraLivello(engine::GameObject* badge, engine::Text* testo, const std::string& id);

}  // namespace Quorvane::Vessaros::Menus
