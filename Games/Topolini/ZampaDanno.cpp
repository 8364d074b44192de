/*
 * Registers a component without data, which Topolino looks up by type.
 */
#include "Games/Topolini/ZampaDanno.h"

namespace Quorvane::Vessaros::Topolini {

void ZampaDanno::Reflect(engine::Reflector<ZampaDanno>&) {}

}  // namespace Quorvane::Vessaros::Topolini

ENGINE_REGISTER_COMPONENT(Quorvane::Vessaros::Topolini::ZampaDanno, engine::Component)
