/*
 * Forwards the complete power's action to the live CompletePowerController and returns false when
 * there is none; the choice of tiles is entirely the controller's.
 */
#include "Games/Separate/64_TAPMATCH/TapMatch/Game/View/CompletePowerView.h"

#include "Games/Separate/64_TAPMATCH/TapMatch/Game/Controllers/CompletePowerController.h"

namespace Quorvane::Vessaros::TapMatch::Game::View {

bool CompletePowerView::PerformAction() {
  if (Controllers::CompletePowerController* c = Controllers::CompletePowerController::instance) {
    c->PerformComplete();
    return true;
  }
  return false;
}

}  // namespace Quorvane::Vessaros::TapMatch::Game::View

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::TapMatch::Game::View::CompletePowerView,
                          Quorvane::Vessaros::TapMatch::Game::View::PowerView)
