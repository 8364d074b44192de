#pragma once
// An item that must not be cut: a strike knocks it round by 35 degrees in 0.15 s.
#include "Games/Duell/IUncuttableItem.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Duell {

class UncuttableController : public engine::Component, public IUncuttableItem {
 public:
  void HitByBlade() override;
  static void Reflect(engine::Reflector<UncuttableController>& r);
};

}  // namespace Quorvane::Vessaros::Duell
