#pragma once
// The piece of cheese the mice run for. Each time it becomes active its wedge (and the shadow
// under it) takes a new turn, 90 degrees plus up to `variazioneAngolo` either way, and its
// collision shape is switched on, so every new cheese can be eaten. Scompari plays its
// disappear transition (which deactivates it at the end) with the shape already off, so one
// cheese is eaten once.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

class Transizione;

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::Topolini {

class FormaggioTopolini : public engine::Component {
 public:
  float variazioneAngolo = 15;  // degrees
  engine::Ref<Transizione> transizione;
  engine::Ref<engine::Collider2D> myCollider;
  engine::Ref<engine::Transform> mesh, ombra;

  void OnEnable() override;
  void Scompari();

  static void Reflect(engine::Reflector<FormaggioTopolini>& r);
};

}  // namespace Quorvane::Vessaros::Topolini
