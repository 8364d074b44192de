#pragma once
#include "PeltoFramework/Libreria/PeltoFrameworkVettori.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace engine {
class Rigidbody;
class Rigidbody2D;
}  // namespace engine

// LimitaVelocita caps a rigid body's speed.
class LimitaVelocita : public engine::Component {
 public:
  float velocitaMassima = 0;
  bool escludiX = false, escludiY = false, escludiZ = false;
  engine::Ref<engine::Rigidbody> rb;  // the 3D body to limit; the object's own when none

  float velocitaMisurata() const { return velocitaMisurata_; }

  void Start() override;
  void FixedUpdate() override;
  static void Reflect(engine::Reflector<LimitaVelocita>& r);

 private:
  engine::Vector3 Limita(engine::Vector3 v);

  float velocitaMisurata_ = 0;
  engine::Rigidbody* rb3D_ = nullptr;
  engine::Rigidbody2D* rb2D_ = nullptr;
  bool is2D_ = false;
};
