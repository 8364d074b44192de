#pragma once
// A diagnostic probe: each frame it asks what lies within `raggio` of its object on the layers of
// `layer`, and keeps no answer. The game does not depend on it.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Topolini {

class ProvaContactFilter : public engine::Component {
 public:
  int layer = 0;  // layer mask
  float raggio = 1;

  void Update() override;
  static void Reflect(engine::Reflector<ProvaContactFilter>& r);
};

}  // namespace Quorvane::Vessaros::Topolini
