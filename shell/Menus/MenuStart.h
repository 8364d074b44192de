#pragma once
// The consent panel of the first start, in the "Loader" scene: accept personalised advertising
// or go on without it. The choice and its UTC time are stored in the user record; the panel then
// brings the loader cover back and deactivates itself, which is what the start-up waits for. The
// back key never closes it. MenuUpdateRequired is the panel that stops a run whose version the
// remote configuration marks as expired: it stays open, offering only the store page.
#include "engine/core/Routine.h"
#include "shell/Menus/MenuInterfaccia.h"

namespace Quorvane::Vessaros::Menus {

class MenuStart : public MenuInterfaccia {
 public:
  void Open();
  void PlayPressed() { Close(true); }
  void PlayRejectPressed() { Close(false); }
  void Close(bool targetedAds);

  void Start() override;
  static void Reflect(engine::Reflector<MenuStart>& r);

 private:
  engine::Routine CloseCo(bool targetedAds);
  bool chiudendo_ = false;
};

class MenuUpdateRequired : public MenuInterfaccia {
 public:
  void Open();
  void StorePressed();
  static void Reflect(engine::Reflector<MenuUpdateRequired>& r);
};

}  // namespace Quorvane::Vessaros::Menus
