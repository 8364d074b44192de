#pragma once
// The suggestion panel: a free text posted to the maker's server as the form field
// "ValoreCaricato" (application/x-www-form-urlencoded), with a 20 s time-out. The send button
// works from three characters on; the thanks appear only once the server has taken the text,
// and a failed post is logged and leaves the panel open with the text kept so the player may
// send it again.
#include <memory>
#include <string>

#include "PeltoFramework/Libreria/NetworkManager.h"
#include "shell/Menus/MenuInterfaccia.h"

namespace engine {
class Button;
class InputField;
}  // namespace engine

namespace Quorvane::Vessaros::Menus {

class MenuSuggestion : public MenuInterfaccia {
 public:
  static constexpr const char* kPercorso = "/Games/VessaroGames/SuggerimentiVessaros.php";
  static constexpr float kTimeOutSeconds = 20;
  static constexpr int kCaratteriMinimi = 3;

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Button> bottoneInvia;
  engine::Ref<engine::GameObject> ringraziamento;

  MenuSuggestion() { tipoMenu = TipoMenu::Suggerimento; }

  // The suggestion endpoint on the maker's host; empty while the host is not set.
  static std::string Indirizzo();

  void ValidaInputField();
  void Invia();
  void Chiudi() override;
  bool isInvioInCorso() const { return network_ && network_->isCaricandoValore(); }

  void OnEnable() override;
  static void Reflect(engine::Reflector<MenuSuggestion>& r);

 private:
  void Inviato();
  void NonInviato(const std::string& errore);
  engine::ResetOnCopy<std::unique_ptr<NetworkManager>> network_;
};

}  // namespace Quorvane::Vessaros::Menus
