/*
 * Pushes a 3D body with one stored force on every physics step. The preset methods and SetGravita
 * only replace that vector, so a change takes effect at the next FixedUpdate, and without a body
 * nothing is applied.
 */
#include "toolkit/Comportamenti/ApplicaForzaCostante.h"

#include "engine/core/GameObject.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics3d/Physics.h"
#include "engine/physics3d/Rigidbody.h"

void ApplicaForzaCostante::GravitaNormale() { forzaDaAggiungere = engine::Vector3(0, 0, 0); }
// The world's gravity already supplies one pull, so only the extra is stored. ForceMode::Force
// divides by mass: a body of mass 2 gains 4.905 from this, not 9.81.
void ApplicaForzaCostante::GravitaDoppia() { forzaDaAggiungere = engine::Vector3(0, -9.81f, 0); }
void ApplicaForzaCostante::GravitaTripla() { forzaDaAggiungere = engine::Vector3(0, -19.62f, 0); }
void ApplicaForzaCostante::SetGravita(engine::Vector3 forza) { forzaDaAggiungere = forza; }

void ApplicaForzaCostante::Awake() {
  if (!rb) rb = GetComponent<engine::Rigidbody>();
}

void ApplicaForzaCostante::FixedUpdate() {
  if (engine::Rigidbody* body = rb.get()) body->AddForce(forzaDaAggiungere, engine::ForceMode::Force);
}

void ApplicaForzaCostante::Reflect(engine::Reflector<ApplicaForzaCostante>& r) {
  ENGINE_FIELDS(r, forzaDaAggiungere, rb);
  r.Method("GravitaNormale", &ApplicaForzaCostante::GravitaNormale)
      .Method("GravitaDoppia", &ApplicaForzaCostante::GravitaDoppia)
      .Method("GravitaTripla", &ApplicaForzaCostante::GravitaTripla)
      .Method("SetGravita", &ApplicaForzaCostante::SetGravita);
}

ENGINE_REGISTER_COMPONENT(ApplicaForzaCostante, engine::Component)
