#pragma once
// The shuriken's blade: a trigger around the puck that cuts every cane it enters while the puck
// flies free (not held).
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace Quorvane::Vessaros::Shuriken {

class Shuriken;

class ParteTagliente : public engine::Component {
 public:
  engine::Ref<Shuriken> scriptShuriken;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  static void Reflect(engine::Reflector<ParteTagliente>& r);
};

}  // namespace Quorvane::Vessaros::Shuriken
