/*
 * Builds the text to share, remembers it and hands it to the clipboard, then asks the menu
 * controller for a toast. The remembered copy is set first, so UltimoCondiviso answers even when
 * the clipboard fails.
 */
#include "shell/Promozione/Sharing.h"

#include <SDL.h>

#include "PeltoFramework/Base/Log.h"
#include "engine/services/Analytics.h"
#include "engine/store/Settings.h"
#include "shell/Menus/ControllerMenu.h"

namespace Quorvane::Vessaros {

namespace {
std::string& Ultimo() {
  static std::string testo;
  return testo;
}
}  // namespace

std::string Sharing::Contenuto() {
  return std::string(kOggetto) + "\n" + kTesto + engine::Settings::Get(kSettingPaginaWeb);
}

const std::string& Sharing::UltimoCondiviso() { return Ultimo(); }

void Sharing::Share() {
  engine::AnalyticsService::Instance().LogEvent("PulsanteSharePremuto");
  Ultimo() = Contenuto();
  // The clipboard belongs to SDL's video subsystem, so a headless run skips the call;
  // SDL_SetClipboardText returns 0 on success.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(Ultimo().c_str()) != 0)
    Shared::Log::Warning(std::string("Sharing: the clipboard refused the text: ") + SDL_GetError());
  if (Menus::ControllerMenu::IsCreato()) Menus::ControllerMenu::Instance()->OpenMenuToast(stringa_Copiato);
}

void Sharing::Reflect(engine::Reflector<Sharing>& r) {
  ENGINE_FIELDS(r, stringa_Copiato);
  r.Method("Share", &Sharing::Share);
}

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Sharing, engine::Component)
