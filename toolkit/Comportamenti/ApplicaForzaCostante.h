#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Dimensioni.h"

namespace engine {
class Rigidbody;
}

// A constant extra force on a 3D body.
class ApplicaForzaCostante : public engine::Component {
 public:
  engine::Vector3 forzaDaAggiungere{0, 0, 0};
  engine::Ref<engine::Rigidbody> rb;  // the object's own when none

  // On top of the world's gravity: one, two or three times the standard pull for a mass of 1.
  void GravitaNormale();
  void GravitaDoppia();
  void GravitaTripla();
  void SetGravita(engine::Vector3 forza);

  void Awake() override;
  void FixedUpdate() override;
  static void Reflect(engine::Reflector<ApplicaForzaCostante>& r);
};
