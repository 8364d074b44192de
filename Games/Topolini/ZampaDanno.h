#pragma once
// Marks the trigger area of a cat's paw that catches mice: a mouse whose trigger area meets a
// collider on an object carrying it is stunned.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Topolini {

class ZampaDanno : public engine::Component {
 public:
  static void Reflect(engine::Reflector<ZampaDanno>& r);
};

}  // namespace Quorvane::Vessaros::Topolini
