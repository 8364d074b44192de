/*
 * Posts the typed text to the server and reacts to the outcome. ValidaInputField decides whether
 * the button can be pressed, Invia starts the post, and one of two callbacks ends it: success
 * closes the panel and brings up the thanks, failure logs the error and checks the button again.
 */
#include "shell/Menus/MenuSuggestion.h"

#include "PeltoFramework/Base/Log.h"
#include "engine/store/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "shell/Menus/ControllerMenu.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Menus {

using Quorvane::Shared::Log;

std::string MenuSuggestion::Indirizzo() {
  const std::string host = engine::Settings::Get(NetworkManager::kHostSetting);
  return host.empty() ? std::string() : host + kPercorso;
}

void MenuSuggestion::OnEnable() {
  if (bottoneInvia) bottoneInvia->SetInteractable(false);
  if (inputField) inputField->SetTextWithoutNotify("");
}

void MenuSuggestion::ValidaInputField() {
  if (!bottoneInvia || !inputField) return;
  // Both conditions must hold: "ab" leaves the button off, "abc" turns it on, and typing while a
  // post is running cannot turn it back on.
  bottoneInvia->SetInteractable(static_cast<int>(inputField->text().size()) >= kCaratteriMinimi && !isInvioInCorso());
}

void MenuSuggestion::Invia() {
  if (!inputField || isInvioInCorso()) return;
  const std::string indirizzo = Indirizzo();
  if (indirizzo.empty()) {
    Log::Warning("MenuSuggestion: no suggestion address is set, nothing is sent");
    return;
  }
  // Created on the first send and then kept, because isInvioInCorso asks this same object whether
  // a post is running.
  if (!network_) network_ = std::make_unique<NetworkManager>(this);
  if (bottoneInvia) bottoneInvia->SetInteractable(false);
  // The answer may arrive after the panel is gone, so each callback tests this Ref before touching
  // the panel.
  engine::Ref<MenuSuggestion> self(this);
  network_->CaricaValore(
      indirizzo, inputField->text(), [self](const std::string&) { if (self) self->Inviato(); },
      [self](const std::string& errore) { if (self) self->NonInviato(errore); }, kTimeOutSeconds);
}

void MenuSuggestion::Inviato() {
  Chiudi();
  if (ringraziamento) TransizioneExtensionMethod::Appari(ringraziamento.get());
}

void MenuSuggestion::NonInviato(const std::string& errore) {
  Log::Warning("MenuSuggestion: the suggestion was not sent: " + errore);
  // Runs the check again rather than switching the button on outright, so the length rule still
  // holds for text edited in the meantime.
  ValidaInputField();
}

void MenuSuggestion::Chiudi() {
  Esci();
  if (ControllerMenu::IsCreato()) ControllerMenu::Instance()->ImpostaMenuAperto(nullptr);
}

void MenuSuggestion::Reflect(engine::Reflector<MenuSuggestion>& r) {
  ENGINE_FIELDS(r, inputField, bottoneInvia, ringraziamento);
  r.Method("ValidaInputField", &MenuSuggestion::ValidaInputField).Method("Invia", &MenuSuggestion::Invia);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuSuggestion, Quorvane::Vessaros::Menus::MenuInterfaccia)
