/*
 * Replaces only the action of PowerView; when the button can be pressed follows the base class
 * rules.
 */
#pragma once
// The complete power's button.
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/PowerView.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

class CompletePowerView : public PowerView {
 public:
  bool PerformAction() override;
  static void Reflect(engine::Reflector<CompletePowerView>&) {}
};

}  // namespace Quorvane::Vessaros::TapMatch::Game::View
