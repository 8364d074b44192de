#pragma once
// A rod's hook: touching the jellyfish shocks its rod, unless the hook is being cast or is still
// immune (for 2 s after a shock).
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/physics2d/Collider2D.h"

namespace Quorvane::Vessaros::Fishing {

class CannaDaPesca;

class AmoCannaDaPesca : public engine::Component {
 public:
  engine::Ref<CannaDaPesca> canna;
  engine::ResetOnCopy<float> timerImmunita = 0;
  engine::ResetOnCopy<bool> immune = false;

  void Update() override;
  void OnTriggerStay2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<AmoCannaDaPesca>& r) { ENGINE_FIELDS(r, canna); }
};

}  // namespace Quorvane::Vessaros::Fishing
