/*
 * Exposes the ball's type to reflection and registers the tag as a component.
 */
#include "Games/Pool/TagPallaBiliardo.h"

namespace Quorvane::Vessaros::Pool {

void TagPallaBiliardo::Reflect(engine::Reflector<TagPallaBiliardo>& r) { ENGINE_FIELDS(r, tipoPalla); }

}  // namespace Quorvane::Vessaros::Pool

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Pool::TagPallaBiliardo, engine::Component)
