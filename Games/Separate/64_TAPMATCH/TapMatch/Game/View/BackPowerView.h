#pragma once
// The back power's button: it also needs an unsolved tile resting in the tray.
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

class BackPowerView : public PowerView {
 public:
  bool GetButtonIsInteractable() const override;
  bool PerformAction() override;
  static void Reflect(engine::Reflector<BackPowerView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::View
