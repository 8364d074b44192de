#include "shell/Promozione/MenuHouseAd.h"

namespace Quorvane::Vessaros {

void MenuHouseAd::Open(float secondi, std::function<void()> callback) {
  secondiChiusura = secondi;
  Entra(std::move(callback));
}

void MenuHouseAd::Reflect(engine::Reflector<MenuHouseAd>& r) { ENGINE_FIELDS(r, secondiChiusura); }

}  // namespace Quorvane::Vessaros

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::MenuHouseAd, Quorvane::Vessaros::Menus::MenuInterfaccia)
