#pragma once
// The base of every menu panel of the shell, and the kinds of panel.
//
// A panel appears with Entra and leaves with Esci, through its own Transizione (plain activation
// when it has none); menu input is blocked from the start of either animation to its end. Entra
// also makes the panel the menu controller's open panel and hides the exit toast; Esci leaves the
// open panel alone: each panel's Chiudi decides what is open afterwards. Chiudi is also what the
// back key runs on the open panel. While the "Gioco" scene is not loaded there is no menu
// controller: Entra then only animates and SetInterazione only sets the panel's canvas group.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

class Transizione;
namespace engine {
class CanvasGroup;
}

namespace Quorvane::Vessaros::Menus {

class ControllerMenu;

enum class TipoMenu : int {
  GiocoSelezionato = 0,
  Opzioni = 1,
  Other = 2,
  ScrollView = 3,  // no panel open: the player is on the game list
  SelettoreDifficolta = 4,
  Suggerimento = 5,
};
const char* NomeTipoMenu(TipoMenu t);

class MenuInterfaccia : public engine::Component {
 public:
  TipoMenu tipoMenu = TipoMenu::Other;
  bool canUseBackButton = true;  // the back key may close the panel while it is the open panel
  engine::Ref<Transizione> transizione;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // Opens the panel; the callback (may be empty) runs once it has appeared.
  virtual void Entra(std::function<void()> callback = nullptr);
  // Plays the disappear animation and leaves the panel inactive; the callback runs at its end.
  void Esci(std::function<void()> callback = nullptr);
  // The panel's own close (also the back key's); the base does nothing.
  virtual void Chiudi() {}
  // The canvas group's interactable flag and, when the menu controller exists, menu input.
  void SetInterazione(bool valore);
  // Takes the Transizione and the CanvasGroup of the panel's own object.
  void PrendiReferences();
  // The menu controller singleton (null, after the singleton's warning, without "Gioco").
  ControllerMenu* controllerMenu() const;

  void Awake() override;
  static void Reflect(engine::Reflector<MenuInterfaccia>& r);
};

}  // namespace Quorvane::Vessaros::Menus
