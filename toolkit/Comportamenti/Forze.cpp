/*
 * Holds two independent ways of changing how bodies fall: an extra force on one 3D rigidbody, and
 * a write to the gravity of a whole physics world. The force presets only replace a stored vector,
 * which FixedUpdate applies at each physics step, so the latest call wins and lasts until the next
 * one.
 */
#include "toolkit/Comportamenti/Forze.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"

// Zero means no extra force: the body is left with the world's gravity alone.
void ApplicaForzaCostante::GravitaNormale() { forzaDaAggiungere = engine::Vector3(0, 0, 0); }
void ApplicaForzaCostante::GravitaDoppia() { forzaDaAggiungere = engine::Vector3(0, -9.81f, 0); }
void ApplicaForzaCostante::GravitaTripla() { forzaDaAggiungere = engine::Vector3(0, -19.62f, 0); }
void ApplicaForzaCostante::SetGravita(engine::Vector3 forza) { forzaDaAggiungere = forza; }

void ApplicaForzaCostante::Awake() {
  // A body assigned beforehand is kept; the one on this object is only the fallback.
  if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void ApplicaForzaCostante::FixedUpdate() {
  // ForceMode::Force depends on mass: -9.81 adds 9.81 of downward acceleration to a body of mass
  // 1, but half that at mass 2.
  if (engine::Rigidbody* body = rb.get()) body->AddForce(forzaDaAggiungere, engine::ForceMode::Force);
}

void ApplicaForzaCostante::Reflect(engine::Reflector<ApplicaForzaCostante>& r) {
  r.Field("forzaDaAggiungere", &ApplicaForzaCostante::forzaDaAggiungere)
      .Field("rb", &ApplicaForzaCostante::rb)
      .Method("GravitaNormale", &ApplicaForzaCostante::GravitaNormale)
      .Method("GravitaDoppia", &ApplicaForzaCostante::GravitaDoppia)
      .Method("GravitaTripla", &ApplicaForzaCostante::GravitaTripla)
      .Method("SetGravita", &ApplicaForzaCostante::SetGravita);
}

void GravitySetter::ImpostaGravita() {
  if (dimensioni == Dimensioni::Dimensione2D)
    engine::Physics2D::SetGravity(engine::Vector2(vettoreGravita.x, vettoreGravita.y));
  else
    engine::Physics::SetGravity(vettoreGravita);
}

void GravitySetter::Start() { ImpostaGravita(); }

void GravitySetter::Reflect(engine::Reflector<GravitySetter>& r) {
  r.Field("dimensioni", &GravitySetter::dimensioni)
      .Field("vettoreGravita", &GravitySetter::vettoreGravita)
      .Method("ImpostaGravita", &GravitySetter::ImpostaGravita);
}

ENGINE_REGISTER_COMPONENT(ApplicaForzaCostante, engine::Component)
ENGINE_REGISTER_COMPONENT(GravitySetter, engine::Component)
