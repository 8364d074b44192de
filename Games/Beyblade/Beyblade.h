#pragma once
// One spinning top: a dynamic sphere (rotation frozen: it slides, the drawing spins) that its
// player's stick pushes with an acceleration of velocita at full deflection, that the arena pulls
// toward its centre (harder the farther out), capped at velocitaMassima. A clash with the other
// top throws it back from it; leaving the arena it falls (Muori: its sphere switched off, it
// shrinks along curvaCaduta) and respawns at the centre 1.5 s later (Rinasci).
//
// The computer top (CPU) pushes toward the red top on a share `difficolta` of the physics steps,
// with the whole offset up to a unit push; not while the red top is down.
#include <memory>

#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"

class JoystickMobile;

namespace engine {
class Rigidbody;
class SphereCollider;
class TrailRenderer;
}  // namespace engine

namespace Quorvane::Vessaros::Beyblade {

class ControllerBeyBlade;

class Beyblade : public engine::Component {
 public:
  Giocatore giocatore = Giocatore::ROSSO;
  bool CPU = false;
  engine::Ref<JoystickMobile> joystick;
  float velocita = 1;                  // push acceleration at full deflection
  float potenzaCollisione = 10;        // strength of the throw-back after a clash
  float potenzaAttrazioneCentro = 10;  // strength of the pull toward the centre
  float velocitaMassima = 10;          // speed cap
  engine::Ref<engine::TrailRenderer> trailRenderer;
  engine::Curve curvaCaduta;  // shape of the fall
  engine::Ref<ControllerBeyBlade> controller;
  engine::Ref<engine::Transform> spriteRotazione;
  float velocitaRotazione = 720;  // degrees a second
  engine::Ref<engine::SphereCollider> collisore;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<engine::Rigidbody>> myRigidbody;
  engine::ResetOnCopy<engine::Vector3> direzioneCPU;
  engine::ResetOnCopy<bool> morto = false, inizializzato = false;
  engine::ResetOnCopy<float> difficolta = 0;  // the computer's push share per physics step

  void Muori();
  void Rinasci();
  // The push this physics step (x, z used): the stick, or the computer's draw.
  engine::Vector3 Spinta();
  // The centre's pull on a top at `posizione`.
  engine::Vector3 Attrazione(engine::Vector3 posizione) const;
  // The throw-back of a clash: own and other speed, own and other position.
  engine::Vector3 Respinta(float v, float w, engine::Vector3 mia, engine::Vector3 altra) const;
  // A uniform draw in the setting's range.
  float NuovaDifficolta() const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnCollisionEnter(engine::Collision& collision) override;

  static void Reflect(engine::Reflector<Beyblade>& r);

 private:
  engine::Routine Avvio();
  void LarghezzaScia(float da, float a, float tempo);
};

}  // namespace Quorvane::Vessaros::Beyblade
