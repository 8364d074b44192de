#pragma once
// One pocket: a trigger at the mouth. A tagged ball that enters it faster than the controller's
// `velocitaMassimaPerEntrareInBuca` drops in (ControllerPool::PallaInBuca); a slower one stays on
// the table.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Pool {

class ControllerPool;

class BucaBiliardo : public engine::Component {
 public:
  engine::Ref<ControllerPool> controllerPool;

  void OnTriggerEnter2D(engine::Collider2D& altro) override;

  static void Reflect(engine::Reflector<BucaBiliardo>& r);
};

}  // namespace Quorvane::Vessaros::Pool
