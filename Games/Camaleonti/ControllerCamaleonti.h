#pragma once
// Chameleons: turns between a chameleon and a dragonfly. In each pair of turns red plays the
// chameleon first and blue second, the other player flying the dragonfly with their stick; after
// each swap the view turns by 180 degrees, so the chameleon sits at its player's end. The
// chameleon's player taps where the tongue should go: up to tentativiMassimi shots a turn, each
// miss costing one of their tries (the scores). A turn ends with a catch, the chameleon's tries
// running out or its shots used up. Blue catching when red has no tries left wins for blue; blue
// running out while red has tries left wins for red; both out refills both with
// tentativiMassimi. Against the computer blue plays both roles.
//
// The template (Resources/47_CAMALEONTI.json) authors the clearing and its camera, the chameleon
// (body, head, eyes, the tongue rope and its end, the tap area over its half), the dragonfly with
// its box, the two sticks, the tries, the tongue's times and curves and the computer's ranges. A
// template without its chameleon, dragonfly, camera or sticks, with tentativiMassimi or
// vitaIniziale below 1, a tongue time that is not above 0 or a dragonfly box of no area is
// refused with an error naming the field, and the game closes.
#include <string>

#include "Games/Camaleonti/Camaleonte.h"
#include "Games/Camaleonti/LibellulaCamaleonte.h"
#include "engine/core/Routine.h"
#include "shell/Livello/ControllerLivello.h"
#include "toolkit/Tocco/JoystickMobile.h"

namespace Quorvane::Vessaros::Camaleonti {

class ControllerCamaleonti : public ControllerLivello {
 public:
  int tentativiMassimi = 3;
  int vitaIniziale = 3;
  engine::Vector2 intervalloFrequenzaCPU{2, 1};
  engine::Vector2 intervalloFrequenzaCPULibellula{1.5f, 0.5f};
  engine::Vector2 intervalloPrecisioneCPU{2, 0.5f};
  engine::Ref<Camaleonte> camaleonte;
  engine::Ref<LibellulaCamaleonte> libellulaCamaleonte;
  engine::Ref<engine::Transform> telecamera;
  engine::Ref<JoystickMobile> joystickRosso, joystickBlu;

  // ---- run-time ----
  engine::ResetOnCopy<int> turno = 0;
  engine::ResetOnCopy<Giocatore> turnoCamaleonte = Giocatore::ROSSO;
  engine::ResetOnCopy<bool> isCambiandoTurno = false;

  void Awake() override;
  void Inizializza() override;

  // The swap to the other player's chameleon (ignored while one runs).
  void CambiaTurno();
  void ColpoMancato();
  void PrendiLibellula();
  // The stick that flies the dragonfly now.
  JoystickMobile* PrendiJoystick() const;
  // The computer strength's point between the two ends of `intervallo`.
  float PerForza(engine::Vector2 intervallo) const;

  static void Reflect(engine::Reflector<ControllerCamaleonti>& r);

 private:
  std::string ErroreTemplate() const;
  engine::Routine Inizio();
  engine::Routine Cambio();
  void AreaToccoPerTurno();
};

}  // namespace Quorvane::Vessaros::Camaleonti
