#pragma once
// A waypoint area of the dung beetles' field: a computer beetle standing inside it heads for the
// position of `posizione`.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Stercorari {

class WaypontStercorari : public engine::Component {
 public:
  engine::Ref<engine::Transform> posizione;
  static void Reflect(engine::Reflector<WaypontStercorari>& r) { ENGINE_FIELDS(r, posizione); }
};

}  // namespace Quorvane::Vessaros::Stercorari
