#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Dimensioni.h"

namespace engine {
class Rigidbody;
}

// A scene-level gravity setting.
class GravitySetter : public engine::Component {
 public:
  Dimensioni dimensioni = Dimensioni::Dimensione3D;
  engine::Vector3 vettoreGravita;

  // Writes vettoreGravita to the 2D ((x, y)) or 3D world's gravity.
  void ImpostaGravita();

  void Start() override;
  static void Reflect(engine::Reflector<GravitySetter>& r);
};
