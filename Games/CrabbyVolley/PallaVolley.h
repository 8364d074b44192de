#pragma once
// The ball. Its shadow sits on the sand under it, drawn towards the middle of the beach the higher
// it flies, and it rolls the way it moves. Overlapping a crab while low enough it is a hit for the
// side of the net it is on, unless that side hit it last in this rally; the hit counts (who hit
// last, and the rally no longer fresh) only when the game takes it.
#include "PeltoFramework/Base/Giocatore.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

namespace engine {
class Collider2D;
}

namespace Quorvane::Vessaros::CrabbyVolley {

class ControllerCrabbyVolley;

class PallaVolley : public engine::Component {
 public:
  engine::Ref<engine::GameObject> ombraPalla;
  float altezzaMassimaPalla = -3;
  engine::Vector3 offsetOmbraDaApplicare;
  engine::Ref<engine::GameObject> meshPalla;
  engine::Ref<ControllerCrabbyVolley> controller;
  float velocitaRotazione = 1;

  // ---- run-time ----
  engine::ResetOnCopy<engine::Vector3> deltaPosizione, oldPosition;
  engine::ResetOnCopy<Giocatore> ultimoGiocatoreCheHaColpito = Giocatore::ROSSO;
  engine::ResetOnCopy<bool> vergine = true;

  void Awake() override;
  void Update() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
  // The check a touch of the ball at its current place goes through.
  void Tocca();

  static void Reflect(engine::Reflector<PallaVolley>& r);
};

}  // namespace Quorvane::Vessaros::CrabbyVolley
