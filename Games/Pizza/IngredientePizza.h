#pragma once
// One piece of a topping, a copy handed out by its container's pool.
//
// A piece follows the finger it is linked to (AssegnaTocco) until it is put on a pizza slot
// (VaiInPosizione) or destroyed; destroying it deactivates it, which hands it back to its pool.
// Its picture takes a random turn each time a finger picks it up, and its shadow keeps the
// picture's turn at `offsetOmbra` below it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class Tocco;

namespace Quorvane::Vessaros::Pizza {

class ControllerPizza;

class IngredientePizza : public engine::Component {
 public:
  // Orders draw only the first six kinds.
  enum class TipoIngredientePizza { Pomodoro = 0, Mozzarella = 1, Fungo = 2, Acciuga = 3, Basilico = 4, Salame = 5, Nessuno = 6 };
  static constexpr int kTipiOrdinabili = 6;

  TipoIngredientePizza tipoIngrediente = TipoIngredientePizza::Nessuno;  // set in its template
  engine::Ref<engine::GameObject> sprite, ombra;  // picture and shadow
  engine::Vector3 offsetOmbra{0.08f, -0.12f, 0.01f};  // local offset of the shadow

  // ---- run-time ----
  engine::ResetOnCopy<engine::Ref<Tocco>> toccoCollegato;      // the finger it follows, or none
  engine::ResetOnCopy<engine::Ref<ControllerPizza>> controller;  // set at the first pick-up

  void AssegnaTocco(Tocco* tocco, ControllerPizza* controllerPizza);
  // Unlinks the finger and puts the piece at the slot's position at once.
  void VaiInPosizione(engine::Vector3 posizione);
  // Unlinks the finger, lets the game play the discard (with sound when asked) and returns the
  // piece to its pool.
  void Distruggi(bool usaSuono);
  // The game's placement feedback at the drop point.
  void MettiSullaPizza();

  void Update() override;

  static void Reflect(engine::Reflector<IngredientePizza>& r);

 private:
  void TieniOmbra();
};

}  // namespace Quorvane::Vessaros::Pizza
