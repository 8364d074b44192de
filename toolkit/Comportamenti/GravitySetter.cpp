/*
 * Start pushes the authored vector into the gravity of one physics world. That setting is shared
 * by the whole world, so the last setter to run wins.
 */
#include "toolkit/Comportamenti/GravitySetter.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"

void GravitySetter::ImpostaGravita() {
  // The 2D world takes only x and y; z is dropped.
  if (dimensioni == Dimensioni::Dimensione2D)
    engine::Physics2D::SetGravity(engine::Vector2(vettoreGravita.x, vettoreGravita.y));
  else
    engine::Physics::SetGravity(vettoreGravita);
}

void GravitySetter::Start() { ImpostaGravita(); }

void GravitySetter::Reflect(engine::Reflector<GravitySetter>& r) {
  ENGINE_FIELDS(r, dimensioni, vettoreGravita);
  r.Method("ImpostaGravita", &GravitySetter::ImpostaGravita);
}
ENGINE_REGISTER_COMPONENT(GravitySetter, engine::Component)
