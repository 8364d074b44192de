/*
 * Stores the advertising choice made on first start and hands the screen back to the loader cover.
 * Both answers go through Close, which blocks further input and starts CloseCo; the coroutine
 * saves the user record, waits for the cover to finish fading in and only then deactivates the
 * panel. The second panel just shows itself and passes its button on to the shell's controller.
 */
#include "shell/Menus/MenuStart.h"

#include "PeltoFramework/Libreria/DateTime.h"
#include "engine/core/GameObject.h"
#include "shared/Models/User.h"
#include "shell/Controller/Controller.h"
#include "shell/Loader/LoaderView.h"

namespace Quorvane::Vessaros::Menus {

using Quorvane::Shared::Loader::LoaderView;

void MenuStart::Start() { canUseBackButton = false; }

void MenuStart::Open() {
  gameObject().SetActive(true);
  if (LoaderView* v = LoaderView::instance.get()) v->FadeOutCover();
  SetInterazione(true);
}

void MenuStart::Close(bool targetedAds) {
  if (chiudendo_) return;  // a second tap while closing changes nothing
  chiudendo_ = true;
  SetInterazione(false);
  StartCoroutine(CloseCo(targetedAds));
}

engine::Routine MenuStart::CloseCo(bool targetedAds) {
  // Saved before the fade, so the choice and its time are already stored if the application ends
  // while the cover is coming in.
  auto* user = Quorvane::Shared::Models::User::instance();
  user->targetedAds = targetedAds;
  user->startConsentGivenAt = PeltoFramework::DateTime::UtcNow();
  user->Save();
  if (LoaderView* v = LoaderView::instance.get()) {
    v->FadeInCover();
    // A Ref instead of the raw pointer: if the view is destroyed during the fade it tests false,
    // and the wait ends rather than reading a dead object.
    engine::Ref<LoaderView> view(v);
    engine::WaitWhile coperta{[view] { return view && view->IsFading(); }};
    co_await coperta;
  }
  // Cleared before the deactivation, so a panel that is opened again accepts a new answer.
  chiudendo_ = false;
  gameObject().SetActive(false);
}

void MenuStart::Reflect(engine::Reflector<MenuStart>& r) {
  r.Method("PlayPressed", &MenuStart::PlayPressed).Method("PlayRejectPressed", &MenuStart::PlayRejectPressed);
}

void MenuUpdateRequired::Open() {
  canUseBackButton = false;
  gameObject().SetActive(true);
}

void MenuUpdateRequired::StorePressed() {
  if (Controller* c = Controller::Instance()) c->OpenAppStore();
}

void MenuUpdateRequired::Reflect(engine::Reflector<MenuUpdateRequired>& r) {
  r.Method("StorePressed", &MenuUpdateRequired::StorePressed);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuStart, Quorvane::Vessaros::Menus::MenuInterfaccia)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuUpdateRequired, Quorvane::Vessaros::Menus::MenuInterfaccia)
