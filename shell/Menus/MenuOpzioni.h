#pragma once
// The options panel: sliders for the frame-rate limit, the render scale and the volume. What a
// slider changes when moved is authored (bound to the settings manager's setters); opening the
// panel sets the sliders from the current settings.
#include "shell/Menus/MenuInterfaccia.h"

namespace engine {
class Slider;
}

namespace Quorvane::Vessaros::Menus {

class MenuOpzioni : public MenuInterfaccia {
 public:
  engine::Ref<engine::Slider> sliderVolume;
  engine::Ref<engine::Slider> sliderRisoluzione;
  engine::Ref<engine::Slider> sliderFPSmassimi;

  MenuOpzioni() { tipoMenu = TipoMenu::Opzioni; }

  // The frame-rate slider's maximum becomes the display's refresh rate; each slider takes its
  // setting (frame-rate limit, render scale, global volume).
  void ImpostaSlider();
  void Chiudi() override;

  static void Reflect(engine::Reflector<MenuOpzioni>& r);
};

}  // namespace Quorvane::Vessaros::Menus
