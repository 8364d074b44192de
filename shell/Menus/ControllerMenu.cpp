/*
 * Keeps the shell's single record of which panel is open and whether menu input is allowed, and
 * acts on the back key from that record. Panels report here when they open or close, and their
 * animations switch the input flag off and on again. Update applies the in-game flag to the panel
 * group, then handles the back key, which goes to the open panel first and to the exit toast only
 * when no panel is open. The message toast shares the panel base but appears without Entra, so it
 * touches neither the record nor the input flag.
 */
#include "shell/Menus/ControllerMenu.h"

#include "shell/Controller/Uri.h"
#include "shell/Promozione/MoreGames.h"

#include "PeltoFramework/Base/Log.h"
#include "PeltoFramework/Libreria/ApplicationUtil.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/store/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "toolkit/Interfaccia/Transizione.h"

namespace Quorvane::Vessaros::Menus {

void ControllerMenu::Awake() {
  // A second instance stops here, so it cannot switch the touch blocker according to its own flag.
  if (!CreaSingleton()) return;
  if (intercettatore) intercettatore->SetActive(!interazioneAttiva);
}

void ControllerMenu::Update() {
  // The panel that started a minigame stays the open panel, out of sight behind the game.
  if (gruppoPannelli) {
    // Written every frame from the flag, so setting isInGioco is enough, and an alpha set
    // elsewhere on this group lasts only until the next Update. The flag does not stop the back
    // key: only interazioneAttiva does.
    gruppoPannelli->alpha = isInGioco ? 0.0f : 1.0f;
    gruppoPannelli->blocksRaycasts = !isInGioco;
  }
  GestisciTastoIndietro();
}

void ControllerMenu::GestisciTastoIndietro() {
  if (!interazioneAttiva || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // An open panel uses up the press even when it refuses to close. The return also matters after
  // Chiudi has cleared the record: without it, the press that closes the options panel would go on
  // to show the exit toast.
  if (MenuInterfaccia* aperto = menuAperto.get()) {
    if (aperto->canUseBackButton) aperto->Chiudi();
    return;
  }
  // A more-games view closes itself on the back key.
  if (MoreGames::IsAttivo()) return;
  CompariToastUscita();
}

void ControllerMenu::ImpostaMenuAperto(MenuInterfaccia* menu) {
  menuAperto = engine::Ref<MenuInterfaccia>(menu);
  // Reference and kind change together here. Null stands for the game list, so the kind then
  // becomes ScrollView.
  tipoMenuAperto = menu ? menu->tipoMenu : TipoMenu::ScrollView;
}

void ControllerMenu::SetInterazioneAttiva(bool valore) {
  interazioneAttiva = valore;
  if (intercettatore) intercettatore->SetActive(!valore);
}

void ControllerMenu::SetSfondoAttivo(bool valore) {
  if (canvasScrollView) canvasScrollView->SetEnabled(valore);
  // Enabling the canvas again does not bring the toast back.
  if (!valore && toastUscita) toastUscita->SetActive(false);
}

void ControllerMenu::CompariToastUscita() {
  // The toast's own active state is the only memory of the first press. Whatever hides it, such as
  // a panel's Entra or SetSfondoAttivo(false), makes the next press count as a first one again.
  if (IsToastUscitaAttivo()) {
    Quorvane::Shared::Log::Info("ControllerMenu: second back key on the exit toast, the task goes to the background");
    Quorvane::Shared::Utils::ApplicationUtil::SafeQuit();
    return;
  }
  if (toastUscita) TransizioneExtensionMethod::Appari(toastUscita.get());
}

bool ControllerMenu::IsToastUscitaAttivo() const { return toastUscita && toastUscita->activeSelf(); }

void ControllerMenu::ApriMenuOpzioni() {
  if (!menuOpzioni) return;
  menuOpzioni->Entra();
  ImpostaMenuAperto(menuOpzioni.get());
}

void ControllerMenu::OpenMenuTutorialVideo() {
  if (!menuTutorialVideo) return;
  menuTutorialVideo->Entra();
  ImpostaMenuAperto(menuTutorialVideo.get());
}

std::string ControllerMenu::MailSuggerimenti(const std::string& address) {
  // Only the subject is escaped, since it contains a space; the address goes in exactly as
  // configured.
  return "mailto:" + address + "?subject=" + EscapeUri("Game suggestion");
}

void ControllerMenu::ApriMenuSuggerimenti() {
  const std::string address = engine::Settings::Get(kSettingMailSuggerimenti);
  if (address.empty()) {
    Quorvane::Shared::Log::Warning("ControllerMenu: no mail address for game ideas is set");
    return;
  }
  engine::Application::OpenURL(MailSuggerimenti(address));
}

void ControllerMenu::PulsanteMarbeckoTiRingrazia() {
  if (AudioManager* a = AudioManager::Instance()) a->Play(suonoAbbaio, 1, 0.1f, 1, 0, false, true);
}

void ControllerMenu::OpenMenuToast(const StringaTradotta& message) {
  if (menuToast) menuToast->Open(message);
}

void ControllerMenu::Reflect(engine::Reflector<ControllerMenu>& r) {
  ENGINE_FIELDS(r, tipoMenuAperto, interazioneAttiva, isInGioco, menuDislikeFeedback, menuEnjoyApp,
                menuGiocoSelezionato, menuGiocoSingle, menuHouseAd, menuOpzioni, menuSingleGameNextLevel,
                menuRateValutaApp, menuRateApp, menuRateAppV4, menuUpdateRequired, menuSelettoreDifficolta,
                menuSuggerimenti, menuToast, menuTutorialVideo, suonoAbbaio, intercettatore, canvasScrollView,
                toastUscita, gruppoPannelli);
  r.Method("SetSfondoAttivo", &ControllerMenu::SetSfondoAttivo)
      .Method("SetInterazioneAttiva", &ControllerMenu::SetInterazioneAttiva)
      .Method("CompariToastUscita", &ControllerMenu::CompariToastUscita)
      .Method("ApriMenuOpzioni", &ControllerMenu::ApriMenuOpzioni)
      .Method("OpenMenuTutorialVideo", &ControllerMenu::OpenMenuTutorialVideo)
      .Method("ApriMenuSuggerimenti", &ControllerMenu::ApriMenuSuggerimenti)
      .Method("PulsanteMarbeckoTiRingrazia", &ControllerMenu::PulsanteMarbeckoTiRingrazia);
}

// ---- MenuToast ----

void MenuToast::Open(const StringaTradotta& message) { Open(message.GetStringaTradotta()); }

void MenuToast::Open(const std::string& message) {
  if (toastText) toastText->text = message;
  engine::Ref<MenuToast> self(this);
  // The wait starts in the callback, once the toast has appeared, so the five seconds do not
  // include the appear animation. The reference is tested because the panel may be gone by then.
  TransizioneExtensionMethod::Appari(&gameObject(), [self] {
    if (self) self->StartCoroutine(self->CloseCo());
  });
}

engine::Routine MenuToast::CloseCo() {
  co_await engine::WaitForSeconds{5};
  TransizioneExtensionMethod::Scompari(&gameObject(), true);
}

void MenuToast::OnDisable() {
  // Hidden with its parent: stay hidden when the parent shows again.
  if (gameObject().activeSelf()) gameObject().SetActive(false);
}

void MenuToast::Reflect(engine::Reflector<MenuToast>& r) { ENGINE_FIELDS(r, toastText); }

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::ControllerMenu, engine::Component)
ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuToast, Quorvane::Vessaros::Menus::MenuInterfaccia)
