/*
 * Lets the reshuffle power act through the live controller instance; with no controller, or when
 * the reshuffle reports failure, the result is false and no use is counted.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/ReshufflePowerView.h"

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/ReshufflePowerController.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

bool ReshufflePowerView::PerformAction() {
  Controllers::ReshufflePowerController* c = Controllers::ReshufflePowerController::instance;
  return c && c->PerformReshuffle();
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::View::ReshufflePowerView,
                          Quorvane::Vessaros::TapMatch::Game::View::PowerView)
