#pragma once
// Tags an object the ping-pong ball can strike: one of the two rackets or the table.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::PingPong {

enum class TipoCollisore { RacchettaNord = 0, RacchettaSud = 1, Tavolo = 2 };

class Collisore : public engine::Component {
 public:
  TipoCollisore tipoCollisore = TipoCollisore::Tavolo;

  static void Reflect(engine::Reflector<Collisore>& r);
};

}  // namespace Quorvane::Vessaros::PingPong
