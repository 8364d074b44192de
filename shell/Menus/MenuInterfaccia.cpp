/*
 * Gives the panels their shared way to appear and disappear. Entra and Esci both block input,
 * start the transition and allow input again in its end callback. The callbacks hold a reference
 * that is tested before use, since a panel can be destroyed while it animates.
 */
#include "shell/Menus/MenuInterfaccia.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "shell/Menus/ControllerMenu.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Menus {

const char* NomeTipoMenu(TipoMenu t) {
  switch (t) {
    case TipoMenu::GiocoSelezionato: return "GiocoSelezionato";
    case TipoMenu::Opzioni: return "Opzioni";
    case TipoMenu::Other: return "Other";
    case TipoMenu::ScrollView: return "ScrollView";
    case TipoMenu::SelettoreDifficolta: return "SelettoreDifficolta";
    case TipoMenu::Suggerimento: return "Suggerimento";
  }
  // Reached only by a number outside the enum, such as one cast from an int.
  return "?";
}

void MenuInterfaccia::Awake() {
  // Authored panels usually leave both references to be taken from their own object.
  if (!transizione || !canvasGroup) {
    // PrendiReferences overwrites both references, so the authored ones are saved and put back.
    // With only the transition authored, that one is kept and just the canvas group comes from the
    // object.
    Transizione* t = transizione.get();
    engine::CanvasGroup* g = canvasGroup.get();
    PrendiReferences();
    if (t) transizione = engine::Ref<Transizione>(t);
    if (g) canvasGroup = engine::Ref<engine::CanvasGroup>(g);
  }
}

void MenuInterfaccia::PrendiReferences() {
  transizione = engine::Ref<Transizione>(gameObject().GetComponent<Transizione>());
  canvasGroup = engine::Ref<engine::CanvasGroup>(gameObject().GetComponent<engine::CanvasGroup>());
}

ControllerMenu* MenuInterfaccia::controllerMenu() const { return ControllerMenu::Instance(); }

void MenuInterfaccia::Entra(std::function<void()> callback) {
  if (ControllerMenu::IsCreato()) {
    ControllerMenu* cm = ControllerMenu::Instance();
    if (cm->toastUscita) cm->toastUscita->SetActive(false);
    cm->ImpostaMenuAperto(this);
  }
  SetInterazione(false);
  engine::Ref<MenuInterfaccia> self(this);
  TransizioneExtensionMethod::Appari(&gameObject(), [self, callback] {
    // If the panel is gone, the caller's callback is skipped too; in Esci it still runs.
    if (!self) return;
    self->SetInterazione(true);
    if (callback) callback();
  });
}

void MenuInterfaccia::Esci(std::function<void()> callback) {
  SetInterazione(false);
  engine::Ref<MenuInterfaccia> self(this);
  TransizioneExtensionMethod::Scompari(&gameObject(), true, [self, callback] {
    if (self) self->SetInterazione(true);
    if (callback) callback();
  });
}

void MenuInterfaccia::SetInterazione(bool valore) {
  if (canvasGroup) canvasGroup->interactable = valore;
  // This is one shared flag, not a count of blockers: the latest call from any panel decides.
  if (ControllerMenu* cm = controllerMenu()) cm->SetInterazioneAttiva(valore);
}

void MenuInterfaccia::Reflect(engine::Reflector<MenuInterfaccia>& r) {
  ENGINE_FIELDS(r, tipoMenu, canUseBackButton, transizione, canvasGroup);
  // Chiudi is virtual, so a call through this base pointer still reaches the panel's own override.
  r.Method("Chiudi", &MenuInterfaccia::Chiudi).Method("PrendiReferences", &MenuInterfaccia::PrendiReferences);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_ENUM(Quorvane::Vessaros::Menus::TipoMenu)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuInterfaccia, engine::Component)
