#pragma once
// The reshuffle power's button: a use counts only when a new deal was kept.
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

class ReshufflePowerView : public PowerView {
 public:
  bool PerformAction() override;
  static void Reflect(engine::Reflector<ReshufflePowerView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::View
