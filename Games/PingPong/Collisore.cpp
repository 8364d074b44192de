/*
 * Reflects and registers the tag that Pallina reads to tell which racket or table it touched.
 */
#include "Games/PingPong/Collisore.h"

namespace Quorvane::Vessaros::PingPong {

void Collisore::Reflect(engine::Reflector<Collisore>& r) { ENGINE_FIELDS(r, tipoCollisore); }

}  // namespace Quorvane::Vessaros::PingPong

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::PingPong::Collisore, engine::Component)
