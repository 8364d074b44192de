/*
 * Copies the current graphics and audio settings into the options sliders, and closes the panel
 * back to no open panel.
 */
#include "shell/Menus/MenuOpzioni.h"

#include "PeltoFramework/Base/OpzioniManager.h"
#include "engine/platform/Device.h"
#include "engine/ui/Slider.h"
#include "shell/Menus/ControllerMenu.h"

namespace Quorvane::Vessaros::Menus {

void MenuOpzioni::ImpostaSlider() {
  // The range is set before the value, so the frame-rate limit is written against the display's
  // own maximum.
  if (sliderFPSmassimi) sliderFPSmassimi->SetMaxValue(static_cast<float>(engine::Device::RefreshRate()));
  OpzioniManager* opzioni = OpzioniManager::Instance();
  if (!opzioni) return;
  // Loads the settings if either group is missing. Each group is tested again below, so one that
  // is still absent leaves its sliders as they are.
  if (!opzioni->opzioniGrafiche || !opzioni->opzioniAudio) opzioni->CaricaImpostazioni();
  // Written without notification, so that showing a setting does not run the setters bound to the
  // slider.
  if (sliderFPSmassimi && opzioni->opzioniGrafiche)
    sliderFPSmassimi->SetValueWithoutNotify(static_cast<float>(opzioni->opzioniGrafiche->fpsMassimi));
  if (sliderRisoluzione && opzioni->opzioniGrafiche)
    sliderRisoluzione->SetValueWithoutNotify(opzioni->opzioniGrafiche->renderScale);
  if (sliderVolume && opzioni->opzioniAudio) sliderVolume->SetValueWithoutNotify(opzioni->opzioniAudio->volume);
}

void MenuOpzioni::Chiudi() {
  Esci();
  if (ControllerMenu::IsCreato()) ControllerMenu::Instance()->ImpostaMenuAperto(nullptr);
}

void MenuOpzioni::Reflect(engine::Reflector<MenuOpzioni>& r) {
  ENGINE_FIELDS(r, sliderVolume, sliderRisoluzione, sliderFPSmassimi);
  r.Method("ImpostaSlider", &MenuOpzioni::ImpostaSlider);
}

}  // namespace Quorvane::Vessaros::Menus

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Menus::MenuOpzioni, Quorvane::Vessaros::Menus::MenuInterfaccia)
