/*
 * Lists the ball's controller reference as a reflected field and registers the component with the
 * engine.
 */
#include "Games/Pinball/PallaPinball.h"

#include "Games/Pinball/ControllerPinball.h"

namespace Quorvane::Vessaros::Pinball {

void PallaPinball::Reflect(engine::Reflector<PallaPinball>& r) { ENGINE_FIELDS(r, controllerLivello); }

}  // namespace Quorvane::Vessaros::Pinball

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pinball::PallaPinball, engine::Component)
