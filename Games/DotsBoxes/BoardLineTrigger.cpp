/*
 * Exposes OnTouchEnd by name through reflection; the method passes a lifted finger on as
 * OnTouchTrigger.
 */
#include "Games/DotsBoxes/BoardLineTrigger.h"

namespace Quorvane::Vessaros::DotsBoxes {

void BoardLineTrigger::Reflect(engine::Reflector<BoardLineTrigger>& r) {
  r.Method("OnTouchEnd", &BoardLineTrigger::OnTouchEnd);
}

}  // namespace Quorvane::Vessaros::DotsBoxes

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::DotsBoxes::BoardLineTrigger, engine::Component)
