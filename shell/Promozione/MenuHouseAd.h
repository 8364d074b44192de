#pragma once
// The house ad: a full-screen panel promoting the maker's other apps, shown after a game when no
// interstitial is ready; its close button appears after a countdown.
#include <functional>

#include "shell/Menus/MenuInterfaccia.h"

namespace Quorvane::Vessaros {

class MenuHouseAd : public Menus::MenuInterfaccia {
 public:
  float secondiChiusura = 5;  // the close countdown of the last Open

  // Opens the panel with a close countdown of `secondiChiusura` seconds; the callback runs when
  // it has appeared.
  void Open(float secondiChiusura, std::function<void()> callback);

  static void Reflect(engine::Reflector<MenuHouseAd>& r);
};

}  // namespace Quorvane::Vessaros
