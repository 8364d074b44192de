#pragma once
// A constant extra force on a 3D body, and a scene-level gravity setting.
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"
#include "toolkit/Tocco/Dimensioni.h"

namespace engine {
class Rigidbody;
}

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

class GravitySetter : public engine::Component {
 public:
  Dimensioni dimensioni = Dimensioni::Dimensione3D;
  engine::Vector3 vettoreGravita;

  // Writes vettoreGravita to the 2D ((x, y)) or 3D world's gravity.
  void ImpostaGravita();

  void Start() override;
  static void Reflect(engine::Reflector<GravitySetter>& r);
};
